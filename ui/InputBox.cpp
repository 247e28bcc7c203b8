#include "ui/InputBox.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiLog.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include "foundation/Assert.h"

namespace GUI
{
namespace
{
bool IsNamed(const CWindow* _pWindow, const char* _pName)
{
    return _pWindow->GetName() == Base::CCRCString(_pName);
}

[[noreturn]] void Fail(CWindow* _pBox, const char* _pCondition, const char* _pMessage)
{
    CComponentFactory::DestroyComponent(_pBox);
    Base::FailCheck(_pCondition, _pMessage);
}
} // namespace

CInputBox::CInputBox(const Base::CCRCString& _Name)
    : CForm(_Name), m_OkSubscriber(this, &CInputBox::OnOk), m_CancelSubscriber(this, &CInputBox::OnCancel)
{
}

CInputBox::~CInputBox()
{
    Unbind(m_pOkButton, m_OkSubscriber);
    Unbind(m_pCancelButton, m_CancelSubscriber);
}

void CInputBox::Bind(CButton*& _pSlot, ButtonSubscriber& _Subscriber, CWindow* _pChild)
{
    CButton* pButton = Base::DynamicCast<CButton>(_pChild, true);
    Unbind(_pSlot, _Subscriber);
    _pSlot = pButton;
    _pSlot->RegisterToEventClick(&_Subscriber);
}

void CInputBox::Unbind(CButton*& _pSlot, ButtonSubscriber& _Subscriber)
{
    if (_pSlot)
        _pSlot->UnregisterFromEventClick(&_Subscriber);
    _pSlot = nullptr;
}

void CInputBox::OnChildAdded(CWindow* _pChild)
{
    CForm::OnChildAdded(_pChild);
    if (IsNamed(_pChild, "Title"))
        m_pTitle = Base::DynamicCast<CText>(_pChild, true);
    else if (IsNamed(_pChild, "Text"))
        m_pText = Base::DynamicCast<CText>(_pChild, true);
    else if (IsNamed(_pChild, "Input"))
        m_pInputText = Base::DynamicCast<CTextBox>(_pChild, true);
    else if (IsNamed(_pChild, "Ok"))
        Bind(m_pOkButton, m_OkSubscriber, _pChild);
    else if (IsNamed(_pChild, "Cancel"))
        Bind(m_pCancelButton, m_CancelSubscriber, _pChild);
}

void CInputBox::OnChildRemoved(CWindow* _pChild)
{
    CForm::OnChildRemoved(_pChild);
    if (!_pChild)
        return;
    if (_pChild == m_pTitle)
        m_pTitle = nullptr;
    else if (_pChild == m_pText)
        m_pText = nullptr;
    else if (_pChild == m_pInputText)
        m_pInputText = nullptr;
    else if (_pChild == m_pOkButton)
        Unbind(m_pOkButton, m_OkSubscriber);
    else if (_pChild == m_pCancelButton)
        Unbind(m_pCancelButton, m_CancelSubscriber);
}

void CInputBox::OnHide()
{
    CForm::OnHide();
    const Base::CString strText = m_pInputText ? m_pInputText->GetText() : Base::CString();
    m_EventClosed.Raise(m_eResult, strText);
    m_EventClosed.UnsubscribeAll();
    if (CGuiModule* pModule = GetModule())
        pModule->DestroyForm(this);
}

void CInputBox::OnOk(CButton* /*_pButton*/)
{
    m_eResult = InputBox::Result::Ok;
    Hide();
}

void CInputBox::OnCancel(CButton* /*_pButton*/)
{
    m_eResult = InputBox::Result::Cancel;
    Hide();
}

CInputBox* ShowInputBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                        const Base::CString& _strText, const Base::CString& _strInputText,
                        const Base::CString& _strOk, const Base::CString& _strCancel,
                        CInputBox::ClosedSubscriber* _pHandler)
{
    CGuiManager* pManager = GetGuiManager();
    const Base::CString strSet = _strSetName.IsEmpty() ? Base::CString("InputBox") : _strSetName;
    CInputBox* pBox = nullptr;
    if (pManager && pManager->GetComponentFactory() && pManager->GetSystemModule())
        pBox = pManager->GetComponentFactory()->CreateComponentAs<CInputBox>(strSet,
                                                                             Base::CCRCString("InputBox"));
    if (!pBox)
    {
        LogGui("ShowInputBox: the instruction set \"" + strSet + "\" is not registered: no box is shown",
               Base::LogLevel::Error);
        return nullptr;
    }
    if (pBox->m_pTitle)
        pBox->m_pTitle->SetText(_strTitle);
    if (pBox->m_pText)
        pBox->m_pText->SetText(_strText);
    if (!pBox->m_pInputText)
        Fail(pBox, "pThis->m_pInputText",
             "InputText texbox is not defined. Please define it in the ZKCCI with 'Input' as name");
    if (!pBox->m_pOkButton)
        Fail(pBox, "pThis->m_pOkButton",
             "InputText Ok button is not defined. Please define it in the ZKCCI with "
             "'Ok' as name");
    pBox->m_pOkButton->SetText(_strOk);
    pBox->m_pInputText->SetText(_strInputText);
    if (!_strCancel.IsEmpty())
    {
        if (!pBox->m_pCancelButton)
            Fail(pBox, "pThis->m_pCancelButton",
                 "InputText Cancel button is not defined. Please define it in the ZKCCI with 'Cancel' as "
                 "name, or "
                 "use another button combination");
        pBox->m_pCancelButton->SetText(_strCancel);
    }
    if (_pHandler)
        pBox->RegisterToEventClosed(_pHandler);
    pManager->GetSystemModule()->AddForm(pBox);
    pBox->Show();
    pBox->m_pInputText->SetFocus();
    return pBox;
}
} // namespace GUI
