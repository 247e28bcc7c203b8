/*
 * Gives a tree of components its focus, its input events and its Return and Escape buttons. The
 * focus is a flag on the form, and changing it raises FocusChanged, to which the focus manager
 * answers within the same call. The input methods let CFrame offer the input to the children
 * before the form's own hook and event get it. The two buttons are kept as names and looked up in
 * the tree whenever they are needed, so no button pointer is held between calls.
 */
#include "ui/Form.h"

#include "ui/Button.h"
#include "ui/GuiModule.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"

#include <functional>

namespace GUI
{
CForm::CForm(const Base::CCRCString& _Name) : CFrame(_Name)
{
    Hide();
}

CForm::~CForm()
{
    // The derived parts are already destroyed here, so virtual calls made by RemoveForm on this
    // form reach the versions of CForm or its bases.
    if (m_pModule)
        m_pModule->RemoveForm(this);
}

void CForm::OnShow()
{
    RequestFocus();
    MarkReturnButton(true);
}

void CForm::OnHide()
{
    ReleaseFocus();
}

// Climbs from the button to just below the form, so a visible button on a hidden panel is refused,
// while the form's own visibility is not tested. Null is refused too, which lets PressKeyButton
// pass on whatever its lookup returned.
bool CForm::CanPress(const CButton* _pButton) const
{
    if (!_pButton || !_pButton->IsEnabled())
        return false;
    for (const CWindow* pWindow = _pButton; pWindow && pWindow != this; pWindow = pWindow->GetParent())
    {
        if (!pWindow->IsVisible())
            return false;
    }
    return true;
}

namespace
{
// Searches depth first, testing a child before its descendants, and skips a hidden child with its
// whole subtree. A match that cannot be pressed does not end the search: a disabled "Back"
// followed by an enabled "Cancel" gives "Cancel". The test comes in as a function because CanPress
// is a protected member that this free function cannot call.
CButton* FindEscapeButton(const CWindow& _Window, const std::function<bool(const CButton*)>& _CanPress)
{
    static const Base::CCRCString Back("Back");
    static const Base::CCRCString Cancel("Cancel");
    for (CWindow* pChild = _Window.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (!pChild->IsVisible())
            continue;
        auto* pButton = Base::DynamicCast<CButton>(pChild, false);
        if (pButton && (pChild->GetName() == Back || pChild->GetName() == Cancel) && _CanPress(pButton))
            return pButton;
        if (CButton* pFound = FindEscapeButton(*pChild, _CanPress))
            return pFound;
    }
    return nullptr;
}

// Unlike FindEscapeButton, this ignores visibility and the enabled state. The first button of the
// name wins even if it is hidden, and PressKeyButton then refuses it rather than trying a later
// one. A window of the name that is not a button is passed over, but its children are still
// searched.
CButton* FindButton(const CWindow& _Window, const Base::CCRCString& _Name)
{
    for (CWindow* pChild = _Window.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (pChild->GetName() == _Name)
        {
            if (auto* pButton = Base::DynamicCast<CButton>(pChild, false))
                return pButton;
        }
        if (CButton* pFound = FindButton(*pChild, _Name))
            return pFound;
    }
    return nullptr;
}
} // namespace

CButton* CForm::GetReturnButton() const
{
    return m_ReturnButtonName == Base::CCRCString::Null() ? nullptr : FindButton(*this, m_ReturnButtonName);
}

void CForm::SetReturnButton(const Base::CString& _strName)
{
    const Base::CCRCString Name(_strName);
    if (Name == m_ReturnButtonName)
        return;
    // The old mark must go before the name changes, because MarkReturnButton finds its button
    // through the current name.
    MarkReturnButton(false);
    m_ReturnButtonName = Name;
    // A hidden form is left unmarked here, as OnShow marks the button later.
    if (IsVisible())
        MarkReturnButton(true);
}

void CForm::MarkReturnButton(bool _bMarked) const
{
    // The getter is virtual, so a derived form that picks its Return button by a rule of its own
    // gets that one marked.
    CButton* pButton = GetReturnButton();
    if (!pButton)
        return;
    if (_bMarked)
        pButton->AddState(WindowState::Selected);
    else
        pButton->RemoveState(WindowState::Selected);
}

CButton* CForm::GetEscapeButton() const
{
    // A given name replaces the search for "Back" and "Cancel" entirely: if no button bears it,
    // the result is null.
    if (m_EscapeButtonName != Base::CCRCString::Null())
        return FindButton(*this, m_EscapeButtonName);
    return FindEscapeButton(*this, [this](const CButton* _pButton) { return CanPress(_pButton); });
}

bool CForm::PressKeyButton(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    CButton* pButton = nullptr;
    // Return with either Alt held finds no button, so the key goes on to the KeyDown event.
    if (_eKey == Engine::KeyScanCode::Return && !_Keyboard.IsKeyDown(Engine::KeyScanCode::LeftAlt) &&
        !_Keyboard.IsKeyDown(Engine::KeyScanCode::RightAlt))
        pButton = GetReturnButton();
    else if (_eKey == Engine::KeyScanCode::Escape)
        pButton = GetEscapeButton();
    if (!CanPress(pButton))
        return false;
    pButton->OnClick();
    return true;
}

void CForm::RequestFocus()
{
    if (m_bFocus)
        return;
    // Set before the event is raised, because the focus manager reads HasFocus to tell a gain from
    // a loss. A nested RequestFocus also returns at once.
    m_bFocus = true;
    m_EventFocusChanged.Raise(this);
}

void CForm::ReleaseFocus()
{
    if (!m_bFocus)
        return;
    m_bFocus = false;
    m_EventFocusChanged.Raise(this);
}

bool CForm::OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    if (!m_bFocus)
        return false;
    if (CFrame::OnKeyDown(_Keyboard, _eKey))
        return true;
    HandleKeyDown(_Keyboard, _eKey);
    if (PressKeyButton(_Keyboard, _eKey))
        return true;
    // Read before raising, since a handler may unsubscribe itself while it runs and the key still
    // counts as taken.
    const bool bListened = m_EventKeyDown.HasSubscribers();
    m_EventKeyDown.Raise(_Keyboard, _eKey);
    return bListened;
}

