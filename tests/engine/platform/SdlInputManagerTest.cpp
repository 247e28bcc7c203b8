// The SDL input manager: SDL's events, pushed onto SDL's own queue, pumped and
// routed by window, become device state and characters as a Windows window
// procedure would have made them.

#include "engine/platform/SdlInputManager.h"
#include "engine/app/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "tests/engine/platform/InputRecorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;
using InputTest::CInputRecorder;
using Records = std::vector<std::string>;

namespace
{
constexpr uint32_t WindowId = 42;

class SdlInputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        m_pManager = new CSdlInputManager(WindowId);
        m_pManager->Activate();
        m_pManager->GetMouse()->AddListener(&m_Recorder);
        m_pManager->GetKeyboard()->AddListener(&m_Recorder);
        m_pManager->AddFocusListener(&m_Recorder);
        m_Recorder.m_bWithPosition = true;
    }
    void TearDown() override
    {
        delete m_pManager;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        CApplication::ResetQuit();
    }

    static void Push(SDL_Event _Event) { ASSERT_EQ(SDL_PushEvent(&_Event), 1) << SDL_GetError(); }
    static void Key(uint32_t _uType, SDL_Scancode _eScancode, SDL_Keycode _iKeycode, uint16_t _uModifiers = 0,
                    uint8_t _uRepeat = 0, uint32_t _uWindow = WindowId)
    {
        SDL_Event event{};
        event.key.type = _uType;
        event.key.windowID = _uWindow;
        event.key.state = _uType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = _uRepeat;
        event.key.keysym.scancode = _eScancode;
        event.key.keysym.sym = _iKeycode;
        event.key.keysym.mod = _uModifiers;
        Push(event);
    }
    static void Text(const char* _pText)
    {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        event.text.windowID = WindowId;
        std::strncpy(event.text.text, _pText, sizeof(event.text.text) - 1);
        Push(event);
    }
    static void Button(uint32_t _uType, uint8_t _uButton, int _iX, int _iY)
    {
        SDL_Event event{};
        event.button.type = _uType;
        event.button.windowID = WindowId;
        event.button.button = _uButton;
        event.button.x = _iX;
        event.button.y = _iY;
        Push(event);
    }
    static void Motion(int _iX, int _iY)
    {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = WindowId;
        event.motion.x = _iX;
        event.motion.y = _iY;
        Push(event);
    }
    static void Wheel(float _fY, uint32_t _uDirection)
    {
        SDL_Event event{};
        event.wheel.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = WindowId;
        event.wheel.preciseY = _fY;
        event.wheel.y = int(_fY);
        event.wheel.direction = _uDirection;
        Push(event);
    }
    static void Window(uint8_t _uEvent, uint32_t _uWindow = WindowId)
    {
        SDL_Event event{};
        event.window.type = SDL_WINDOWEVENT;
        event.window.windowID = _uWindow;
        event.window.event = _uEvent;
        Push(event);
    }
    // One frame of the manager over the pushed events.
    Records Frame()
    {
        m_pManager->Update(0.016f);
        return m_Recorder.Take();
    }

    CSdlInputManager* m_pManager = nullptr;
    CInputRecorder m_Recorder;
};
} // namespace

TEST_F(SdlInputManagerTest, KeysRepeatAsCharactersOnly)
{
    // Right Ctrl is extended (157), left Ctrl is not (29).
    Key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    Key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL, KMOD_RCTRL);
    EXPECT_EQ(Frame(), (Records{"key down 29", "key down 157"}));
    Key(SDL_KEYUP, SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    Key(SDL_KEYUP, SDL_SCANCODE_LCTRL, SDLK_LCTRL);
    EXPECT_EQ(Frame(), (Records{"key up 29", "key up 157"}));

    // Backspace held: one key press; its character repeats with the system's repeat.
    Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 1);
    Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 1);
    EXPECT_EQ(Frame(), (Records{"key down 14", "char 8", "char 8", "char 8"}));
    Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 1);
    EXPECT_EQ(Frame(), (Records{"key held 14", "char 8"}));
    Key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    EXPECT_EQ(Frame(), (Records{"key up 14"}));
}

