// The screens of the main program on the built content set, headless, at
// check level 2, with the real script compiler and GUI: the instruction sets
// build, the message box's layouts, the first profile, options that stay
// with the profile, and profiles that cannot be read. Input goes in as a
// player's would (ScreenDriver.h).

#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/TD.h"

#include "game/Game.h"

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/ComponentFactory.h"
#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/MessageBox.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScreenDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using TestSupport::CScreenDriver;

// The game on the built content, in a user folder of the test's own (the
// environment's is put back after).
class CScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* pPrevious = std::getenv("QUILLMOOR_USER_DIR");
        if (pPrevious)
            m_PreviousUserFolder = pPrevious;
        m_strUserFolder =
            TestSupport::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("QUILLMOOR_USER_DIR", m_strUserFolder.c_str(), 1);
    }
    void TearDown() override
    {
        Stop();
        if (m_PreviousUserFolder)
            setenv("QUILLMOOR_USER_DIR", m_PreviousUserFolder->c_str(), 1);
        else
            unsetenv("QUILLMOOR_USER_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(m_strUserFolder, ignored);
    }

    // Starts the game and waits for its first screen (the name box without a
    // profile, else the main menu).
    void Start(const char* _pFirstScreen)
    {
        m_pGame = TestSupport::CHeadlessGame::Create();
        m_pGame->SetDataRoot(QM_CONTENT_DIR);
        m_pGame->SetResourceCheck(Engine::ResourceCheck::UseMasterFile);
        ASSERT_TRUE(m_pGame->InitFull());
        m_pDriver = std::make_unique<CScreenDriver>(*m_pGame);
        m_pGame->RunStartUp();
        ASSERT_TRUE(m_pDriver->WaitFor(_pFirstScreen)) << "no \"" << _pFirstScreen << "\"";
    }
    void Stop()
    {
        m_pDriver.reset();
        if (m_pGame)
            TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
    }

    CScreenDriver& Driver() { return *m_pDriver; }
    static GUI::CWindow& Child(const GUI::CForm* _pForm, const char* _pName)
    {
        GUI::CWindow* pWindow = CScreenDriver::Child(_pForm, _pName);
        if (!pWindow)
            throw std::runtime_error(std::string("no window ") + _pName);
        return *pWindow;
    }
    static GUI::CForm* Menu(const char* _pForm) { return CScreenDriver::Form("MainMenu", _pForm); }

    // Types the name in the name box and clicks Ok (or Cancel).
    void AnswerNameBox(const std::string& _strName, const char* _pButton = "Ok")
    {
        GUI::CForm* pBox = CScreenDriver::Dialog("InputBox");
        ASSERT_NE(pBox, nullptr);
        Driver().Type(_strName);
        Driver().Click(Child(pBox, _pButton));
        ASSERT_TRUE(Driver().Flush());
    }

    std::string SaveFile(const std::string& _strName) const
    {
        return m_strUserFolder + "/Saves/" + TD::CSaveManager::EncodeName(_strName.c_str()).c_str();
    }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    std::unique_ptr<CScreenDriver> m_pDriver;
    std::string m_strUserFolder;
    std::optional<std::string> m_PreviousUserFolder;
};

// The sets of the built instruction file, in file order.
std::vector<std::string> InstructionSets()
{
    std::ifstream file(std::string(QM_CONTENT_DIR) + "/Data/Gui/Game.tvkzkcci", std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Base::CBuffer buffer;
    buffer.Append(reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size());
    Base::CStreamReader reader(buffer);
    Engine::CResourceHeader header(true);
    header.Read(reader);
    Engine::CTvkDocument document;
    document.Read(reader);
    std::vector<std::string> sets;
    for (const Engine::CTvkNode* pSet = document.GetRoot()->GetFirstChild(); pSet;
         pSet = pSet->GetNextSibling())
    {
        const std::string strValue = pSet->GetValue().c_str();
        sets.push_back(strValue.substr(0, strValue.find(' ')));
    }
    return sets;
}

class CMessageBoxAnswer : public Base::CEventSubscriber<void(GUI::MessageBox::Result::Type)>
{
public:
    void operator()(GUI::MessageBox::Result::Type _eResult) override { m_Results.push_back(_eResult); }
    std::vector<GUI::MessageBox::Result::Type> m_Results;
};
} // namespace

