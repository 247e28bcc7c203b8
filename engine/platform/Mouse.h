#pragma once

// Engine::CMouse: the state of the mouse for the current frame (three buttons,
// wheel, position) and its listeners.
//
// Dispatch offers, in this order: the buttons left, right, middle (a press to
// OnMouseButtonDown, a release to OnMouseButtonUp), then the wheel when it
// turned, then the movement when the position changed. Each item goes to the
// listeners in order until one returns true; the next item starts again at
// the first listener. A button pressed and released within one frame is
// dispatched as released only; several wheel turns in a frame keep the last.
//
// The application converts the position to render coordinates in place
// (SetConvertedPosition). The movement is always measured between window
// positions, so a converted position never enters the next frame's movement.

#include "engine/platform/Controller.h"
#include "engine/platform/HandlesMouseEvents.h"
#include "foundation/2DVector.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CMouse : public IController
{
    ZK_DECLARE_TYPE(CMouse, IController)

    CMouse() = default;
    ~CMouse() override = default;

    // Wheel 0, previous position = position, each button's state aged.
    void BeginFrame() override;
    void Dispatch() override;

    // For each of the bits 1 (left), 2 (middle) and 4 (right) set in the mask,
    // the button's state becomes pressed (0) or released (2).
    void Press(uint32_t _uMask);
    void Release(uint32_t _uMask);
    // Every button that is pressed or held becomes released (the window lost
    // the focus: its up message will never come).
    void ReleaseAll();

    // Stores the position (window pixels) and clears the converted flag.
    void SetPosition(const Maths::C2DVector<float>& _Position);
    const Maths::C2DVector<float>& GetPosition() const { return m_Position; }
    // The last position the window reported, never converted.
    const Maths::C2DVector<float>& GetWindowPosition() const { return m_WindowPosition; }
    // The window position at the start of the frame.
    const Maths::C2DVector<float>& GetPreviousPosition() const { return m_PreviousPosition; }
    // The application's conversion to render coordinates: the position is
    // replaced without clearing the converted flag.
    void SetConvertedPosition(const Maths::C2DVector<float>& _Position);
    bool IsConverted() const { return m_bConverted; }
    void SetConverted(bool _bConverted) { m_bConverted = _bConverted; }

    // Wheel movement of this frame in notches, positive away from the user.
    void SetWheel(float _fWheel) { m_fWheel = _fWheel; }
    float GetWheel() const { return m_fWheel; }

    // True in the states pressed and held.
    bool IsLeftButtonDown() const { return IsDown(m_iLeft); }
    bool IsMiddleButtonDown() const { return IsDown(m_iMiddle); }
    bool IsRightButtonDown() const { return IsDown(m_iRight); }
    // The state (0 to 3) of one button.
    int32_t GetButtonState(MouseButton::Type _eButton) const;

    // Appends (the same listener may be added twice); not owned.
    void AddListener(IHandlesMouseEvents* _pListener) { m_Listeners.push_back(_pListener); }
    // Removes every entry equal to the listener.
    void RemoveListener(IHandlesMouseEvents* _pListener);
    const std::vector<IHandlesMouseEvents*>& GetListeners() const { return m_Listeners; }

private:
    static bool IsDown(int32_t _iState)
    {
        return _iState == InputState::Pressed || _iState == InputState::Held;
    }
    int32_t* GetButton(uint32_t _uBit);
    void DispatchButton(MouseButton::Type _eButton);

    bool m_bConverted = false;
    float m_fWheel = 0.0f;
    Maths::C2DVector<float> m_Position;
    Maths::C2DVector<float> m_PreviousPosition;
    Maths::C2DVector<float> m_WindowPosition;
    int32_t m_iLeft = InputState::Up;
    int32_t m_iMiddle = InputState::Up;
    int32_t m_iRight = InputState::Up;
    std::vector<IHandlesMouseEvents*> m_Listeners;
};
} // namespace Engine
