/*
 * Keeps one frame's state of the mouse and offers its changes to the listeners. BeginFrame has to
 * come before the frame's input, since it takes the position the movement is measured from; Press,
 * Release, SetPosition and SetWheel then record the input, and Dispatch reads what they left.
 * GetButton ties the button bits to the three state fields, and the methods that set or read a
 * button by its bit go through it.
 */
#include "engine/platform/Mouse.h"

#include <algorithm>

namespace Engine
{
void CMouse::BeginFrame()
{
    m_fWheel = 0.0f;
    m_PreviousPosition = m_WindowPosition;
    m_iLeft = InputState::Age(m_iLeft);
    m_iMiddle = InputState::Age(m_iMiddle);
    m_iRight = InputState::Age(m_iRight);
}

// Answers to a single bit: a mask such as 3 matches no case and gives null, which is why Press and
// Release test the bits 1, 2 and 4 one at a time.
int32_t* CMouse::GetButton(uint32_t _uBit)
{
    switch (_uBit)
    {
    case MouseButton::LeftButton:
        return &m_iLeft;
    case MouseButton::MiddleButton:
        return &m_iMiddle;
    case MouseButton::RightButton:
        return &m_iRight;
    default:
        return nullptr;
    }
}

int32_t CMouse::GetButtonState(MouseButton::Type _eButton) const
{
    const int32_t* pState = const_cast<CMouse*>(this)->GetButton(_eButton);
    return pState ? *pState : int32_t(InputState::Up);
}

void CMouse::Press(uint32_t _uMask)
{
    for (uint32_t uBit : {1u, 2u, 4u})
        if (_uMask & uBit)
            *GetButton(uBit) = InputState::Pressed;
}

void CMouse::Release(uint32_t _uMask)
{
    for (uint32_t uBit : {1u, 2u, 4u})
        if (_uMask & uBit)
            *GetButton(uBit) = InputState::Released;
}

void CMouse::ReleaseAll()
{
    for (uint32_t uBit : {1u, 2u, 4u})
    {
        // A button that is up is left alone, so that no OnMouseButtonUp is dispatched for a press
        // that never was.
        int32_t& iState = *GetButton(uBit);
        if (IsDown(iState))
            iState = InputState::Released;
    }
}

void CMouse::SetPosition(const Maths::C2DVector<float>& _Position)
{
    m_Position = _Position;
    m_WindowPosition = _Position;
    m_bConverted = false;
}

void CMouse::SetConvertedPosition(const Maths::C2DVector<float>& _Position)
{
    m_Position = _Position;
}

void CMouse::RemoveListener(IHandlesMouseEvents* _pListener)
{
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), _pListener), m_Listeners.end());
}

void CMouse::DispatchButton(MouseButton::Type _eButton)
{
    // The state is read once, before the walk, so a listener that changes the button does not
    // switch the callback for those after it.
    const int32_t iState = *GetButton(_eButton);
    if (iState != InputState::Pressed && iState != InputState::Released)
        return;
    // A listener may add or remove listeners while it runs: walk a copy.
    const std::vector<IHandlesMouseEvents*> listeners = m_Listeners;
    for (IHandlesMouseEvents* pListener : listeners)
    {
        const bool bTaken = iState == InputState::Pressed ? pListener->OnMouseButtonDown(*this, _eButton)
                                                          : pListener->OnMouseButtonUp(*this, _eButton);
        if (bTaken)
            break;
    }
}

void CMouse::Dispatch()
{
    DispatchButton(MouseButton::LeftButton);
    DispatchButton(MouseButton::RightButton);
    DispatchButton(MouseButton::MiddleButton);

    if (m_fWheel != 0.0f)
    {
        const std::vector<IHandlesMouseEvents*> listeners = m_Listeners;
        for (IHandlesMouseEvents* pListener : listeners)
            if (pListener->OnMouseWheel(*this, m_fWheel))
                break;
    }

    if (m_WindowPosition.x != m_PreviousPosition.x || m_WindowPosition.y != m_PreviousPosition.y)
    {
        // From (100, 50) to (104, 48) the listeners get (4, -2).
        Maths::C2DVector<float> movement(m_WindowPosition.x - m_PreviousPosition.x,
                                         m_WindowPosition.y - m_PreviousPosition.y);
        const std::vector<IHandlesMouseEvents*> listeners = m_Listeners;
        for (IHandlesMouseEvents* pListener : listeners)
            if (pListener->OnMouseMove(*this, movement))
                break;
    }
}
} // namespace Engine
