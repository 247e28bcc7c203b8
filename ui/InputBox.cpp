#include "ui/InputBox.h"

#include "ui/Text.h"
#include "ui/TextBox.h"

namespace GUI
{
CInputBox::CInputBox(const Base::CCRCString& _Name)
    : CDialogForm(_Name, {{"Ok", InputBox::Result::Ok}, {"Cancel", InputBox::Result::Cancel}},
                  InputBox::Result::Cancel),
      m_RefusedSubscriber(this, &CInputBox::OnCharacterRefused)
{
}

CInputBox::~CInputBox()
{
    if (m_pInputText)
        m_pInputText->UnregisterFromEventCharacterRefused(&m_RefusedSubscriber);
}

void CInputBox::OnChildAdded(CWindow* _pChild)
{
    CDialogForm::OnChildAdded(_pChild);
    if (IsNamed(_pChild, "Input"))
    {
        if (m_pInputText)
            m_pInputText->UnregisterFromEventCharacterRefused(&m_RefusedSubscriber);
        m_pInputText = Base::DynamicCast<CTextBox>(_pChild, true);
        m_pInputText->RegisterToEventCharacterRefused(&m_RefusedSubscriber);
    }
}

void CInputBox::OnChildRemoved(CWindow* _pChild)
{
    CDialogForm::OnChildRemoved(_pChild);
    if (_pChild && _pChild == m_pInputText)
    {
        m_pInputText->UnregisterFromEventCharacterRefused(&m_RefusedSubscriber);
        m_pInputText = nullptr;
    }
}

bool CInputBox::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    const bool bTaken = CDialogForm::OnMouseButtonDown(_Mouse, _eButton);
    if (m_pInputText && IsVisible() && !m_pInputText->HasFocus())
        m_pInputText->SetFocus();
    return bTaken;
}

void CInputBox::TellRefusal()
{
    CText* pText = GetTextWindow();
    if (m_strRefusedText.IsEmpty() || !pText)
        return;
    pText->SetText(m_strRefusedText);
    RequestFit();
}

void CInputBox::OnCharacterRefused(CTextBox* /*_pTextBox*/)
{
    TellRefusal();
}

bool CInputBox::TakesAnswer(int32_t _iResult)
{
    if (_iResult != InputBox::Result::Ok || m_strRefusedText.IsEmpty() || !m_pInputText ||
        !m_pInputText->HasRefusedCharacter())
        return true;
    m_pInputText->SetText(Base::CString());
    TellRefusal();
    return false;
}

void CInputBox::RaiseClosed()
{
    const Base::CString strText = m_pInputText ? m_pInputText->GetText() : Base::CString();
    m_EventClosed.Raise(GetResult(), strText);
    m_EventClosed.UnsubscribeAll();
}

CInputBox* ShowInputBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                        const Base::CString& _strText, const Base::CString& _strInputText,
                        const Base::CString& _strOk, const Base::CString& _strCancel,
                        CInputBox::ClosedSubscriber* _pHandler)
{
    CInputBox* pBox = CInputBox::Create<CInputBox>(_strSetName, "InputBox", "ShowInputBox");
    if (!pBox)
        return nullptr;
    pBox->SetTexts(_strTitle, _strText);
    if (!pBox->m_pInputText)
        pBox->Fail("pThis->m_pInputText",
                   "InputText texbox is not defined. Please define it in the ZKCCI with 'Input' as name");
    if (!pBox->GetOkButton())
        pBox->Fail("pThis->m_pOkButton",
                   "InputText Ok button is not defined. Please define it in the ZKCCI with "
                   "'Ok' as name");
    pBox->GetOkButton()->SetText(_strOk);
    pBox->m_pInputText->SetText(_strInputText);
    if (!_strCancel.IsEmpty())
    {
        if (!pBox->GetCancelButton())
            pBox->Fail(
                "pThis->m_pCancelButton",
                "InputText Cancel button is not defined. Please define it in the ZKCCI with 'Cancel' as "
                "name, or "
                "use another button combination");
        pBox->GetCancelButton()->SetText(_strCancel);
    }
    if (_pHandler)
        pBox->RegisterToEventClosed(_pHandler);
    pBox->Present();
    pBox->m_pInputText->SetFocus();
    return pBox;
}
} // namespace GUI
