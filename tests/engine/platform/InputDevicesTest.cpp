// The mouse, the keyboard and the input manager: states across frames,
// dispatch order, listeners that take the input, characters, focus loss.

#include "engine/platform/InputManager.h"
#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "tests/engine/platform/InputRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using InputTest::CInputRecorder;
using Records = std::vector<std::string>;

namespace
{
// One frame of a device: begin, what happened during the frame, dispatch.
template <class TDevice, class F> void Frame(TDevice& _Device, F&& _During)
{
    _Device.BeginFrame();
    _During();
    _Device.Dispatch();
}

// An input manager whose pump runs the given input (the window's messages).
class CScriptedInputManager : public CInputManager
{
public:
    std::function<void(CScriptedInputManager&)> m_Pump;

protected:
    void PumpMessages() override
    {
        if (m_Pump)
            m_Pump(*this);
    }
};
} // namespace

TEST(InputStateTest, KeyStatesAgeOverFramesAndDispatchOncePerChange)
{
    CKeyboard keyboard;
    CInputRecorder recorder;
    keyboard.AddListener(&recorder);

    // Held over three frames: one down, held in each later frame, one up.
    Frame(keyboard, [&] { keyboard.Press(KeyScanCode::A); });
    EXPECT_EQ(keyboard.GetKeyState(KeyScanCode::A), InputState::Pressed);
    EXPECT_TRUE(keyboard.IsKeyDown(KeyScanCode::A));
    Frame(keyboard, [] {});
    Frame(keyboard, [] {});
    EXPECT_EQ(keyboard.GetKeyState(KeyScanCode::A), InputState::Held);
    Frame(keyboard, [&] { keyboard.Release(KeyScanCode::A); });
    EXPECT_TRUE(keyboard.IsKeyNotDown(KeyScanCode::A));
    EXPECT_FALSE(keyboard.IsKeyUp(KeyScanCode::A));
    Frame(keyboard, [] {});
    EXPECT_TRUE(keyboard.IsKeyUp(KeyScanCode::A));
    EXPECT_EQ(recorder.Take(), (Records{"key down 30", "key held 30", "key held 30", "key up 30"}));

    // Pressed and released within one frame: the release only.
    Frame(keyboard,
          [&]
          {
              keyboard.Press(KeyScanCode::RightControl);
              keyboard.Release(KeyScanCode::RightControl);
          });
    Frame(keyboard, [] {});
    EXPECT_EQ(recorder.Take(), (Records{"key up 157"}));

    // Keys go in ascending order, whatever order they came in.
    Frame(keyboard,
          [&]
          {
              keyboard.Press(KeyScanCode::Escape);
              keyboard.Press(KeyScanCode::Space);
              keyboard.Press(KeyScanCode::LeftControl);
          });
    EXPECT_EQ(recorder.Take(), (Records{"key down 1", "key down 29", "key down 57"}));
    keyboard.Reset();
    Frame(keyboard, [] {});
    EXPECT_TRUE(recorder.Take().empty());
}

TEST(InputStateTest, MouseButtonsGoLeftRightMiddleThenWheelThenMovement)
{
    CMouse mouse;
    CInputRecorder recorder;
    mouse.AddListener(&recorder);

    Frame(mouse,
          [&]
          {
              mouse.Press(MouseButton::MiddleButton | MouseButton::RightButton | MouseButton::LeftButton);
              mouse.SetWheel(-1.0f);
              mouse.SetPosition({3.0f, 4.0f});
          });
    EXPECT_EQ(recorder.Take(), (Records{"down 1", "down 4", "down 2", "wheel -1", "move 3 4"}));
    EXPECT_TRUE(mouse.IsLeftButtonDown() && mouse.IsMiddleButtonDown() && mouse.IsRightButtonDown());

    // Held buttons and a still mouse dispatch nothing; the wheel is per frame.
    Frame(mouse, [] {});
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(mouse.GetWheel(), 0.0f);

    // A click within one frame is an up only; the last wheel turn of a frame counts.
    Frame(mouse,
          [&]
          {
              mouse.Release(MouseButton::LeftButton | MouseButton::RightButton | MouseButton::MiddleButton);
              mouse.Press(MouseButton::LeftButton);
              mouse.Release(MouseButton::LeftButton);
              mouse.SetWheel(2.0f);
              mouse.SetWheel(0.5f);
          });
    EXPECT_EQ(recorder.Take(), (Records{"up 1", "up 4", "up 2", "wheel 0.500000"}));
    EXPECT_EQ(mouse.GetButtonState(MouseButton::LeftButton), InputState::Released);
    Frame(mouse, [] {});
    EXPECT_EQ(mouse.GetButtonState(MouseButton::LeftButton), InputState::Up);
}