TEST_F(CScreensTest, EveryInstructionSetBuildsWithoutAWarning)
{
    Start("Screen VunInputBox");
    const std::vector<std::string> sets = InstructionSets();
    ASSERT_GE(sets.size(), 20u);
    TestSupport::CLogLines lines;
    GUI::CComponentFactory* pFactory = GUI::GetGuiManager()->GetComponentFactory();
    for (const std::string& strSet : sets)
    {
        GUI::CWindow* pWindow =
            pFactory->CreateComponent(Base::CCRCString(strSet.c_str()), Base::CCRCString("Built"));
        EXPECT_NE(pWindow, nullptr) << strSet;
        if (pWindow && strSet == "HudForm")
        {
            // The gears fly to the cog counter: game parameters 15 and 16.
            const Maths::CRect cogs = Child(static_cast<GUI::CForm*>(pWindow), "Cogs").GetRect();
            EXPECT_NEAR((cogs.m_Min.x + cogs.m_Max.x) * 0.5f, ::GetGameParam(15), 1.0f);
            EXPECT_NEAR((cogs.m_Min.y + cogs.m_Max.y) * 0.5f, ::GetGameParam(16), 1.0f);
        }
        GUI::CComponentFactory::DestroyComponent(pWindow);
    }
    EXPECT_EQ(lines.Count("", "Warning"), 0);
    EXPECT_EQ(lines.Count("", "Error"), 0);
}

TEST_F(CScreensTest, TheMessageBoxShowsExactlyTheButtonsOfItsCaptions)
{
    Start("Screen VunInputBox");
    struct SLayout
    {
        const char* m_pOk;
        const char* m_pYes;
        const char* m_pNo;
        const char* m_pCancel;
        const char* m_pClicked;
        GUI::MessageBox::Result::Type m_eResult;
    };
    using Result = GUI::MessageBox::Result::Type;
    const SLayout layouts[] = {
        {"Ok", "", "", "", "Ok", Result::Ok},
        {"", "Yes", "No", "", "No", Result::No},
        {"", "Yes", "No", "Cancel", "Cancel", Result::Cancel},
    };
    for (const SLayout& layout : layouts)
    {
        SCOPED_TRACE(layout.m_pClicked);
        CMessageBoxAnswer answer;
        GUI::ShowMessageBox("VunMessageBox", "Title", "Text", layout.m_pOk, layout.m_pYes, layout.m_pNo,
                            layout.m_pCancel, &answer);
        m_pGame->RunFrame();
        GUI::CForm* pBox = CScreenDriver::Dialog("MessageBox");
        ASSERT_NE(pBox, nullptr);
        for (const char* pButton : {"Ok", "Yes", "No", "Cancel"})
        {
            const bool bCaption = (std::string(pButton) == "Ok" && *layout.m_pOk) ||
                                  (std::string(pButton) == "Yes" && *layout.m_pYes) ||
                                  (std::string(pButton) == "No" && *layout.m_pNo) ||
                                  (std::string(pButton) == "Cancel" && *layout.m_pCancel);
            EXPECT_EQ(Child(pBox, pButton).IsVisible(), bCaption) << pButton;
        }
        Driver().Click(Child(pBox, layout.m_pClicked));
        ASSERT_TRUE(Driver().Flush());
        m_pGame->RunFrames(2);
        EXPECT_EQ(answer.m_Results, std::vector<Result>{layout.m_eResult});
        EXPECT_EQ(CScreenDriver::Dialog("MessageBox"), nullptr) << "the box goes once answered";
    }
}

TEST_F(CScreensTest, AFirstProfileIsNamedInTheNameBox)
{
    // A name typed and Ok: the profile is written and the main menu shows it.
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Ann")));
    EXPECT_EQ(Driver().Count("Profile Ann"), 1);
    EXPECT_EQ(static_cast<GUI::CText&>(Child(Menu("MainMenuForm"), "Profile")).GetText(), "Player: Ann");
    Stop();

    // Cancel gives "Player".
    std::filesystem::remove_all(m_strUserFolder + "/Saves");
    Start("Screen VunInputBox");
    AnswerNameBox("Bob", "Cancel");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Player")));
    EXPECT_FALSE(std::filesystem::exists(SaveFile("Bob")));
}

TEST_F(CScreensTest, ANewProfileWithATakenNameIsRefusedAndAskedAgain)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
    ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
    Driver().Click(Child(Menu("ProfilesForm"), "New"));
    ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen VunMessageBox"));
    m_pGame->RunFrame();
    Driver().Click(Child(CScreenDriver::Dialog("MessageBox"), "Ok"));
    ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
    AnswerNameBox("Bob");
    ASSERT_TRUE(Driver().WaitFor("Profile Bob"));
    EXPECT_TRUE(std::filesystem::exists(SaveFile("Bob")));
    EXPECT_EQ(m_pGame->GetProfileManager()->GetProfileCount(), 2u);
}

