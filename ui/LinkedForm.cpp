/*
 * Drives a chain of forms by two exclusive triggers, the time counted in Update and the button
 * release in HandleMouseButtonUp; m_fDelay decides which one is live, and both end in GoToNext.
 */
#include "ui/LinkedForm.h"

namespace GUI
{
CLinkedForm::CLinkedForm(const Base::CCRCString& _Name) : CForm(_Name) {}

CLinkedForm::~CLinkedForm() = default;

void CLinkedForm::Update(float _fDt)
{
    CForm::Update(_fDt);
    if (!IsVisible())
        return;
    // With a delay of 2.0 and steps of 0.5 the fourth visible update moves on; hidden updates add
    // nothing.
    m_fElapsed += _fDt;
    if (m_fDelay != NoDelay && m_fDelay <= m_fElapsed)
        GoToNext();
}

void CLinkedForm::OnShow()
{
    CForm::OnShow();
    m_fElapsed = 0.0f;
}

bool CLinkedForm::HandleMouseButtonUp(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type _eButton)
{
    if (m_fDelay != NoDelay || m_uButton == 0 || uint32_t(_eButton) != m_uButton)
        return false;
    GoToNext();
    return true;
}

void CLinkedForm::SetNext(CLinkedForm* _pNext, float _fDelay)
{
    m_pNext = _pNext;
    m_fDelay = _fDelay;
}

void CLinkedForm::SetNext(CLinkedForm* _pNext, Engine::MouseButton::Type _eButton)
{
    m_pNext = _pNext;
    m_uButton = uint32_t(_eButton);
    m_fDelay = NoDelay;
}

bool CLinkedForm::GoToNext()
{
    if (m_pNext)
        m_pNext->Show();
    Hide();
    return m_pNext != nullptr;
}
} // namespace GUI
