// The platform system: the console's colour attribute and its ANSI form, the
// default language, the application-data folder, the game folder override,
// opening web addresses (never through a shell) and the error box's switch.

#include "engine/platform/AnsiConsole.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NullSystem.h"
#include "engine/platform/SdlSystem.h"
#include "engine/render/RecordingRenderer.h"
#include "foundation/Logger.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <tuple>

using namespace Engine;

using TestSupport::CScopedEnv;

namespace
{
// No test of this program may wait for a click on an error box.
const int g_iHeadless = setenv("QUILLMOOR_HEADLESS", "1", 1);

std::string ReadWholeFile(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
} // namespace

TEST(ConsoleTest, AttributeArithmeticAndAnsiSequences)
{
    // Console colour (blue 1, green 2, red 4, intensity 8) to ANSI index (red 1, green 2, blue 4).
    const uint32_t expectedIndex[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (uint16_t uColour = 0; uColour < 16; ++uColour)
        EXPECT_EQ(CAnsiConsole::ToAnsiColour(uColour), expectedIndex[uColour & 7]) << uColour;

    struct SCase
    {
        uint16_t m_uAttribute;
        const char* m_pSequence;
    };
    const SCase cases[] = {
        {0x07, "\x1b[37;40m"},  // light grey on black
        {0x0C, "\x1b[91;40m"},  // bright red
        {0x1E, "\x1b[93;44m"},  // yellow on blue
        {0xF0, "\x1b[30;107m"}, // black on bright white
        {0x09, "\x1b[94;40m"},  // bright blue
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CAnsiConsole::MakeSequence(test.m_uAttribute), test.m_pSequence) << test.m_uAttribute;

    // The attribute keeps the other nibble; the text is written as is.
    const std::string strPath = TestSupport::MakeTempDir("console") + "/out.txt";
    std::FILE* pFile = std::fopen(strPath.c_str(), "w");
    ASSERT_NE(pFile, nullptr);
    {
        CAnsiConsole console(pFile, true);
        EXPECT_EQ(console.GetAttribute(), 7);
        console.SetBackgroundColour(1);
        EXPECT_EQ(console.GetAttribute(), 0x17);
        console.SetForegroundColour(0xC);
        EXPECT_EQ(console.GetAttribute(), 0x1C);
        console.Write("100% %s");
        console.ResetColours();
        EXPECT_EQ(console.GetAttribute(), 7);
        console.WriteLine("done");
    }
    {
        // Not a terminal: no sequences.
        CAnsiConsole plain(pFile, false);
        plain.SetForegroundColour(4);
        plain.Write("plain");
    }
    std::fclose(pFile);
    EXPECT_EQ(ReadWholeFile(strPath), "\x1b[37;44m\x1b[91;44m100% %s\x1b[0mdone\nplain");
}

TEST(SystemTest, FrenchLocalesGiveFrenchAndEverythingElseEnglish)
{
    struct SCase
    {
        const char* m_pLocale;
        Language::Type m_eLanguage;
    };
    const SCase cases[] = {
        {"fr", Language::French},     {"fr_FR.UTF-8", Language::French},  {"fr_CA", Language::French},
        {"fr-BE", Language::French},  {"FR_ch", Language::French},        {"fr@euro", Language::French},
        {"de_DE", Language::English}, {"en_US.UTF-8", Language::English}, {"es_ES", Language::English},
        {"fra", Language::English},   {"f", Language::English},           {"", Language::English},
        {"C", Language::English},     {nullptr, Language::English},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CSystem::LanguageFromLocale(test.m_pLocale), test.m_eLanguage)
            << (test.m_pLocale ? test.m_pLocale : "(null)");

    // The first of LC_ALL, LC_MESSAGES and LANG that is set decides.
    {
        CScopedEnv all("LC_ALL", std::nullopt);
        CScopedEnv messages("LC_MESSAGES", "fr_CA.UTF-8");
        CScopedEnv lang("LANG", "de_DE.UTF-8");
        EXPECT_EQ(CSystem::LanguageFromEnvironment(), Language::French);
        CNullSystem system;
        EXPECT_EQ(system.GetDefaultLanguage(), Language::French);
    }
    {
        CScopedEnv all("LC_ALL", "");
        CScopedEnv messages("LC_MESSAGES", std::nullopt);
        CScopedEnv lang("LANG", "de_DE");
        EXPECT_EQ(CSystem::LanguageFromEnvironment(), Language::English);
    }
    {
        CScopedEnv all("LC_ALL", std::nullopt);
        CScopedEnv messages("LC_MESSAGES", std::nullopt);
        CScopedEnv lang("LANG", std::nullopt);
        EXPECT_EQ(CSystem::LanguageFromEnvironment(), Language::English);
    }
    {
        CScopedEnv language("LANGUAGE", std::nullopt);
        CScopedEnv all("LC_ALL", "fr_FR.UTF-8");
        CSdlSystem system;
        EXPECT_EQ(system.GetDefaultLanguage(), Language::French);
    }
}

TEST(SystemTest, AppDataFolderFollowsXdgAndIsCached)
{
    const std::string strDataHome = TestSupport::MakeTempDir("xdg-data");
    {
        CScopedEnv dataHome("XDG_DATA_HOME", strDataHome);
        CSdlSystem system;
        const Base::CDirName folder = system.GetAppDataFolder();
        EXPECT_EQ(folder.GetString(), CSystem::MakeDirName(strDataHome.c_str()).GetString());
        EXPECT_EQ(folder.GetString().back(), '\\');
        // Asked again after the environment changed: the first answer stays.
        setenv("XDG_DATA_HOME", "/elsewhere", 1);
        EXPECT_EQ(system.GetAppDataFolder(), folder);
    }
    {
        // A relative XDG_DATA_HOME is ignored: HOME/.local/share.
        CScopedEnv dataHome("XDG_DATA_HOME", "relative/path");
        CScopedEnv home("HOME", "/home/player");
        CSdlSystem system;
        EXPECT_EQ(system.GetAppDataFolder().GetString(), "\\home\\player\\.local\\share\\");
    }
    {
        // Neither: an empty folder and a warning; the folder is asked for again next time.
        CScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
        CScopedEnv home("HOME", std::nullopt);
        CSdlSystem system;
        EXPECT_TRUE(system.GetAppDataFolder().IsEmpty());
        setenv("HOME", "/home/later", 1);
        EXPECT_EQ(system.GetAppDataFolder().GetString(), "\\home\\later\\.local\\share\\");
    }
    {
        // A path the engine cannot name is refused, not a failed check.
        CScopedEnv dataHome("XDG_DATA_HOME", "/data/what?");
        CScopedEnv home("HOME", std::nullopt);
        CSdlSystem system;
        EXPECT_TRUE(system.GetAppDataFolder().IsEmpty());
    }
}

TEST(SystemTest, UserFolderOverride)
{
    {
        CScopedEnv folder("QUILLMOOR_USER_DIR", "/tmp/qm user/game");
        EXPECT_EQ(CSystem::GetUserFolderOverride().GetString(), "\\tmp\\qm user\\game\\");
    }
    for (const char* pValue : {"", "/tmp/a*b"})
    {
        CScopedEnv folder("QUILLMOOR_USER_DIR", pValue);
        EXPECT_TRUE(CSystem::GetUserFolderOverride().IsEmpty()) << pValue;
    }
    CScopedEnv folder("QUILLMOOR_USER_DIR", std::nullopt);
    EXPECT_TRUE(CSystem::GetUserFolderOverride().IsEmpty());
}

TEST(SystemTest, OpenURLPassesOnlyHttpAddressesAsOneArgument)
{
    // A fake opener that appends its arguments to a record, each as "[argument]"
    // on a line of its own, in one write (two openers may run at once).
    const std::string strDir = TestSupport::MakeTempDir("open-url");
    const std::string strRecord = strDir + "/record.txt";
    const std::string strMarker = strDir + "/injected";
    {
        std::ofstream script(strDir + "/xdg-open");
        script << "#!/bin/sh\nprintf '[%s]\\n' \"$@\" >> '" << strRecord << "'\n";
    }
    std::filesystem::permissions(strDir + "/xdg-open", std::filesystem::perms::owner_all);
    const char* pPath = std::getenv("PATH");
    CScopedEnv path("PATH", strDir + ":" + (pPath ? pPath : "/usr/bin:/bin"));

    CSdlSystem system;
    for (const char* pRefused : {"HTTP://x", "https://x", "ftp://x", "", "http:/", " http://x"})
        system.OpenURL(pRefused);
    const std::string strHostile =
        "http://x/;touch " + strMarker + ";$(touch " + strMarker + ")`touch " + strMarker + "` '\"";
    system.OpenURL("http://x");
    system.OpenURL(strHostile);

    const std::string strPlain = "[http://x]\n";
    const std::string strQuoted = "[" + strHostile + "]\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ReadWholeFile(strRecord).size() < strPlain.size() + strQuoted.size() &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Two openers ran, in any order; each saw the address as its one argument.
    const std::string strRecorded = ReadWholeFile(strRecord);
    EXPECT_TRUE(strRecorded == strPlain + strQuoted || strRecorded == strQuoted + strPlain) << strRecorded;
    EXPECT_FALSE(std::filesystem::exists(strMarker));

    // No opener at all: nothing happens.
    CScopedEnv noPath("PATH", strDir + "/missing");
    system.OpenURL("http://x");
}

TEST(SystemTest, CursorCounterAndNullSystem)
{
    CNullSystem system;
    system.HideCursor();
    system.HideCursor();
    system.ShowCursor();
    EXPECT_EQ(system.GetCursorCounter(), -1);

    CSdlSystem sdl;
    sdl.HideCursor();
    EXPECT_EQ(sdl.GetCursorCounter(), -1);
    sdl.ShowCursor();
    sdl.ShowCursor();
    EXPECT_EQ(sdl.GetCursorCounter(), 1);

    EXPECT_NE(system.CreateConsole(), nullptr);
    EXPECT_EQ(system.GetConsole()->GetTypeId(), CAnsiConsole::StaticTypeId());
    system.CreateMainWindow("Title", 200, 100, 640, 480);
    EXPECT_EQ(system.GetWindowTitle(), "Title");
    CRenderer* pRenderer = system.CreateRenderer();
    EXPECT_TRUE(pRenderer->IsKindOf(CRecordingRenderer::StaticTypeId()));
    system.DestroyRenderer(pRenderer);
    EXPECT_EQ(pRenderer, nullptr);
    system.DestroyRenderer(pRenderer);
}

TEST(SystemTest, ErrorBoxIsSkippedWithoutADisplayOrWhenHeadless)
{
    struct SCase
    {
        std::optional<std::string> m_Display;
        std::optional<std::string> m_Wayland;
        std::optional<std::string> m_Driver;
        std::optional<std::string> m_Headless;
        bool m_bShown;
    };
    const SCase cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
        {"", "", std::nullopt, std::nullopt, false},
        {":0", std::nullopt, std::nullopt, std::nullopt, true},
        {std::nullopt, "wayland-0", std::nullopt, std::nullopt, true},
        {":0", std::nullopt, "dummy", std::nullopt, false},
        {":0", std::nullopt, "offscreen", std::nullopt, false},
        {":0", std::nullopt, "x11", std::nullopt, true},
        {":0", std::nullopt, std::nullopt, "1", false},
        {":0", std::nullopt, std::nullopt, "0", true},
    };
    for (const SCase& test : cases)
    {
        CScopedEnv display("DISPLAY", test.m_Display);
        CScopedEnv wayland("WAYLAND_DISPLAY", test.m_Wayland);
        CScopedEnv driver("SDL_VIDEODRIVER", test.m_Driver);
        CScopedEnv headless("QUILLMOOR_HEADLESS", test.m_Headless);
        EXPECT_EQ(CanShowErrorMessageBox(), test.m_bShown)
            << test.m_Display.value_or("-") << " " << test.m_Driver.value_or("-") << " "
            << test.m_Headless.value_or("-");
    }

    // Headless: the box returns at once; the text still reaches stderr.
    CScopedEnv headless("QUILLMOOR_HEADLESS", "1");
    InstallErrorMessageBox();
    testing::internal::CaptureStderr();
    Base::ShowErrorMessage("Cannot start Renderer");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot start Renderer"), std::string::npos);
    Base::SetErrorMessageHandler(nullptr);
}

TEST(SystemTest, WithoutADisplayThereIsNoWindow)
{
    // SDL falls back to drivers that show nothing; they count only when asked
    // for by name.
    const std::tuple<const char*, const char*, bool> names[] = {
        {"offscreen", "offscreen", true}, {"offscreen", "x11,offscreen", true}, {"dummy", "DUMMY", true},
        {"offscreen", nullptr, false},    {"offscreen", "", false},             {"offscreen", "x11", false},
        {"dummy", "dummy2", false},
    };
    for (const auto& [pDriver, pRequested, bNamed] : names)
        EXPECT_EQ(CSdlSystem::IsNamedVideoDriver(pDriver, pRequested), bNamed)
            << pDriver << " in " << (pRequested ? pRequested : "(unset)");

    CScopedEnv display("DISPLAY", std::nullopt);
    CScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    CScopedEnv driver("SDL_VIDEODRIVER", std::nullopt);
    Base::CLogger::GetInstance().ClearLogs();
    const auto start = std::chrono::steady_clock::now();
    {
        CSdlSystem system;
        system.CreateMainWindow("Title", 0, 0, 640, 480);
        EXPECT_FALSE(system.HasMainWindow());
        EXPECT_EQ(system.GetWindow(), nullptr);
    }
    // No wait for a display: a wait that catches only one (SDL's start takes
    // well under a second, seconds on a loaded machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
    bool bWarned = false;
    for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
        bWarned = bWarned || log.m_strText.find("Cannot start the video system") != std::string::npos;
    EXPECT_TRUE(bWarned);
}
