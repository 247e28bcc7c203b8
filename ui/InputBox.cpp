/*
 * Runs a dialog with one text field and borrows the dialog's message line to explain rejected
 * input. The child named "Input" becomes the field, and its events lead to Tell, which swaps the
 * message; Update puts the message back once the cause has gone. An Ok answer is held back by
 * TakesAnswer while the field has a refused character, and RaiseClosed hands the result and the
 * typed text to the listeners. ShowInputBox builds the box, fills it, then presents it.
 */
#include "ui/InputBox.h"

#include "ui/Text.h"
#include "ui/TextBox.h"

namespace GUI
{
CInputBox::CInputBox(const Base::CCRCString& _Name)
    : CDialogForm(_Name, {{"Ok", InputBox::Result::Ok}, {"Cancel", InputBox::Result::Cancel}},
                  InputBox::Result::Cancel),
      m_RefusedSubscriber(this, &CInputBox::OnCharacterRefused), m_FullSubscriber(this, &CInputBox::OnTextFull)
{
}

// The two subscribers are members of the box, so the field must drop them before they go.
CInputBox::~CInputBox()
{
    if (m_pInputText)
        Unsubscribe(*m_pInputText);
}

void CInputBox::Subscribe(CTextBox& _TextBox)
{
    _TextBox.RegisterToEventCharacterRefused(&m_RefusedSubscriber);
    _TextBox.RegisterToEventTextFull(&m_FullSubscriber);
}

void CInputBox::Unsubscribe(CTextBox& _TextBox)
{
    _TextBox.UnregisterFromEventCharacterRefused(&m_RefusedSubscriber);
    _TextBox.UnregisterFromEventTextFull(&m_FullSubscriber);
}

void CInputBox::OnChildAdded(CWindow* _pChild)
{
    CDialogForm::OnChildAdded(_pChild);
    if (IsNamed(_pChild, "Input"))
    {
        // A second child named "Input" replaces the first, which must stop reporting to this box.
        if (m_pInputText)
            Unsubscribe(*m_pInputText);
        m_pInputText = Base::DynamicCast<CTextBox>(_pChild, true);
        Subscribe(*m_pInputText);
    }
}

void CInputBox::OnChildRemoved(CWindow* _pChild)
{
    CDialogForm::OnChildRemoved(_pChild);
    if (_pChild && _pChild == m_pInputText)
    {
        Unsubscribe(*m_pInputText);
        m_pInputText = nullptr;
    }
}

bool CInputBox::OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    const bool bTaken = CDialogForm::OnMouseButtonDown(_Mouse, _eButton);
    // A click on the box may move the focus to a button or the background; it goes back to the
    // field so that typing continues. The visibility test leaves the focus alone when the click
    // has hidden the box.
    if (m_pInputText && IsVisible() && !m_pInputText->HasFocus())
        m_pInputText->SetFocus();
    return bTaken;
}

// An empty message means this kind of notice is off, and the text window stays as it is.
void CInputBox::Tell(Told _eTold, const Base::CString& _strText)
{
    CText* pText = GetTextWindow();
    if (_strText.IsEmpty() || !pText)
        return;
    // The box's own text is saved only on the first notice. If a refusal is followed by a too-long
    // notice, saving again would store the refusal as the text to restore.
    if (m_eTold == Told::Nothing)
        m_strOwnText = pText->GetText();
    m_eTold = _eTold;
    pText->SetText(_strText);
    RequestFit();
}

void CInputBox::TellRefusal()
{
    Tell(Told::Refusal, m_strRefusedText);
}

void CInputBox::OnCharacterRefused(CTextBox* /*_pTextBox*/)
{
    TellRefusal();
}

void CInputBox::OnTextFull(CTextBox* /*_pTextBox*/)
{
    Tell(Told::TooLong, m_strTooLongText);
}

void CInputBox::Update(float _fDt)
{
    if (m_eTold != Told::Nothing && m_pInputText)
    {
        const Base::CString& strInput = m_pInputText->GetText();
        // A refusal ends once the field holds text without a refused character; an empty field
        // keeps it, so the notice survives the clearing done by TakesAnswer. A too-long notice
        // ends below the limit less one: with a maximum of 10, a length of 9 keeps it and 8 ends
        // it.
        const bool bOver = m_eTold == Told::Refusal
                               ? !m_pInputText->HasRefusedCharacter() && !strInput.IsEmpty()
                               : strInput.GetLength() + 1 < m_pInputText->GetMaxLength();
        if (bOver)
        {
            m_eTold = Told::Nothing;
            if (CText* pText = GetTextWindow())
                pText->SetText(m_strOwnText);
            RequestFit();
        }
    }
    CDialogForm::Update(_fDt);
}

// True lets the answer through. Cancel always passes, and so does Ok when no refusal text is set,
// even with a refused character in the field.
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
    // A copy, so the listeners get the text as it was on closing even if one of them changes the
    // field.
    const Base::CString strText = m_pInputText ? m_pInputText->GetText() : Base::CString();
    m_EventClosed.Raise(GetResult(), strText);
    // Listeners serve for one closing and must register again for another.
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
    // An empty caption makes the Cancel button optional: it is neither required nor relabelled.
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
    // Texts and handler are in place before the box appears; the focus is set afterwards so that
    // the field, not the form, ends up with it.
    pBox->Present();
    pBox->m_pInputText->SetFocus();
    return pBox;
}
} // namespace GUI
