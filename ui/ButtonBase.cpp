/*
 * Turns mouse events into changes of the window's state bits and into clicks. The handlers check
 * the conditions, and the small private methods then swap the Over and Down bits, doing nothing
 * when the button is already in the wanted state. The last mouse position links the two halves:
 * moves record it, and Enable and Unlock read it to decide whether Over comes back.
 */
#include "ui/ButtonBase.h"

#include "engine/platform/Mouse.h"

namespace GUI
{
CButtonBase::CButtonBase(const Base::CCRCString& _Name) : CComponent(_Name) {}

CButtonBase::~CButtonBase() = default;

void CButtonBase::Enter()
{
    if (!IsOver())
        AddState(WindowState::Over);
}

void CButtonBase::Leave()
{
    if (!IsOver())
        return;
    RemoveState(WindowState::Over);
    RemoveState(WindowState::Down);
}

void CButtonBase::Press()
{
    if (IsDown())
        return;
    RemoveState(WindowState::Over);
    AddState(WindowState::Down);
}

void CButtonBase::Release()
{
    if (!IsDown())
        return;
    RemoveState(WindowState::Down);
    AddState(WindowState::Over);
}

void CButtonBase::ClearBlockingState(uint32_t _uBit)
{
    if (HasState(_uBit))
        RemoveState(_uBit);
    if (IsInside(m_LastMousePosition) && !IsOver())
        AddState(WindowState::Over);
}

void CButtonBase::SetBlockingState(uint32_t _uBit)
{
    if (!HasState(_uBit))
        AddState(_uBit);
    if (IsOver())
    {
        RemoveState(WindowState::Over);
        RemoveState(WindowState::Down);
    }
}

void CButtonBase::Enable()
{
    ClearBlockingState(WindowState::Disabled);
}

void CButtonBase::Disable()
{
    SetBlockingState(WindowState::Disabled);
}

void CButtonBase::Lock()
{
    SetBlockingState(WindowState::Locked);
}

void CButtonBase::Unlock()
{
    ClearBlockingState(WindowState::Locked);
}

void CButtonBase::SetLocked(bool _bLocked)
{
    if (_bLocked)
        Lock();
    else
        Unlock();
}

bool CButtonBase::OnMouseButtonDown(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type _eButton)
{
    if (!IsEnabled() || _eButton != Engine::MouseButton::LeftButton || !IsOver())
        return false;
    Press();
    return true;
}

bool CButtonBase::OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    // Requiring Down means that a press begun elsewhere and released over this button is not a
    // click.
    if (!IsEnabled() || _eButton != Engine::MouseButton::LeftButton || !IsInside(_Mouse.GetPosition()) ||
        !IsDown())
        return false;
    // The bits are changed before OnClick, so click code already sees the button released and
    // Over.
    Release();
    OnClick();
    return true;
}

bool CButtonBase::OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& /*_Movement*/)
{
    // Stored before the enabled test, so a disabled button keeps following the mouse and Enable
    // can judge from a current position.
    m_LastMousePosition = _Mouse.GetPosition();
    if (!IsEnabled())
        return false;
    if (IsInside(m_LastMousePosition))
        Enter();
    else
        Leave();
    return false;
}

bool CButtonBase::OnMouseWheel(Engine::CMouse& _Mouse, float /*_fDelta*/)
{
    if (!IsEnabled())
        return false;
    return IsInside(_Mouse.GetPosition());
}
} // namespace GUI