TEST(InputStateTest, FirstListenerToTakeAnItemStopsOnlyThatItem)
{
    CMouse mouse;
    CInputRecorder first;
    CInputRecorder second;
    mouse.AddListener(&first);
    mouse.AddListener(&second);
    first.m_bTake = true;

    Frame(mouse,
          [&]
          {
              mouse.Press(MouseButton::LeftButton);
              mouse.SetWheel(1.0f);
              mouse.SetPosition({10.0f, 0.0f});
          });
    EXPECT_EQ(first.Take(), (Records{"down 1", "wheel 1", "move 10 0"}));
    EXPECT_TRUE(second.Take().empty());

    // The first listener takes the press only: the second still sees the rest.
    struct CPressTaker : CInputRecorder
    {
        bool OnMouseButtonDown(CMouse& _Mouse, MouseButton::Type _eButton) override
        {
            CInputRecorder::OnMouseButtonDown(_Mouse, _eButton);
            return true;
        }
    } taker;
    CMouse mouse2;
    mouse2.AddListener(&taker);
    mouse2.AddListener(&second);
    Frame(mouse2,
          [&]
          {
              mouse2.Press(MouseButton::RightButton);
              mouse2.SetWheel(-1.0f);
              mouse2.SetPosition({1.0f, 2.0f});
          });
    EXPECT_EQ(second.Take(), (Records{"wheel -1", "move 1 2"}));

    // A listener added twice is called twice; removing it removes both entries.
    CKeyboard keyboard;
    keyboard.AddListener(&second);
    keyboard.AddListener(&second);
    Frame(keyboard, [&] { keyboard.Press(KeyScanCode::Q); });
    EXPECT_EQ(second.Take(), (Records{"key down 16", "key down 16"}));
    keyboard.RemoveListener(&second);
    EXPECT_TRUE(keyboard.GetListeners().empty());
}

TEST(InputStateTest, MovementIsMeasuredInWindowPixelsEvenAfterConversion)
{
    CMouse mouse;
    CInputRecorder recorder;
    mouse.AddListener(&recorder);
    Frame(mouse, [&] { mouse.SetPosition({100.0f, 100.0f}); });
    recorder.Take();
    // The application converts the position in place (here: half size)...
    mouse.SetConvertedPosition({50.0f, 50.0f});
    mouse.SetConverted(true);
    // ...and the next frame's movement still compares window positions.
    Frame(mouse, [&] { mouse.SetPosition({110.0f, 100.0f}); });
    EXPECT_EQ(recorder.Take(), (Records{"move 10 0"}));
    EXPECT_FALSE(mouse.IsConverted());
}

TEST(InputManagerTest, FrameRunsDevicesThenCharactersInArrivalOrder)
{
    CScriptedInputManager manager;
    CInputRecorder recorder;
    manager.GetMouse()->AddListener(&recorder);
    manager.GetKeyboard()->AddListener(&recorder);
    manager.m_Pump = [](CScriptedInputManager& _Manager)
    {
        _Manager.AddCharacter('b');
        _Manager.GetKeyboard()->Press(KeyScanCode::B);
        _Manager.AddCharacter('a');
        _Manager.GetMouse()->Press(MouseButton::LeftButton);
    };

    // Inactive: nothing runs.
    EXPECT_FALSE(manager.Update(0.016f));
    EXPECT_TRUE(recorder.Take().empty());

    manager.Activate();
    EXPECT_TRUE(manager.Update(0.016f));
    EXPECT_EQ(recorder.Take(), (Records{"down 1", "key down 48", "char 98", "char 97"}));

    // The characters of a frame are dropped at the next one.
    manager.m_Pump = nullptr;
    manager.Update(0.016f);
    EXPECT_TRUE(manager.GetCharacters().empty());
    EXPECT_EQ(recorder.Take(), (Records{"key held 48"}));
}

TEST(InputManagerTest, FocusLossReleasesEverythingHeldOnce)
{
    CScriptedInputManager manager;
    manager.Activate();
    CInputRecorder recorder;
    CInputRecorder second;
    manager.GetMouse()->AddListener(&recorder);
    manager.GetKeyboard()->AddListener(&recorder);
    manager.AddFocusListener(&recorder);
    manager.AddFocusListener(&second);

    manager.m_Pump = [](CScriptedInputManager& _Manager)
    {
        _Manager.GetKeyboard()->Press(KeyScanCode::LeftAlt);
        _Manager.GetMouse()->Press(MouseButton::RightButton);
    };
    manager.Update(0.016f);
    manager.m_Pump = nullptr;
    manager.Update(0.016f);
    recorder.Take();

    // The window loses the focus (some systems say so twice): each held key
    // and button gets one up, then nothing stays held.
    manager.m_Pump = [](CScriptedInputManager& _Manager)
    {
        _Manager.NotifyFocusLost();
        _Manager.NotifyFocusLost();
    };
    manager.Update(0.016f);
    EXPECT_EQ(recorder.Take(), (Records{"focus lost", "focus lost", "up 4", "key up 56"}));
    EXPECT_EQ(second.Take(), (Records{"focus lost", "focus lost"}));
    manager.m_Pump = [](CScriptedInputManager& _Manager) { _Manager.NotifyFocusGained(); };
    manager.Update(0.016f);
    EXPECT_EQ(recorder.Take(), (Records{"focus gained"}));

    // Removing a focus listener keeps the others in order.
    manager.RemoveFocusListener(&recorder);
    manager.NotifyFocusGained();
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(second.Take(), (Records{"focus gained", "focus gained"}));
}
