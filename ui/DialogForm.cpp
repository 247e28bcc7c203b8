/*
 * Binds a dialog's texts and answer buttons as children arrive, and carries one result from the
 * clicked button to the Closed event. A box is created, given its texts and then presented; a
 * click stores the result and hides the box, and hiding reports it and asks the module to destroy
 * the form. Text fitting waits on a pending flag that is tried at presentation and again at each
 * update until the fonts are ready.
 */
#include "ui/DialogForm.h"

#include "ui/GuiLog.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Text.h"

#include "foundation/Assert.h"

#include <algorithm>
#include <vector>

namespace GUI
{
CDialogForm::CDialogForm(const Base::CCRCString& _Name, std::initializer_list<SAnswer> _Answers,
                         int32_t _iResult)
    : CForm(_Name), m_AnswerSubscriber(this, &CDialogForm::OnAnswer), m_iResult(_iResult)
{
    m_Answers.reserve(_Answers.size());
    for (const SAnswer& Answer : _Answers)
        m_Answers.push_back(SAnswerSlot{Answer});
}

CDialogForm::~CDialogForm()
{
    // The buttons were given the address of a member of this object, so they must let go of it
    // before it is destroyed.
    for (SAnswerSlot& Slot : m_Answers)
        Unbind(Slot);
}

bool CDialogForm::IsNamed(const CWindow* _pWindow, const char* _pName)
{
    return _pWindow->GetName() == Base::CCRCString(_pName);
}

void CDialogForm::Unbind(SAnswerSlot& _Slot)
{
    if (_Slot.m_pButton)
        _Slot.m_pButton->UnregisterFromEventClick(&m_AnswerSubscriber);
    _Slot.m_pButton = nullptr;
}

void CDialogForm::OnChildAdded(CWindow* _pChild)
{
    CForm::OnChildAdded(_pChild);
    if (IsNamed(_pChild, "Title"))
    {
        m_pTitle = Base::DynamicCast<CText>(_pChild, true);
        return;
    }
    if (IsNamed(_pChild, "Text"))
    {
        m_pText = Base::DynamicCast<CText>(_pChild, true);
        return;
    }
    for (SAnswerSlot& Slot : m_Answers)
    {
        if (!IsNamed(_pChild, Slot.m_Answer.m_pName))
            continue;
        CButton* pButton = Base::DynamicCast<CButton>(_pChild, true);
        // The cast above comes first, so a child of the wrong class fails the check while the
        // earlier binding is still intact. The earlier button is then unsubscribed, so its clicks
        // no longer answer for this slot.
        Unbind(Slot);
        Slot.m_pButton = pButton;
        pButton->RegisterToEventClick(&m_AnswerSubscriber);
        return;
    }
}

void CDialogForm::OnChildRemoved(CWindow* _pChild)
{
    CForm::OnChildRemoved(_pChild);
    // A null child would otherwise match a title, text or slot that is unbound.
    if (!_pChild)
        return;
    if (_pChild == m_pTitle)
    {
        m_pTitle = nullptr;
        return;
    }
    if (_pChild == m_pText)
    {
        m_pText = nullptr;
        return;
    }
    for (SAnswerSlot& Slot : m_Answers)
    {
        if (_pChild == Slot.m_pButton)
        {
            Unbind(Slot);
            return;
        }
    }
}

// Null means either that no answer gives this result or that its button is not bound. If two
// answers share a result, the first listed wins.
CButton* CDialogForm::GetAnswerButton(int32_t _iResult) const
{
    for (const SAnswerSlot& Slot : m_Answers)
    {
        if (Slot.m_Answer.m_iResult == _iResult)
            return Slot.m_pButton;
    }
    return nullptr;
}

void CDialogForm::OnShow()
{
    CForm::OnShow();
    const CButton* pDefault = GetReturnButton();
    for (const SAnswerSlot& Slot : m_Answers)
    {
        if (!Slot.m_pButton)
            continue;
        if (Slot.m_pButton == pDefault)
            Slot.m_pButton->AddState(WindowState::Selected);
        else
            Slot.m_pButton->RemoveState(WindowState::Selected);
    }
}

void CDialogForm::OnHide()
{
    CForm::OnHide();
    // Closed is raised before destruction is requested, while the form and its result are still
    // there to report.
    RaiseClosed();
    if (CGuiModule* pModule = GetModule())
        pModule->DestroyForm(this);
}

void CDialogForm::OnAnswer(CButton* _pButton)
{
    for (const SAnswerSlot& Slot : m_Answers)
    {
        if (Slot.m_pButton == _pButton)
        {
            if (!TakesAnswer(Slot.m_Answer.m_iResult))
                return;
            // Stored before Hide, because hiding is what reports it. A refused answer returns
            // above and leaves the previous result in place.
            m_iResult = Slot.m_Answer.m_iResult;
            Hide();
            return;
        }
    }
}

CComponentFactory* CDialogForm::GetDialogFactory()
{
    CGuiManager* pManager = GetGuiManager();
    // Present uses the system module without checking it, so no box is built when there is none.
    if (!pManager || !pManager->GetSystemModule())
        return nullptr;
    return pManager->GetComponentFactory();
}

void CDialogForm::LogNotRegistered(const char* _pCaller, const Base::CString& _strSet)
{
    LogGui(Base::CString(_pCaller) + ": the instruction set \"" + _strSet +
               "\" is not registered: no box is shown",
           Base::LogLevel::Error);
}

void CDialogForm::SetTexts(const Base::CString& _strTitle, const Base::CString& _strText)
{
    if (m_pTitle)
        m_pTitle->SetText(_strTitle);
    if (m_pText)
        m_pText->SetText(_strText);
    RequestFit();
}

void CDialogForm::Update(float _fDt)
{
    CForm::Update(_fDt);
    FitTextsIfDue();
}

void CDialogForm::FitTextsIfDue()
{
    if (!m_bFitPending)
        return;
    // Two separate statements, so the text is still fitted when the title's font is not ready. The
    // flag clears only once both succeed.
    const bool bTitleFitted = !m_pTitle || FitText(*m_pTitle);
    const bool bTextFitted = !m_pText || FitText(*m_pText);
    m_bFitPending = !(bTitleFitted && bTextFitted);
}

bool CDialogForm::FitText(CText& _Text)
{
    if (!_Text.IsFontReady())
        return false;
    _Text.BreakLongWords();
    const float fLacking = _Text.GetHeightForWholeText() - _Text.GetAbsoluteHeight();
    // Written as a negation so that a NaN height also ends here instead of moving windows.
    if (!(fLacking > 0.0f))
        return true;
    const Maths::CRect Old = _Text.GetRect();
    const float fFormHeight = GetAbsoluteHeight();
    // The windows of the box, the shade that covers the whole form aside.
    std::vector<CWindow*> Moved;
    for (CWindow* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        // Both dimensions must cover the form: a strip of full width but less height still moves
        // with the box.
        if (pChild->GetAbsoluteHeight() >= fFormHeight && pChild->GetAbsoluteWidth() >= GetAbsoluteWidth())
            continue;
        Moved.push_back(pChild);
        if (pChild == &_Text)
            continue;
        const Maths::CRect Rect = pChild->GetRect();
        // Compared with the text's rectangle from before it grows, with half a unit of tolerance.
        // For a text from y 100 to 140 that lacks 20, a button at 150 goes to 170 and a panel from
        // 80 to 200 now ends at 220; the whole box then moves up by 10.
        if (Rect.m_Min.y >= Old.m_Max.y - 0.5f)
            pChild->SetAbsoluteY(pChild->GetAbsoluteY() + fLacking);
        else if (Rect.m_Min.x <= Old.m_Min.x && Rect.m_Max.x >= Old.m_Max.x && Rect.m_Min.y <= Old.m_Min.y &&
                 Rect.m_Max.y >= Old.m_Max.y)
            pChild->SetAbsoluteHeight(pChild->GetAbsoluteHeight() + fLacking);
    }
    _Text.SetAbsoluteHeight(_Text.GetAbsoluteHeight() + fLacking);
    // Centred again, by half the growth, but never above the screen's top.
    float fTop = GetRect().m_Max.y;
    for (const CWindow* pWindow : Moved)
        fTop = std::min(fTop, pWindow->GetRect().m_Min.y);
    // Limited by the space above the topmost window: with a lack of 20 and a top at 4 the box
    // rises 4, not 10. A top already above the screen gives 0, so the box is never pushed down.
    const float fUp = std::min(fLacking * 0.5f, std::max(fTop, 0.0f));
    for (CWindow* pWindow : Moved)
        pWindow->SetAbsoluteY(pWindow->GetAbsoluteY() - fUp);
    return true;
}

void CDialogForm::Fail(const char* _pCondition, const char* _pMessage)
{
    // The box is gone after this call, so the next one uses only the arguments, which must not
    // point into the box.
    CComponentFactory::DestroyComponent(this);
    Base::FailCheck(_pCondition, _pMessage);
}

void CDialogForm::Present()
{
    // Added first, so that the form has a module to destroy it when it hides. Fitting comes before
    // Show, so with fonts ready the box first appears at its final size.
    GetGuiManager()->GetSystemModule()->AddForm(this);
    FitTextsIfDue();
    Show();
}
} // namespace GUI