TEST_F(CScreensTest, OptionsSetOnTheirScreenStayWithTheProfile)
{
    Start("Screen VunInputBox");
    AnswerNameBox("Ann");
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    const bool bFullScreen = m_pGame->IsFullScreen();
    Driver().Click(Child(Menu("MainMenuForm"), "Options"));
    ASSERT_TRUE(Driver().WaitFor("Screen OptionsForm"));

    // The music slider clicked at its middle, the effects' at a quarter of
    // its track, the full screen box ticked the other way.
    const auto trackPoint = [](GUI::CWindow& _Slider, float _fRatio)
    {
        auto& slider = static_cast<GUI::CSlider&>(_Slider);
        const Maths::CRect rect = slider.GetRect();
        const float fStart = rect.m_Min.x + slider.GetMinAbsoluteOffset();
        const float fEnd = rect.m_Max.x - slider.GetMaxAbsoluteOffset();
        return std::pair<float, float>(fStart + (fEnd - fStart) * _fRatio,
                                       (rect.m_Min.y + rect.m_Max.y) * 0.5f);
    };
    const auto [fMusicX, fMusicY] = trackPoint(Child(Menu("OptionsForm"), "MusicVolume"), 0.5f);
    Driver().Click(fMusicX, fMusicY);
    const auto [fEffectsX, fEffectsY] = trackPoint(Child(Menu("OptionsForm"), "EffectsVolume"), 0.25f);
    Driver().Click(fEffectsX, fEffectsY);
    Driver().Click(Child(Menu("OptionsForm"), "FullScreen"));
    ASSERT_TRUE(Driver().WaitFor("Option FullScreen"));
    Engine::CSoundMixer* pMixer = m_pGame->GetSoundPlayer()->GetSoundMixer();
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::Music), 0.5f);
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::FX), 0.25f);
    EXPECT_EQ(m_pGame->IsFullScreen(), !bFullScreen);
    Driver().Click(Child(Menu("OptionsForm"), "Back"));
    ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
    Stop();

    // A new game takes the profile with its options.
    Start("Screen MainMenuForm");
    pMixer = m_pGame->GetSoundPlayer()->GetSoundMixer();
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::Music), 0.5f);
    EXPECT_FLOAT_EQ(pMixer->GetGeneralVolume(Engine::SoundType::FX), 0.25f);
    EXPECT_EQ(m_pGame->IsFullScreen(), !bFullScreen);
}

TEST_F(CScreensTest, TheNameBoxTakesLatin1NamesUpToItsLength)
{
    struct SCase
    {
        std::string m_strTyped;
        std::string m_strName;
    };
    const SCase cases[] = {
        {"Ann", "Ann"},
        {"Zo\xEB", "Zo\xEB"},                                          // Latin-1 0xEB
        {"Abcdefghijklmnopqrstuvwxyz1234", "Abcdefghijklmnopqrstuvw"}, // 30 typed, 23 kept
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_strTyped);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        Start("Screen VunInputBox");
        AnswerNameBox(testCase.m_strTyped);
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        EXPECT_EQ(Driver().Count("Profile " + testCase.m_strName), 1);
        EXPECT_TRUE(std::filesystem::exists(SaveFile(testCase.m_strName)));
        Stop();
    }
}

