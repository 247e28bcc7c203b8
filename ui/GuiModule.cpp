/*
 * Keeps an ordered list of forms and drives it: drawing and updates walk it front to back, input
 * back to front, so the form drawn on top is asked first. A form's module pointer and its place in
 * m_Forms change together, and a form that leaves passes through Detach, which also cuts its tie
 * to the focus manager. Destroying takes two steps: out of the list at once, then deletion from
 * m_PendingDeletions by Update, Clear or the destructor. Input goes through Offer, with TakeMove
 * in between for moves.
 */
#include "ui/GuiModule.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiDispatchScope.h"
#include "ui/GuiLog.h"

#include <algorithm>

namespace GUI
{
// The subscriber is bound even to a null focus manager; AddForm and Detach test the pointer before
// using it.
CGuiModule::CGuiModule(const Base::CCRCString& _Name, CFocusManager* _pFocusManager)
    : m_FocusSubscriber(_pFocusManager, &CFocusManager::OnFocusChanged), m_pFocusManager(_pFocusManager),
      m_Name(_Name)
{
    Activate();
}

CGuiModule::~CGuiModule()
{
    Deactivate();
    // Clears each form's pointer to this module, since the forms outlive it.
    while (!m_Forms.empty())
    {
        CForm* pForm = m_Forms.front();
        m_Forms.erase(m_Forms.begin());
        Detach(pForm);
    }
    DeletePendingForms();
}

// Leaves m_Forms alone: callers erase the form first, so the list never keeps a form whose module
// pointer is cleared.
void CGuiModule::Detach(CForm* _pForm)
{
    if (m_pFocusManager)
    {
        _pForm->UnregisterFromEventFocusChanged(&m_FocusSubscriber);
        m_pFocusManager->RemoveForm(_pForm);
    }
    if (_pForm->m_pModule == this)
        _pForm->m_pModule = nullptr;
}

void CGuiModule::AddForm(CForm* _pForm)
{
    if (!_pForm || _pForm->m_pModule == this)
        return;
    // The old module must let go before m_pModule changes, because RemoveForm ignores a form that
    // points to another module.
    if (_pForm->m_pModule)
        _pForm->m_pModule->RemoveForm(_pForm);
    // A form queued for deletion here and added again lives on.
    auto itPending = std::find(m_PendingDeletions.begin(), m_PendingDeletions.end(), _pForm);
    if (itPending != m_PendingDeletions.end())
        m_PendingDeletions.erase(itPending);
    m_Forms.push_back(_pForm);
    _pForm->m_pModule = this;
    if (m_pFocusManager)
        _pForm->RegisterToEventFocusChanged(&m_FocusSubscriber);
}

void CGuiModule::RemoveForm(CForm* _pForm)
{
    if (!_pForm || (_pForm->m_pModule && _pForm->m_pModule != this))
        return;
    auto it = std::find(m_Forms.begin(), m_Forms.end(), _pForm);
    if (it != m_Forms.end())
        m_Forms.erase(it);
    Detach(_pForm);
}

void CGuiModule::DestroyForm(CForm* _pForm)
{
    if (!_pForm)
        return;
    if (_pForm->m_pModule && _pForm->m_pModule != this)
    {
        LogGui("DestroyForm: the form belongs to another module; it is left alone", Base::LogLevel::Warning);
        return;
    }
    // Off the list first, so the form is no longer updated, drawn or offered input while it waits.
    // The search below keeps it in the queue once; a second entry would delete it twice.
    RemoveForm(_pForm);
    if (std::find(m_PendingDeletions.begin(), m_PendingDeletions.end(), _pForm) == m_PendingDeletions.end())
        m_PendingDeletions.push_back(_pForm);
}

void CGuiModule::DeletePendingForms()
{
    // Swapped out before the walk: a form queued while another is being deleted lands in the
    // emptied member and waits for the next call, instead of changing the vector being walked.
    std::vector<CForm*> Forms;
    Forms.swap(m_PendingDeletions);
    for (CForm* pForm : Forms)
        CComponentFactory::DestroyComponent(pForm);
}

void CGuiModule::Clear(bool _bDelete)
{
    // Takes the front form until none is left rather than iterating, so the loop holds no iterator
    // that a deletion changing the list could invalidate.
    while (!m_Forms.empty())
    {
        CForm* pForm = m_Forms.front();
        m_Forms.erase(m_Forms.begin());
        Detach(pForm);
        if (_bDelete)
            CComponentFactory::DestroyComponent(pForm);
    }
    DeletePendingForms();
}

CForm* CGuiModule::GetForm(const Base::CCRCString& _Name) const
{
    for (CForm* pForm : m_Forms)
    {
        if (pForm->GetName() == _Name)
            return pForm;
    }
    return nullptr;
}

void CGuiModule::SetStyle(const Engine::CTypedResourceHandle<CStyle>& _Style)
{
    // Walks a copy, so a form added or removed during restyling does not disturb the loop.
    const std::vector<CForm*> Forms = m_Forms;
    for (CForm* pForm : Forms)
        pForm->SetStyle(_Style);
}

// With forms A, B and C, if B leaves during its own update, C moves to index 1 while i goes on to
// 2, so C is updated in the next frame. When the actor's update returns false, neither the forms
// nor the deletion queue are touched.
bool CGuiModule::Update(float _fDt)
{
    CGuiDispatchScope Scope;
    if (!CActor::Update(_fDt))
        return false;
    // The length is read at every step: a form removed meanwhile shifts the
    // following ones down, and the one taking its place waits a frame.
    for (size_t i = 0; i < m_Forms.size(); ++i)
        m_Forms[i]->Update(_fDt);
    DeletePendingForms();
    return true;
}

void CGuiModule::Render(Engine::CRenderer& _Renderer)
{
    if (!m_bVisible)
        return;
    for (CForm* pForm : m_Forms)
        pForm->Render(_Renderer);
}

// Returns true at the first form that takes the input; the forms below it are not asked. The walk
// uses a copy, so handlers may add or remove forms: one added meanwhile is not asked about this
// input.
template <class F> bool CGuiModule::Offer(F&& _Offer)
{
    if (!m_bInput || !m_bVisible)
        return false;
    CGuiDispatchScope Scope;
    const std::vector<CForm*> Forms = m_Forms;
    for (auto it = Forms.rbegin(); it != Forms.rend(); ++it)
    {
        CForm* pForm = *it;
        // Skips the forms that left the module while the walk went on (they
        // are still alive: deletions wait for the end of the scope).
        if (pForm->m_pModule != this || !pForm->IsVisible())
            continue;
        if (_Offer(*pForm))
            return true;
    }
    return false;
}

bool CGuiModule::OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return Offer([&](CForm& _Form) { return _Form.OnKeyDown(_Keyboard, _eKey); });
}

