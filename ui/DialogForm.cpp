#include "ui/DialogForm.h"

#include "ui/GuiLog.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Text.h"

#include "foundation/Assert.h"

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
        Unbind(Slot);
        Slot.m_pButton = pButton;
        pButton->RegisterToEventClick(&m_AnswerSubscriber);
        return;
    }
}

void CDialogForm::OnChildRemoved(CWindow* _pChild)
{
    CForm::OnChildRemoved(_pChild);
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

CButton* CDialogForm::GetAnswerButton(int32_t _iResult) const
{
    for (const SAnswerSlot& Slot : m_Answers)
    {
        if (Slot.m_Answer.m_iResult == _iResult)
            return Slot.m_pButton;
    }
    return nullptr;
}

void CDialogForm::OnHide()
{
    CForm::OnHide();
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
            m_iResult = Slot.m_Answer.m_iResult;
            Hide();
            return;
        }
    }
}

CComponentFactory* CDialogForm::GetDialogFactory()
{
    CGuiManager* pManager = GetGuiManager();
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
}

void CDialogForm::Fail(const char* _pCondition, const char* _pMessage)
{
    CComponentFactory::DestroyComponent(this);
    Base::FailCheck(_pCondition, _pMessage);
}

void CDialogForm::Present()
{
    GetGuiManager()->GetSystemModule()->AddForm(this);
    Show();
}
} // namespace GUI
