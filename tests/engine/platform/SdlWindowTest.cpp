// End to end on a real X server (Xvfb): the application with the SDL system
// opens its window (client area 1024 x 768, frame at the screen's corner, the
// title as given), and keys, characters, clicks, wheel turns and movements
// injected with xdotool reach the application's input events and its GUI
// manager. Skips itself, saying why, when Xvfb or xdotool is not installed.

#include "engine/app/Application.h"
#include "engine/app/GuiManager.h"
#include "engine/app/InitAction.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/SdlSystem.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SDLGLContext.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// SDL's D-Bus connection (input methods, screen saver) keeps memory that
// libdbus frees only on a shutdown SDL 2.26 does not ask for.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

using namespace Engine;
using Lines = std::vector<std::string>;

namespace
{
std::string FindProgram(const std::string& _strName)
{
    const char* pPath = std::getenv("PATH");
    std::stringstream path(pPath ? pPath : "/usr/bin:/bin");
    std::string strDir;
    while (std::getline(path, strDir, ':'))
    {
        const std::string strCandidate = strDir + "/" + _strName;
        if (!strDir.empty() && access(strCandidate.c_str(), X_OK) == 0)
            return strCandidate;
    }
    return "";
}

// A child process with its standard output on a pipe.
struct SChild
{
    pid_t m_Pid = -1;
    int m_iOutput = -1;
};

SChild Spawn(const std::vector<std::string>& _Arguments, bool _bCaptureOutput)
{
    std::vector<char*> argv;
    for (const std::string& strArgument : _Arguments)
        argv.push_back(const_cast<char*>(strArgument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (_bCaptureOutput && pipe(pipeFds) == 0)
    {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    SChild child;
    if (posix_spawn(&child.m_Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.m_Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0)
        close(pipeFds[1]);
    child.m_iOutput = pipeFds[0];
    return child;
}

// Reads what the child writes until it ends (or the time is up).
std::string ReadAll(int _iFd, std::chrono::milliseconds _Timeout, bool _bLineIsEnough = false)
{
    std::string strText;
    const auto deadline = std::chrono::steady_clock::now() + _Timeout;
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd fd{_iFd, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0)
            continue;
        char buffer[256];
        const ssize_t iRead = read(_iFd, buffer, sizeof(buffer));
        if (iRead <= 0)
            break;
        strText.append(buffer, size_t(iRead));
        if (_bLineIsEnough && strText.find('\n') != std::string::npos)
            break;
    }
    return strText;
}

class CRecordingGui : public IGuiManager
{
public:
    void Render(CRenderer& /*_Renderer*/) override {}
    bool OnMouseButtonDown(CMouse& /*_Mouse*/, MouseButton::Type /*_eButton*/) override { return false; }
    bool OnMouseButtonUp(CMouse& /*_Mouse*/, MouseButton::Type /*_eButton*/) override { return false; }
    bool OnMouseMove(CMouse& /*_Mouse*/, Maths::C2DVector<float>& /*_Movement*/) override { return false; }
    bool OnMouseWheel(CMouse& /*_Mouse*/, float /*_fDelta*/) override { return false; }
    bool OnKeyDown(CKeyboard& /*_Keyboard*/, KeyScanCode::Value /*_eKey*/) override { return false; }
    bool OnKeyUp(CKeyboard& /*_Keyboard*/, KeyScanCode::Value /*_eKey*/) override { return false; }
    bool OnKeyHeld(CKeyboard& /*_Keyboard*/, KeyScanCode::Value /*_eKey*/) override { return false; }
    bool OnChar(CKeyboard& /*_Keyboard*/, uint8_t _uCharacter) override
    {
        m_Characters.push_back(_uCharacter);
        return false;
    }
    std::vector<int> m_Characters;
};

template <class F> class CRecorder;
template <class... TArgs> class CRecorder<bool(TArgs...)> : public Base::CEventSubscriber<bool(TArgs...)>
{
public:
    explicit CRecorder(std::function<std::string(TArgs...)> _Format) : m_Format(std::move(_Format)) {}
    bool operator()(TArgs... _Args) override
    {
        m_Records.push_back(m_Format(_Args...));
        return false;
    }
    std::function<std::string(TArgs...)> m_Format;
    Lines m_Records;
};

class CSdlApplication : public CApplication
{
public:
    static CSdlApplication* Create()
    {
        CApplication::ResetQuit();
        auto* pApplication = new CSdlApplication();
        SetInstance(pApplication);
        return pApplication;
    }
    void SetGuiManager(IGuiManager* _pGuiManager) { m_pGuiManager = _pGuiManager; }
};

class SdlWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strXvfb = FindProgram("Xvfb");
        m_strXdotool = FindProgram("xdotool");
        if (m_strXvfb.empty() || m_strXdotool.empty())
            GTEST_SKIP() << "Xvfb and xdotool are needed for this test (Debian packages xvfb and xdotool; "
                            "scripts/test.sh installs them when run as root)";

        // Xvfb picks a free display and writes its number to the pipe.
        int displayFds[2];
        ASSERT_EQ(pipe(displayFds), 0);
        m_Xvfb = Spawn({m_strXvfb, "-displayfd", std::to_string(displayFds[1]), "-screen", "0",
                        "1280x1024x24", "-nolisten", "tcp"},
                       false);
        close(displayFds[1]);
        ASSERT_GT(m_Xvfb.m_Pid, 0);
        const std::string strDisplay = ReadAll(displayFds[0], std::chrono::seconds(20), true);
        close(displayFds[0]);
        ASSERT_FALSE(strDisplay.empty()) << "Xvfb did not start";
        SetEnv("DISPLAY", ":" + strDisplay.substr(0, strDisplay.find('\n')));
        SetEnv("WAYLAND_DISPLAY", std::nullopt);
        SetEnv("SDL_VIDEODRIVER", "x11");
        SetEnv("QUILLMOOR_WINDOWED", "1");
        SetEnv("QUILLMOOR_HEADLESS", "1");
        // Typed text is read as UTF-8 (xdotool's arguments, the X input
        // method), whatever locale the caller's environment has (or none).
        SetEnv("LC_ALL", "C.UTF-8");
    }

    // Sets (or, with nullopt, unsets) a variable until the test ends.
    void SetEnv(const char* _pName, const std::optional<std::string>& _Value)
    {
        const char* pOld = std::getenv(_pName);
        m_SavedEnv.emplace_back(_pName, pOld ? std::optional<std::string>(pOld) : std::nullopt);
        if (_Value)
            setenv(_pName, _Value->c_str(), 1);
        else
            unsetenv(_pName);
    }

    void TearDown() override
    {
        if (CApplication* pApplication = CApplication::GetInstance())
        {
            pApplication->Shutdown();
            CApplication::DestroyInstance();
        }
        if (m_Xvfb.m_Pid > 0)
        {
            kill(m_Xvfb.m_Pid, SIGTERM);
            waitpid(m_Xvfb.m_Pid, nullptr, 0);
        }
        for (auto it = m_SavedEnv.rbegin(); it != m_SavedEnv.rend(); ++it)
        {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        m_SavedEnv.clear();
    }

    // Runs xdotool with the arguments to its end and returns what it printed.
    std::string Query(const std::vector<std::string>& _Arguments)
    {
        std::vector<std::string> arguments = {m_strXdotool};
        arguments.insert(arguments.end(), _Arguments.begin(), _Arguments.end());
        SChild child = Spawn(arguments, true);
        const std::string strOutput = ReadAll(child.m_iOutput, std::chrono::seconds(20));
        close(child.m_iOutput);
        waitpid(child.m_Pid, nullptr, 0);
        return strOutput;
    }

    // Runs xdotool while the application keeps running its frames, then a few frames more.
    void Inject(CApplication& _Application, const std::vector<std::string>& _Arguments)
    {
        std::vector<std::string> arguments = {m_strXdotool};
        arguments.insert(arguments.end(), _Arguments.begin(), _Arguments.end());
        SChild child = Spawn(arguments, false);
        ASSERT_GT(child.m_Pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int iStatus = 0;
        while (waitpid(child.m_Pid, &iStatus, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
            _Application.Tick();
        for (int i = 0; i < 20; ++i)
        {
            _Application.Tick();
            usleep(5000);
        }
    }

    std::string m_strXvfb;
    std::string m_strXdotool;
    SChild m_Xvfb;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_SavedEnv;
};
} // namespace

TEST_F(SdlWindowTest, WindowAndInjectedInputReachTheApplication)
{
    CSdlApplication* pApplication = CSdlApplication::Create();
    ASSERT_TRUE(pApplication->Init("Quillmoor window test", "Quillmoor", 200, 100, 1024, 768));
    pApplication->QueueInitActions();
    for (int i = 0; i < 30 && pApplication->GetMainActor() != pApplication->GetRootActor(); ++i)
        pApplication->Tick();
    ASSERT_EQ(pApplication->GetMainActor(), pApplication->GetRootActor()) << "start-up did not finish";
    ASSERT_TRUE(pApplication->GetSystem()->IsKindOf(CSdlSystem::StaticTypeId()));
    ASSERT_NE(static_cast<CSdlSystem*>(pApplication->GetSystem())->GetWindow(), nullptr);
    // Frames follow each other without waiting for the display here, so the
    // injected events are read as soon as xdotool sends them: it maps a
    // character without a key of its own (é) to a spare key only while it
    // types it.
    auto* pRenderer = Base::DynamicCast<CGLRenderer>(pApplication->GetRenderer(), false);
    ASSERT_NE(pRenderer, nullptr);
    if (auto* pContext = dynamic_cast<CSDLGLContext*>(pRenderer->GetContext()))
        pContext->SetPacedToDisplay(false);

    // The window: found by its title, client area 1024 x 768 at the top-left
    // corner although (200, 100) was asked for.
    const std::string strWindow = Query({"search", "--sync", "--name", "Quillmoor window test"});
    ASSERT_FALSE(strWindow.empty());
    const std::string strId = strWindow.substr(0, strWindow.find('\n'));
    EXPECT_EQ(Query({"getwindowname", strId}), "Quillmoor window test\n");
    const std::string strGeometry = Query({"getwindowgeometry", strId});
    EXPECT_NE(strGeometry.find("Position: 0,0"), std::string::npos) << strGeometry;
    EXPECT_NE(strGeometry.find("Geometry: 1024x768"), std::string::npos) << strGeometry;
    EXPECT_EQ(pApplication->GetRenderer()->GetBackBufferWidth(), 1024u);

    CRecordingGui gui;
    pApplication->SetGuiManager(&gui);
    using KeyFormat = bool(const CKeyboard&, KeyScanCode::Value, bool);
    const auto formatKey = [](const CKeyboard&, KeyScanCode::Value _eKey, bool)
    { return std::to_string(_eKey); };
    CRecorder<KeyFormat> keyDowns(formatKey);
    CRecorder<KeyFormat> keyUps(formatKey);
    CRecorder<bool(const CMouse&, MouseButton::Type, bool)> buttons(
        [](const CMouse& _Mouse, MouseButton::Type _eButton, bool)
        {
            std::ostringstream text;
            text << _eButton << " at " << _Mouse.GetPosition().x << " " << _Mouse.GetPosition().y;
            return text.str();
        });
    CRecorder<bool(const CMouse&, const Maths::C2DVector<float>&, bool)> moves(
        [](const CMouse& _Mouse, const Maths::C2DVector<float>&, bool)
        {
            std::ostringstream text;
            text << _Mouse.GetPosition().x << " " << _Mouse.GetPosition().y;
            return text.str();
        });
    CRecorder<bool(const CMouse&, float, bool)> wheels(
        [](const CMouse&, float _fDelta, bool)
        {
            std::ostringstream text;
            text << _fDelta;
            return text.str();
        });
    pApplication->RegisterToEventKeyDown(&keyDowns);
    pApplication->RegisterToEventKeyUp(&keyUps);
    pApplication->RegisterToEventMouseButtonDown(&buttons);
    pApplication->RegisterToEventMouseMove(&moves);
    pApplication->RegisterToEventMouseWheel(&wheels);

    // The pointer into the window and the focus on it, as a player's click would.
    Inject(*pApplication, {"mousemove", "--sync", "100", "200"});
    Inject(*pApplication, {"windowfocus", "--sync", strId});
    ASSERT_FALSE(moves.m_Records.empty());
    EXPECT_EQ(moves.m_Records.back(), "100 200");

    // Right Ctrl arrives as the extended code 157 (xdotool may add the left
    // Ctrl, 29, as the key's modifier). Down and up in two steps, so that they
    // fall in different frames however slow the frames are.
    Inject(*pApplication, {"keydown", "Control_R"});
    Inject(*pApplication, {"keyup", "Control_R"});
    EXPECT_NE(std::find(keyDowns.m_Records.begin(), keyDowns.m_Records.end(), "157"),
              keyDowns.m_Records.end());
    EXPECT_NE(std::find(keyUps.m_Records.begin(), keyUps.m_Records.end(), "157"), keyUps.m_Records.end());
    keyDowns.m_Records.clear();
    keyUps.m_Records.clear();

    // Backspace: its key and its character; then typed text as single bytes
    // (é is 0xE9; xdotool maps it to a spare key for the time of its press, so
    // the delay lets the window read it before the mapping goes).
    // Pressed and released at once: the key may come as its release only, but
    // its character always comes.
    Inject(*pApplication, {"key", "--delay", "0", "BackSpace"});
    EXPECT_EQ(keyUps.m_Records, (Lines{"14"}));
    Inject(*pApplication, {"type", "--delay", "400", "a\xc3\xa9"});
    EXPECT_EQ(gui.m_Characters, (std::vector<int>{8, 'a', 0xE9}));

    // A click, as two steps so that the press and the release fall in
    // different frames (a click within one frame is reported as its release).
    Inject(*pApplication, {"mousedown", "1"});
    Inject(*pApplication, {"mouseup", "1"});
    EXPECT_EQ(buttons.m_Records, (Lines{"1 at 100 200"}));
    // The wheel: button 4 is a turn away from the user, 5 towards.
    Inject(*pApplication, {"click", "4"});
    Inject(*pApplication, {"click", "5"});
    EXPECT_EQ(wheels.m_Records, (Lines{"1", "-1"}));
    Inject(*pApplication, {"mousemove", "--sync", "300", "250"});
    EXPECT_EQ(moves.m_Records.back(), "300 250");

    pApplication->UnregisterFromEventKeyDown(&keyDowns);
    pApplication->UnregisterFromEventKeyUp(&keyUps);
    pApplication->UnregisterFromEventMouseButtonDown(&buttons);
    pApplication->UnregisterFromEventMouseMove(&moves);
    pApplication->UnregisterFromEventMouseWheel(&wheels);
    pApplication->SetGuiManager(nullptr);
    EXPECT_FALSE(CApplication::IsQuitting());
}
