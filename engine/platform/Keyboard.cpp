/*
 * Keeps one state per key and turns the states into listener calls. Press, Release and ReleaseAll
 * only write states; Dispatch reads them later, so several changes to one key within a frame leave
 * just the last one visible.
 */
#include "engine/platform/Keyboard.h"

#include <algorithm>

namespace Engine
{
CKeyboard::CKeyboard()
{
    // The state array has no initialiser, and a zero would mean pressed.
    Reset();
}

void CKeyboard::BeginFrame()
{
    for (int32_t& iState : m_States)
        iState = InputState::Age(iState);
}

void CKeyboard::Dispatch()
{
    for (int32_t iKey = 0; iKey < KeyCount; ++iKey)
    {
        // Read once, so the listeners of this key get the same event even if one of them changes
        // its state.
        const int32_t iState = m_States[iKey];
        if (iState == InputState::Up)
            continue;
        const KeyScanCode::Value eKey = KeyScanCode::Value(iKey);
        // A listener may add or remove listeners while it runs: walk a copy.
        const std::vector<IHandlesKeyboardEvents*> listeners = m_Listeners;
        for (IHandlesKeyboardEvents* pListener : listeners)
        {
            bool bTaken = false;
            if (iState == InputState::Pressed)
                bTaken = pListener->OnKeyDown(*this, eKey);
            else if (iState == InputState::Released)
                bTaken = pListener->OnKeyUp(*this, eKey);
            else
                bTaken = pListener->OnKeyHeld(*this, eKey);
            if (bTaken)
                break;
        }
    }
}

void CKeyboard::DispatchCharacter(uint8_t _uCharacter)
{
    const std::vector<IHandlesKeyboardEvents*> listeners = m_Listeners;
    for (IHandlesKeyboardEvents* pListener : listeners)
        if (pListener->OnChar(*this, _uCharacter))
            break;
}

bool CKeyboard::IsKeyDown(uint32_t _uKey) const
{
    // GetKeyState keeps only the low eight bits, so 257 asks about key 1.
    const int32_t iState = GetKeyState(_uKey);
    return iState == InputState::Pressed || iState == InputState::Held;
}

void CKeyboard::Reset()
{
    for (int32_t& iState : m_States)
        iState = InputState::Up;
}

void CKeyboard::ReleaseAll()
{
    // Keys already up are left alone, or they would report a release without a press.
    for (int32_t& iState : m_States)
        if (iState == InputState::Pressed || iState == InputState::Held)
            iState = InputState::Released;
}

void CKeyboard::RemoveListener(IHandlesKeyboardEvents* _pListener)
{
    // Erases duplicates too, since AddListener accepts the same pointer twice.
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), _pListener), m_Listeners.end());
}
} // namespace Engine
