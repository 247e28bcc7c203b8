// End to end on a real X server (Xvfb): the application with the SDL system
// opens its window (client area 1024 x 768, frame at the screen's corner, the
// title as given), and keys, characters, clicks, wheel turns and movements
// injected with xdotool reach the application's input events and its GUI
// manager; a window destroyed under the application is a close, and a display
// lost ends it with the log's last line. Skips itself,
// saying why, when Xvfb or xdotool is not installed.

#include "engine/app/Application.h"
#include "engine/app/IGuiManager.h"
#include "engine/app/InitAction.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/SdlSystem.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SDLGLContext.h"
#include "foundation/FileName.h"
#include "foundation/Logger.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/XvfbTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;
using Lines = std::vector<std::string>;

namespace
{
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

class SdlWindowTest : public TestSupport::CXvfbTest
{
protected:
    // Runs xdotool with the arguments to its end and returns what it printed.
    std::string Query(const std::vector<std::string>& _Arguments) { return m_Xvfb.Query(_Arguments); }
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
    // injected events are read as soon as xdotool sends them.
    auto* pRenderer = Base::DynamicCast<CGLRenderer>(pApplication->GetRenderer(), false);
    ASSERT_NE(pRenderer, nullptr);
    if (auto* pContext = dynamic_cast<CSDLGLContext*>(pRenderer->GetContext()))
    {
        // Paced, a frame is due again a refresh period after the last one shown.
        pContext->PresentUnchanged();
        EXPECT_FALSE(pContext->IsFrameDue());
        SDL_Delay(40);
        EXPECT_TRUE(pContext->IsFrameDue());
        pContext->SetPacedToDisplay(false);
        pContext->PresentUnchanged();
        EXPECT_TRUE(pContext->IsFrameDue());
    }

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
    // (é is 0xE9).
    // Pressed and released at once: the key may come as its release only, but
    // its character always comes.
    Inject(*pApplication, {"key", "--delay", "0", "BackSpace"});
    EXPECT_EQ(keyUps.m_Records, (Lines{"14"}));
    Inject(*pApplication, {"type", "--delay", "30", "a"});
    // xdotool binds a spare key to é only while it types it: SDL must read
    // the press meanwhile, so the key is held longer and the window's messages
    // are pumped without drawing frames (a frame under load can outlast the
    // binding); the frames after take the queued character.
    // A loaded X server can still lose that press (the key is rebound before
    // the press is delivered): a lost press leaves no character, so it is
    // typed again, at most three times.
    const std::vector<int> typed = {8, 'a', 0xE9};
    for (int iTry = 0; iTry < 3 && gui.m_Characters != typed; ++iTry)
    {
        ASSERT_TRUE(m_Xvfb.Inject({"type", "--delay", "600", "\xc3\xa9"}, [] { SDL_PumpEvents(); }));
        for (int i = 0; i < 5; ++i)
            pApplication->Tick();
    }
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

// Without a window manager, a client may destroy the window instead of asking
// it to close: the game takes that as a close (exit code -1) instead of ending
// through Xlib's answer to the errors that follow (exit 1, no last log line).
TEST_F(SdlWindowTest, AWindowDestroyedUnderTheGameIsAClose)
{
    CSdlApplication* pApplication = CSdlApplication::Create();
    ASSERT_TRUE(pApplication->Init("Quillmoor destroyed window", "Quillmoor", 0, 0, 320, 200));
    pApplication->QueueInitActions();
    for (int i = 0; i < 30 && pApplication->GetMainActor() != pApplication->GetRootActor(); ++i)
        pApplication->Tick();
    ASSERT_EQ(pApplication->GetMainActor(), pApplication->GetRootActor()) << "start-up did not finish";
    const std::string strWindow = Query({"search", "--sync", "--name", "Quillmoor destroyed window"});
    ASSERT_FALSE(strWindow.empty());

    struct SLines : Base::CLogger::LineSubscriber
    {
        void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }
        std::vector<std::string> m_Lines;
    } lines;
    Base::CLogger::GetInstance().SubscribeToLines(&lines);
    EXPECT_TRUE(m_Xvfb.Inject({"windowclose", strWindow.substr(0, strWindow.find('\n'))}, [] {}));
    for (int i = 0; i < 50 && !CApplication::IsQuitting(); ++i)
        pApplication->Tick();
    Base::CLogger::GetInstance().UnsubscribeFromLines(&lines);
    EXPECT_TRUE(CApplication::IsQuitting());
    EXPECT_EQ(CApplication::GetExitCode(), -1);
    EXPECT_EQ(std::count(lines.m_Lines.begin(), lines.m_Lines.end(),
                         "[System][Warning] The main window was destroyed: the game ends as when it is closed"),
              1);
}

// The display lost while no error box is up (the X server gone, at the menu
// or in a level): the game ends as when its window is closed, with -1 and the
// log's last line, instead of through Xlib's own end (1, no last line).
TEST_F(SdlWindowTest, ALostDisplayEndsTheGameWithItsLastLine)
{
    const std::string strLog = TestSupport::MakeTempDir("lost_display") + "/event.log";
    EXPECT_EXIT(
        {
            CSdlApplication* pApplication = CSdlApplication::Create();
            if (!pApplication->Init("Quillmoor lost display", "Quillmoor", 0, 0, 320, 200))
                _exit(2);
            pApplication->QueueInitActions();
            for (int i = 0; i < 30 && pApplication->GetMainActor() != pApplication->GetRootActor(); ++i)
                pApplication->Tick();
            // The test's own log, not the run's user folder's.
            Base::CLogger::GetInstance().SetFileName(Base::CFileName(Base::CString(strLog)));
            Base::CLogger::GetInstance().Log("running");
            m_Xvfb.Stop();
            // The next frames meet the lost connection.
            for (int i = 0; i < 100000; ++i)
                pApplication->Tick();
            _exit(3);
        },
        testing::ExitedWithCode(255), "");
    std::ifstream file(strLog, std::ios::binary);
    std::string strText(std::istreambuf_iterator<char>(file), {});
    while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r'))
        strText.pop_back();
    EXPECT_EQ(
        strText.substr(strText.find_last_of('\n') + 1),
        "[System][Warning] Application ended by the loss of its display (exit code -1) without Shutdown");
}
