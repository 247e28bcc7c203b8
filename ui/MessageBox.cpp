#include "ui/MessageBox.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiLog.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"
#include "ui/Text.h"

#include "foundation/Assert.h"

namespace GUI
{
namespace
{
bool IsNamed(const CWindow* _pWindow, const char* _pName)
{
    return _pWindow->GetName() == Base::CCRCString(_pName);
}

// Destroys the box, then fails the check.
[[noreturn]] void Fail(CWindow* _pBox, const char* _pCondition, const char* _pMessage)
{
    CComponentFactory::DestroyComponent(_pBox);
    Base::FailCheck(_pCondition, _pMessage);
}
} // namespace

CMessageBox::CMessageBox(const Base::CCRCString& _Name)
    : CForm(_Name), m_OkSubscriber(this, &CMessageBox::OnOk),
      m_CancelSubscriber(this, &CMessageBox::OnCancel), m_YesSubscriber(this, &CMessageBox::OnYes),
      m_NoSubscriber(this, &CMessageBox::OnNo)
{
}

CMessageBox::~CMessageBox()
{
    Unbind(m_pOkButton, m_OkSubscriber);
    Unbind(m_pCancelButton, m_CancelSubscriber);
    Unbind(m_pYesButton, m_YesSubscriber);
    Unbind(m_pNoButton, m_NoSubscriber);
}

void CMessageBox::Bind(CButton*& _pSlot, ButtonSubscriber& _Subscriber, CWindow* _pChild)
{
    CButton* pButton = Base::DynamicCast<CButton>(_pChild, true);
    Unbind(_pSlot, _Subscriber);
    _pSlot = pButton;
    _pSlot->RegisterToEventClick(&_Subscriber);
}

void CMessageBox::Unbind(CButton*& _pSlot, ButtonSubscriber& _Subscriber)
{
    if (_pSlot)
        _pSlot->UnregisterFromEventClick(&_Subscriber);
    _pSlot = nullptr;
}

void CMessageBox::OnChildAdded(CWindow* _pChild)
{
    CForm::OnChildAdded(_pChild);
    if (IsNamed(_pChild, "Title"))
        m_pTitle = Base::DynamicCast<CText>(_pChild, true);
    else if (IsNamed(_pChild, "Text"))
        m_pText = Base::DynamicCast<CText>(_pChild, true);
    else if (IsNamed(_pChild, "Yes"))
        Bind(m_pYesButton, m_YesSubscriber, _pChild);
    else if (IsNamed(_pChild, "No"))
        Bind(m_pNoButton, m_NoSubscriber, _pChild);
    else if (IsNamed(_pChild, "Ok"))
        Bind(m_pOkButton, m_OkSubscriber, _pChild);
    else if (IsNamed(_pChild, "Cancel"))
        Bind(m_pCancelButton, m_CancelSubscriber, _pChild);
}

void CMessageBox::OnChildRemoved(CWindow* _pChild)
{
    CForm::OnChildRemoved(_pChild);
    if (!_pChild)
        return;
    if (_pChild == m_pTitle)
        m_pTitle = nullptr;
    else if (_pChild == m_pText)
        m_pText = nullptr;
    else if (_pChild == m_pYesButton)
        Unbind(m_pYesButton, m_YesSubscriber);
    else if (_pChild == m_pNoButton)
        Unbind(m_pNoButton, m_NoSubscriber);
    else if (_pChild == m_pOkButton)
        Unbind(m_pOkButton, m_OkSubscriber);
    else if (_pChild == m_pCancelButton)
        Unbind(m_pCancelButton, m_CancelSubscriber);
}

void CMessageBox::OnHide()
{
    CForm::OnHide();
    m_EventClosed.Raise(m_eResult);
    m_EventClosed.UnsubscribeAll();
    if (CGuiModule* pModule = GetModule())
        pModule->DestroyForm(this);
}

void CMessageBox::OnOk(CButton* /*_pButton*/)
{
    m_eResult = MessageBox::Result::Ok;
    Hide();
}

void CMessageBox::OnCancel(CButton* /*_pButton*/)
{
    m_eResult = MessageBox::Result::Cancel;
    Hide();
}

void CMessageBox::OnYes(CButton* /*_pButton*/)
{
    m_eResult = MessageBox::Result::Yes;
    Hide();
}

void CMessageBox::OnNo(CButton* /*_pButton*/)
{
    m_eResult = MessageBox::Result::No;
    Hide();
}

void ShowMessageBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                    const Base::CString& _strText, const Base::CString& _strOk, const Base::CString& _strYes,
                    const Base::CString& _strNo, const Base::CString& _strCancel,
                    CMessageBox::ClosedSubscriber* _pHandler)
{
    CGuiManager* pManager = GetGuiManager();
    const Base::CString strSet = _strSetName.IsEmpty() ? Base::CString("MessageBox") : _strSetName;
    CMessageBox* pBox = nullptr;
    if (pManager && pManager->GetComponentFactory() && pManager->GetSystemModule())
        pBox = pManager->GetComponentFactory()->CreateComponentAs<CMessageBox>(
            strSet, Base::CCRCString("MessageBox"));
    if (!pBox)
    {
        LogGui("ShowMessageBox: the instruction set \"" + strSet + "\" is not registered: no box is shown",
               Base::LogLevel::Error);
        return;
    }
    if (pBox->m_pTitle)
        pBox->m_pTitle->SetText(_strTitle);
    if (pBox->m_pText)
        pBox->m_pText->SetText(_strText);
    if (_pHandler)
        pBox->RegisterToEventClosed(_pHandler);

    struct SCaption
    {
        const Base::CString& m_strCaption;
        CButton* m_pButton;
        const char* m_pCondition;
        const char* m_pMessage;
    };
    const SCaption Captions[] = {
        {_strOk, pBox->m_pOkButton, "pThis->m_pOkButton",
         "MessageBox Ok button is not defined. Please define it in the ZKCCI with 'Ok' as name, or use "
         "another "
         "button combination"},
        {_strYes, pBox->m_pYesButton, "pThis->m_pYesButton",
         "MessageBox Yes button is not defined. Please define it in the ZKCCI with 'Yes' as name, or use "
         "another "
         "button combination"},
        {_strCancel, pBox->m_pCancelButton, "pThis->m_pCancelButton",
         "MessageBox Cancel button is not defined. Please define it in the ZKCCI with 'Cancel' as name, or "
         "use "
         "another button combination"},
        {_strNo, pBox->m_pNoButton, "pThis->m_pNoButton", ""},
    };
    for (const SCaption& Caption : Captions)
    {
        if (Caption.m_strCaption.IsEmpty())
        {
            if (Caption.m_pButton)
                Caption.m_pButton->Hide();
            continue;
        }
        if (!Caption.m_pButton)
            Fail(pBox, Caption.m_pCondition, Caption.m_pMessage);
        Caption.m_pButton->SetText(Caption.m_strCaption);
        Caption.m_pButton->Show();
    }
    pManager->GetSystemModule()->AddForm(pBox);
    pBox->Show();
}
} // namespace GUI
