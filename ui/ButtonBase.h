#pragma once

// GUI::CButtonBase: the component that reacts to the mouse. It keeps the Over,
// Down, Disabled and Locked state bits of its window, so that its style state
// classes change its look, and completes a click (OnClick) when the left
// button goes up inside it after going down while the mouse was over it.
//
//   move inside          adds Over (Enter)
//   move outside         removes Over, then Down (Leave; nothing when Over is clear)
//   left press with Over removes Over, adds Down (Press); taken
//   left release inside  with Down: removes Down, adds Over (Release), OnClick; taken
//   wheel inside         taken (nothing else happens)
//
// So a press followed by one move out leaves the button Down (Over was clear):
// a release back inside still clicks. A move inside and then out after a
// press cancels it. Moves are never taken: other windows see them too. The
// right and middle buttons and keys are never taken.
//
// Only Disabled stops the handlers: a locked button still clicks; Locked only
// changes its look. Enable and Unlock set Over again at once when the last
// known mouse position is inside; Disable and Lock remove Over and Down.

#include "ui/Component.h"

#include "engine/platform/HandlesKeyboardEvents.h"
#include "engine/platform/HandlesMouseEvents.h"

namespace GUI
{
class CButtonBase : public CComponent,
                    public Engine::IHandlesMouseEvents,
                    public Engine::IHandlesKeyboardEvents
{
public:
    ZK_DECLARE_TYPE3(CButtonBase, CComponent, IHandlesMouseEvents, IHandlesKeyboardEvents)

    explicit CButtonBase(const Base::CCRCString& _Name);
    ~CButtonBase() override;

    // A completed click; empty here.
    virtual void OnClick() {}

    bool IsEnabled() const { return !HasState(WindowState::Disabled); }
    bool IsLocked() const { return HasState(WindowState::Locked); }
    bool IsOver() const { return HasState(WindowState::Over); }
    bool IsDown() const { return HasState(WindowState::Down); }
    void Enable();
    void Disable();
    void Lock();
    void Unlock();
    void SetLocked(bool _bLocked);

    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override;
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override;
    bool OnKeyDown(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/) override
    {
        return false;
    }
    bool OnKeyUp(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/) override
    {
        return false;
    }
    bool OnKeyHeld(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/) override
    {
        return false;
    }
    bool OnChar(Engine::CKeyboard& /*_Keyboard*/, uint8_t /*_uCharacter*/) override { return false; }

    const Maths::CFloat2& GetLastMousePosition() const { return m_LastMousePosition; }

private:
    void Enter();
    void Leave();
    void Press();
    void Release();
    // Clears the bit when set, then sets Over again when the mouse is inside.
    void ClearBlockingState(uint32_t _uBit);
    // Sets the bit when clear, then removes Over and Down.
    void SetBlockingState(uint32_t _uBit);

    Maths::CFloat2 m_LastMousePosition;
};
} // namespace GUI