// Profiles whose files cannot be read, as a player meets them, in English and
// in French: a message box names them before the profile is chosen (the name
// box when no other profile is left), once a run; their files stay as they
// are.
TEST_F(CScreensTest, ProfilesThatCannotBeReadAreToldOnceARunAndLeftAsTheyAre)
{
    struct SCase
    {
        const char* m_pLanguage;
        std::vector<std::string> m_Damaged; // oldest first
        const char* m_pTextId;
        std::string m_strNames;
        const char* m_pStart;
    };
    const SCase cases[] = {
        {"en_GB.UTF-8", {"Ann"}, "MSG_SKIPPED_TEXT", "Ann", "A profile could not be read"},
        {"fr_FR.UTF-8", {"Cid", "Zo\xEB"}, "MSG_SKIPPED_TEXT_MANY", "Zo\xEB, Cid", "Des profils n'ont pas pu"},
    };
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pLanguage);
        TestSupport::CScopedEnv all("LC_ALL", std::nullopt);
        TestSupport::CScopedEnv messages("LC_MESSAGES", std::nullopt);
        TestSupport::CScopedEnv language("LANG", testCase.m_pLanguage);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        std::filesystem::create_directories(m_strUserFolder + "/Saves");
        const auto now = std::filesystem::file_time_type::clock::now();
        for (size_t i = 0; i < testCase.m_Damaged.size(); ++i)
        {
            std::ofstream(SaveFile(testCase.m_Damaged[i]), std::ios::binary) << "ZKB damaged";
            std::filesystem::last_write_time(SaveFile(testCase.m_Damaged[i]), now - std::chrono::seconds(60 - i));
        }
        const auto expectBox = [&]
        {
            ASSERT_TRUE(Driver().WaitFor("Screen VunMessageBox"));
            const GUI::CForm* pBox = CScreenDriver::Dialog("MessageBox");
            ASSERT_NE(pBox, nullptr);
            const auto text = [&](const char* _pName)
            { return std::string(static_cast<GUI::CText&>(Child(pBox, _pName)).GetText().c_str()); };
            const auto localized = [this](const char* _pId)
            { return std::string(m_pGame->GetLocalizer()->LocalizeText(Base::CString(_pId)).c_str()); };
            EXPECT_EQ(text("Title"), localized("MSG_SKIPPED_TITLE"));
            EXPECT_EQ(text("Text"), localized(testCase.m_pTextId) + " " + testCase.m_strNames);
            EXPECT_EQ(text("Text").rfind(testCase.m_pStart, 0), 0u) << text("Text");
            Driver().Click(Child(pBox, "Ok"));
        };

        // No profile left: the box, then the name box of a first start.
        Start("InitScripts");
        expectBox();
        ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
        AnswerNameBox("Bea");
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        Driver().Click(Child(Menu("MainMenuForm"), "Profiles"));
        ASSERT_TRUE(Driver().WaitFor("Screen ProfilesForm"));
        Driver().Click(Child(Menu("ProfilesForm"), "Back"));
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        m_pGame->RunFrames(10);
        EXPECT_EQ(Driver().Count("Screen VunMessageBox"), 1) << "once a run";
        Stop();

        // The next run tells them again, then takes Bea.
        Start("InitScripts");
        expectBox();
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        EXPECT_EQ(Driver().Count("Profile Bea"), 1);
        Stop();
        for (const std::string& strName : testCase.m_Damaged)
        {
            std::ifstream file(SaveFile(strName), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
                      "ZKB damaged")
                << strName;
        }
    }
}

// The default name taken on a first start (a file of it that cannot be read,
// left as it is): Cancel takes the first free "Player <n>" instead of the
// refused name, which would only open the name box again.
TEST_F(CScreensTest, CancelTakesTheFirstFreeDefaultNameWhenPlayerIsTaken)
{
    struct SCase
    {
        std::vector<std::string> m_Damaged;
        std::string m_strTaken;
    };
    const SCase cases[] = {{{"Player"}, "Player 2"}, {{"Player", "Player 2"}, "Player 3"}};
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_strTaken);
        std::filesystem::remove_all(m_strUserFolder + "/Saves");
        std::filesystem::create_directories(m_strUserFolder + "/Saves");
        for (const std::string& strName : testCase.m_Damaged)
            std::ofstream(SaveFile(strName), std::ios::binary) << "ZKB damaged";

        Start("InitScripts");
        ASSERT_TRUE(Driver().WaitFor("Screen VunMessageBox"));
        Driver().Click(Child(CScreenDriver::Dialog("MessageBox"), "Ok"));
        ASSERT_TRUE(Driver().WaitFor("Screen VunInputBox"));
        AnswerNameBox("", "Cancel");
        ASSERT_TRUE(Driver().WaitFor("Screen MainMenuForm"));
        EXPECT_EQ(Driver().Count("Profile " + testCase.m_strTaken), 1);
        EXPECT_EQ(Driver().Count("Screen VunMessageBox"), 1) << "no name refused";
        EXPECT_EQ(m_pGame->GetProfileManager()->GetProfileCount(), 1u);
        Stop();

        EXPECT_TRUE(std::filesystem::exists(SaveFile(testCase.m_strTaken)));
        for (const std::string& strName : testCase.m_Damaged)
        {
            std::ifstream file(SaveFile(strName), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
                      "ZKB damaged")
                << strName;
        }
    }
}
