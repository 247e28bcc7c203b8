/*
 * Follows the focus by reacting to the forms' own flag changes. RequestFocus and ReleaseFocus
 * raise an event that comes back into OnFocusChanged while the outer call is still running. For
 * that reason m_pFocusedForm is updated before another form is touched, which keeps the nested
 * call from passing the focus on again.
 */
#include "ui/FocusManager.h"

#include "ui/Form.h"

#include <algorithm>

namespace GUI
{
void CFocusManager::Erase(CForm* _pForm)
{
    auto it = std::find(m_Stack.begin(), m_Stack.end(), _pForm);
    if (it != m_Stack.end())
        m_Stack.erase(it);
}

void CFocusManager::MoveToTop(CForm* _pForm)
{
    Erase(_pForm);
    m_Stack.push_back(_pForm);
}

void CFocusManager::OnFocusChanged(CForm* _pForm)
{
    if (!_pForm)
        return;
    if (_pForm->HasFocus())
    {
        if (_pForm == m_pFocusedForm)
            return;
        if (CForm* pPrevious = m_pFocusedForm)
        {
            // Its own event comes back here: it is no longer the focused form.
            m_pFocusedForm = nullptr;
            pPrevious->ReleaseFocus();
        }
        m_pFocusedForm = _pForm;
        MoveToTop(_pForm);
        return;
    }
    if (_pForm == m_pFocusedForm)
        FocusNext();
    if (!_pForm->IsVisible())
        Erase(_pForm);
}

void CFocusManager::FocusNext()
{
    if (m_Stack.size() < 2)
    {
        m_pFocusedForm = nullptr;
        return;
    }
    // With the stack A, B, C and C on top, B is chosen and moved up, giving A, C, B.
    CForm* pNext = m_Stack[m_Stack.size() - 2];
    m_pFocusedForm = pNext;
    pNext->RequestFocus();
    MoveToTop(pNext);
}

void CFocusManager::RemoveForm(CForm* _pForm)
{
    // FocusNext counts from the top, where the focused form sits, so it must run before the form
    // is erased.
    if (_pForm == m_pFocusedForm)
        FocusNext();
    Erase(_pForm);
}
} // namespace GUI