bool CGuiModule::OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return Offer([&](CForm& _Form) { return _Form.OnKeyUp(_Keyboard, _eKey); });
}

bool CGuiModule::OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey)
{
    return Offer([&](CForm& _Form) { return _Form.OnKeyHeld(_Keyboard, _eKey); });
}

bool CGuiModule::OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter)
{
    return Offer([&](CForm& _Form) { return _Form.OnChar(_Keyboard, _uCharacter); });
}

bool CGuiModule::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    return Offer([&](CForm& _Form) { return _Form.OnMouseButtonDown(_Mouse, _eButton); });
}

bool CGuiModule::OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    return Offer([&](CForm& _Form) { return _Form.OnMouseButtonUp(_Mouse, _eButton); });
}

bool CGuiModule::OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement)
{
    bool bCovering = false;
    return TakeMove(_Mouse, _Movement, bCovering);
}

// The callback always answers false, so that Offer goes on to the forms below the taker. With A, B
// and C from bottom to top, if C declines and B takes the move while focused, A forgets the
// pointer; if B has no focus, A is left as it was. Either way A is not offered the move.
bool CGuiModule::TakeMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement, bool& _bCovering)
{
    bool bTaken = false;
    _bCovering = false;
    Offer(
        [&](CForm& _Form)
        {
            if (!bTaken)
            {
                bTaken = _Form.OnMouseMove(_Mouse, _Movement);
                // Focus is read after the handler has run, so a form that gains focus by taking
                // the move counts as covering.
                _bCovering = bTaken && _Form.HasFocus();
            }
            else if (_bCovering)
            {
                _Form.ForgetPointer();
            }
            return false;
        });
    return bTaken;
}

// Does not look at m_bInput: forms of a visible module with input off forget the pointer too.
void CGuiModule::ForgetPointer()
{
    if (!m_bVisible)
        return;
    for (CForm* pForm : m_Forms)
        if (pForm->IsVisible())
            pForm->ForgetPointer();
}

bool CGuiModule::OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta)
{
    return Offer([&](CForm& _Form) { return _Form.OnMouseWheel(_Mouse, _fDelta); });
}
} // namespace GUI