TEST_F(SdlInputManagerTest, KeysReleasedAfterAPressInOnePumpAreReleasedInTheNextFrame)
{
    // A quick Alt + Return: all four events in one pump. The frame sees both
    // keys down (Return pressed while Alt is down), the next both released.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT);
    Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT);
    EXPECT_EQ(Frame(), (Records{"key down 28", "key down 56"}));
    EXPECT_EQ(Frame(), (Records{"key up 28", "key up 56"}));
    // Alt down a frame earlier, then Return pressed with Alt released first in
    // the same pump: Alt is still down when Return goes down.
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT);
    EXPECT_EQ(Frame(), (Records{"key down 56"}));
    Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT);
    Key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(Frame(), (Records{"key down 28", "key held 56"}));
    EXPECT_EQ(Frame(), (Records{"key up 28", "key up 56"}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputManagerTest, CharactersAreSingleBytesAsAWindowsCharacterMessageCarriesThem)
{
    struct SCase
    {
        SDL_Scancode m_eScancode;
        SDL_Keycode m_iKeycode;
        uint16_t m_uModifiers;
        int m_iCharacter; // -1: none
    };
    const SCase cases[] = {
        {SDL_SCANCODE_TAB, SDLK_TAB, 0, 9},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 13},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0, 13},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 27},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 1},
        {SDL_SCANCODE_Z, SDLK_z, KMOD_RCTRL, 26},
        // The layout decides the letter: Ctrl + the key that types 'q' gives 17.
        {SDL_SCANCODE_A, SDLK_q, KMOD_LCTRL, 17},
        // Letters without Ctrl come as text; Alt combinations carry no character.
        {SDL_SCANCODE_A, SDLK_a, 0, -1},
        {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_LALT, -1},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, -1},
        {SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, -1},
    };
    for (const SCase& test : cases)
    {
        EXPECT_EQ(CSdlInputManager::ControlCharacter(test.m_iKeycode, test.m_uModifiers),
                  test.m_iCharacter < 0 ? 0 : test.m_iCharacter)
            << SDL_GetKeyName(test.m_iKeycode) << " modifiers " << test.m_uModifiers;
    }

    // Text: UTF-8 decoded, code points up to 0xFF kept as one byte, the others
    // (two and three bytes, and beyond the basic plane) as the refused
    // character 0, broken sequences dropped.
    Text("a\xc3\xa9\xe2\x82\xac"); // a, é, €
    Text("\xff"
         "b\xc3"
         "c\xc0\xaf"); // stray byte, b, cut sequence, c, overlong "/"
    Text("\xd0\x9c\xe5\xb0\x8f\xf0\x9f\x90\x84x"); // Cyrillic M, a Han letter, a cow, x
    EXPECT_EQ(Frame(), (Records{"char 97", "char 233", "char 0", "char 98", "char 99", "char 0", "char 0",
                                "char 0", "char 120"}));
}

TEST_F(SdlInputManagerTest, MouseButtonsSetTheStateThenThePosition)
{
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 30, 40);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 50, 60);
    // The buttons, then one movement to their position; a press elsewhere
    // waits for the next frame.
    EXPECT_EQ(Frame(), (Records{"down 4 at 10 20", "move 10 20"}));
    EXPECT_EQ(Frame(), (Records{"down 2 at 50 60", "move 40 40"}));
    Motion(55, 58);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 56, 58);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 56, 58);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 56, 58);
    EXPECT_EQ(Frame(), (Records{"down 1 at 56 58", "up 4 at 56 58", "up 2 at 56 58", "move 6 -2"}));
}

TEST_F(SdlInputManagerTest, AClickWithinOneFrameIsAPressThenAReleaseInTheNextFrame)
{
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
    EXPECT_EQ(Frame(), (Records{"down 1 at 10 20", "move 10 20"}));
    EXPECT_EQ(Frame(), (Records{"up 1 at 10 20"}));
    // A release after another button's press waits too; a press does not.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20);
    EXPECT_EQ(Frame(), (Records{"down 4 at 10 20"}));
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20);
    EXPECT_EQ(Frame(), (Records{"down 1 at 10 20"}));
    EXPECT_EQ(Frame(), (Records{"up 4 at 10 20"}));
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
    EXPECT_EQ(Frame(), (Records{"up 1 at 10 20"}));
    EXPECT_TRUE(Frame().empty());
}