bool CForm::OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    if (!m_bFocus)
        return false;
    if (CFrame::OnKeyUp(_Keyboard, _eKey))
        return true;
    HandleKeyUp(_Keyboard, _eKey);
    const bool bListened = m_EventKeyUp.HasSubscribers();
    m_EventKeyUp.Raise(_Keyboard, _eKey);
    return bListened;
}

bool CForm::OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    if (!m_bFocus)
        return false;
    if (CFrame::OnKeyHeld(_Keyboard, _eKey))
        return true;
    HandleKeyHeld(_Keyboard, _eKey);
    const bool bListened = m_EventKeyHeld.HasSubscribers();
    m_EventKeyHeld.Raise(_Keyboard, _eKey);
    return bListened;
}

bool CForm::OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter)
{
    if (!m_bFocus)
        return false;
    if (CFrame::OnChar(_Keyboard, _uCharacter))
        return true;
    HandleChar(_Keyboard, _uCharacter);
    return false;
}

bool CForm::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    if (!IsInside(_Mouse.GetPosition()))
        return false;
    // OnMouseButtonUp is gated on the focus, so without this the release that follows the press
    // could be ignored.
    RequestFocus();
    if (CFrame::OnMouseButtonDown(_Mouse, _eButton))
        return true;
    HandleMouseButtonDown(_Mouse, _eButton);
    m_EventMouseButtonDown.Raise(_Mouse, _eButton);
    return true;
}

bool CForm::OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    // The gate is the focus and not the position, so a release outside the form, after a drag out
    // of it, still reaches the children, the hook and the event.
    if (!m_bFocus)
        return false;
    if (CFrame::OnMouseButtonUp(_Mouse, _eButton))
        return true;
    HandleMouseButtonUp(_Mouse, _eButton);
    m_EventMouseButtonUp.Raise(_Mouse, _eButton);
    return IsInside(_Mouse.GetPosition());
}

bool CForm::OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement)
{
    // Offered before the inside test, so the children also get moves that lie outside the form.
    if (CFrame::OnMouseMove(_Mouse, _Movement))
        return true;
    if (!IsInside(_Mouse.GetPosition()))
        return false;
    HandleMouseMove(_Mouse, _Movement);
    m_EventMouseMove.Raise(_Mouse, _Movement);
    return true;
}

bool CForm::OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta)
{
    // The position is not tested: the focused form takes the wheel wherever the mouse is.
    if (!m_bFocus)
        return false;
    if (CFrame::OnMouseWheel(_Mouse, _fDelta))
        return true;
    HandleMouseWheel(_Mouse, _fDelta);
    m_EventMouseWheel.Raise(_Mouse, _fDelta);
    return true;
}
} // namespace GUI
