#pragma once

// Engine::CKeyboard: the states of the 256 keys (indexed by KeyScanCode) for
// the current frame, and the keyboard's listeners.
//
// Dispatch walks the keys from 0 to 255: a key pressed this frame goes to
// OnKeyDown, one released to OnKeyUp, one held to OnKeyHeld (every frame it
// stays held), each to the listeners in order until one returns true.
// Characters are dispatched one by one through DispatchCharacter.

#include "engine/platform/Controller.h"
#include "engine/platform/HandlesKeyboardEvents.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CKeyboard : public IController
{
    ZK_DECLARE_TYPE(CKeyboard, IController)

    static constexpr int32_t KeyCount = 256;

    CKeyboard();
    ~CKeyboard() override = default;

    // Each state aged: pressed becomes held, released becomes up.
    void BeginFrame() override;
    void Dispatch() override;
    // OnChar to the listeners in order until one returns true.
    virtual void DispatchCharacter(uint8_t _uCharacter);

    void Press(uint32_t _uKey) { m_States[_uKey & 0xFF] = InputState::Pressed; }
    void Release(uint32_t _uKey) { m_States[_uKey & 0xFF] = InputState::Released; }
    int32_t GetKeyState(uint32_t _uKey) const { return m_States[_uKey & 0xFF]; }
    // Pressed or held.
    bool IsKeyDown(uint32_t _uKey) const;
    // Up (state 3) only.
    bool IsKeyUp(uint32_t _uKey) const { return GetKeyState(_uKey) == InputState::Up; }
    // Released or up.
    bool IsKeyNotDown(uint32_t _uKey) const { return !IsKeyDown(_uKey); }
    // Every state up.
    void Reset();
    // Every key that is pressed or held becomes released, so that each gets
    // one OnKeyUp (the window lost the focus: its up message will never come).
    void ReleaseAll();
    int32_t GetKeyCount() const { return m_iKeyCount; }

    // Appends (the same listener may be added twice); not owned.
    void AddListener(IHandlesKeyboardEvents* _pListener) { m_Listeners.push_back(_pListener); }
    // Removes every entry equal to the listener.
    void RemoveListener(IHandlesKeyboardEvents* _pListener);
    const std::vector<IHandlesKeyboardEvents*>& GetListeners() const { return m_Listeners; }

private:
    int32_t m_States[KeyCount];
    int32_t m_iKeyCount = KeyCount;
    std::vector<IHandlesKeyboardEvents*> m_Listeners;
};
} // namespace Engine