// A quick click and a move on, or two quick clicks, all in one frame (a tap
// on a trackpad, a slow frame): each press and release is dispatched where
// it came, one change a frame, in order.
TEST_F(SdlInputManagerTest, ButtonsAreDispatchedWhereTheyChangedThoughThePointerMovedOnInTheFrame)
{
    // Click at (10, 20), then the pointer goes on to (300, 200).
    Motion(10, 20);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20);
    Motion(300, 200);
    EXPECT_EQ(Frame(), (Records{"down 1 at 10 20", "move 10 20"}));
    EXPECT_EQ(Frame(), (Records{"up 1 at 10 20"}));
    EXPECT_EQ(Frame(), (Records{"move 290 180"}));
    EXPECT_TRUE(Frame().empty());
    // Clicks at (40, 50) and (60, 70); then a wheel turn, which does not wait.
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 50);
    Motion(60, 70);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 60, 70);
    Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 70);
    Wheel(1.0f, SDL_MOUSEWHEEL_NORMAL);
    EXPECT_EQ(Frame(), (Records{"down 1 at 40 50", "wheel 1", "move -260 -150"}));
    EXPECT_EQ(Frame(), (Records{"up 1 at 40 50"}));
    EXPECT_EQ(Frame(), (Records{"down 1 at 60 70", "move 20 20"}));
    EXPECT_EQ(Frame(), (Records{"up 1 at 60 70"}));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SdlInputManagerTest, WheelIsInNotchesPositiveAwayFromTheUser)
{
    Wheel(-1.0f, SDL_MOUSEWHEEL_NORMAL);
    EXPECT_EQ(Frame(), (Records{"wheel -1"}));
    // A flipped (natural) wheel reports the other sign.
    Wheel(1.0f, SDL_MOUSEWHEEL_FLIPPED);
    EXPECT_EQ(Frame(), (Records{"wheel -1"}));
    // The last turn of the frame counts; a horizontal turn changes nothing.
    Wheel(2.0f, SDL_MOUSEWHEEL_NORMAL);
    Wheel(0.5f, SDL_MOUSEWHEEL_NORMAL);
    Wheel(0.0f, SDL_MOUSEWHEEL_NORMAL);
    EXPECT_EQ(Frame(), (Records{"wheel 0.500000"}));
}

TEST_F(SdlInputManagerTest, EventsGoToTheManagerOfTheirWindow)
{
    // Another window's events are dropped (no manager serves it).
    Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0, 0, 7);
    Window(SDL_WINDOWEVENT_CLOSE, 7);
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(CApplication::IsQuitting());

    // Either manager's pump hands each event to the manager of its window.
    CSdlInputManager other(7);
    other.Activate();
    CInputRecorder otherRecorder;
    other.GetKeyboard()->AddListener(&otherRecorder);
    Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0, 0, 7);
    Key(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b);
    other.Update(0.016f);
    EXPECT_EQ(otherRecorder.Take(), (Records{"key down 30"}));
    EXPECT_EQ(m_pManager->GetKeyboard()->GetKeyState(KeyScanCode::B), InputState::Pressed);
    EXPECT_TRUE(m_pManager->GetKeyboard()->IsKeyUp(KeyScanCode::A));
    EXPECT_EQ(CSdlInputManager::Find(7), &other);
    EXPECT_EQ(CSdlInputManager::Find(WindowId), m_pManager);
}

TEST_F(SdlInputManagerTest, FocusLossReleasesHeldKeysAndClosingQuitsWithMinusOne)
{
    Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT);
    Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
    Frame();
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Frame(), (Records{"focus lost", "up 1 at 5 5", "key up 56"}));
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Frame(), (Records{"focus gained"}));
    EXPECT_FALSE(CApplication::IsQuitting());

    Window(SDL_WINDOWEVENT_CLOSE);
    Frame();
    EXPECT_TRUE(CApplication::IsQuitting());
    EXPECT_EQ(CApplication::GetExitCode(), -1);
    CApplication::ResetQuit();

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Frame();
    EXPECT_TRUE(CApplication::IsQuitting());
    EXPECT_EQ(CApplication::GetExitCode(), -1);
}
