/*
 * Builds a message box and chooses which of its buttons the Return and Escape keys press. The
 * constructor pairs child names with result values, and the button getters ask for a button by
 * such a value, so captions and keys work from one table. ShowMessageBox fills in texts, handler
 * and captions first and calls Present last. Closing ends in RaiseClosed, which reports the result
 * once.
 */
#include "ui/MessageBox.h"

namespace GUI
{
CMessageBox::CMessageBox(const Base::CCRCString& _Name)
    : CDialogForm(_Name,
                  {{"Ok", MessageBox::Result::Ok},
                   {"Cancel", MessageBox::Result::Cancel},
                   {"Yes", MessageBox::Result::Yes},
                   {"No", MessageBox::Result::No}},
                  MessageBox::Result::Ok)
{
}

CButton* CMessageBox::GetReturnButton() const
{
    // The order is the priority: with Yes, No and Cancel all pressable, Return gets Cancel.
    for (CButton* pButton : {GetOkButton(), GetCancelButton(), GetNoButton()})
    {
        if (CanPress(pButton))
            return pButton;
    }
    // Yes comes back without the CanPress test, so callers can receive null or a button that
    // cannot be pressed.
    return GetYesButton();
}

CButton* CMessageBox::GetEscapeButton() const
{
    if (CanPress(GetCancelButton()))
        return GetCancelButton();
    if (CanPress(GetNoButton()))
        return GetNoButton();
    // Ok is given only when Yes cannot be pressed. A box with just Yes and Ok returns null, so
    // Escape picks no answer there.
    return CanPress(GetYesButton()) ? nullptr : GetOkButton();
}

void CMessageBox::RaiseClosed()
{
    // The handlers must hear the result before they are dropped; the other order would raise the
    // event to nobody.
    m_EventClosed.Raise(GetResult());
    m_EventClosed.UnsubscribeAll();
}

void ShowMessageBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                    const Base::CString& _strText, const Base::CString& _strOk, const Base::CString& _strYes,
                    const Base::CString& _strNo, const Base::CString& _strCancel,
                    CMessageBox::ClosedSubscriber* _pHandler)
{
    CMessageBox* pBox = CMessageBox::Create<CMessageBox>(_strSetName, "MessageBox", "ShowMessageBox");
    if (!pBox)
        return;
    pBox->SetTexts(_strTitle, _strText);
    if (_pHandler)
        pBox->RegisterToEventClosed(_pHandler);

    struct SCaption
    {
        const Base::CString& m_strCaption;
        CButton* m_pButton;
        const char* m_pCondition;
        const char* m_pMessage;
    };
    // The captions are held by reference to the parameters, which outlive this local table. A
    // button is null where the set defines none.
    const SCaption Captions[] = {
        {_strOk, pBox->GetOkButton(), "pThis->m_pOkButton",
         "MessageBox Ok button is not defined. Please define it in the ZKCCI with 'Ok' as name, or use "
         "another "
         "button combination"},
        {_strYes, pBox->GetYesButton(), "pThis->m_pYesButton",
         "MessageBox Yes button is not defined. Please define it in the ZKCCI with 'Yes' as name, or use "
         "another "
         "button combination"},
        {_strCancel, pBox->GetCancelButton(), "pThis->m_pCancelButton",
         "MessageBox Cancel button is not defined. Please define it in the ZKCCI with 'Cancel' as name, or "
         "use "
         "another button combination"},
        {_strNo, pBox->GetNoButton(), "pThis->m_pNoButton", ""},
    };
    for (const SCaption& Caption : Captions)
    {
        // An empty caption means the button is not wanted, so a missing button is accepted here.
        if (Caption.m_strCaption.IsEmpty())
        {
            if (Caption.m_pButton)
                Caption.m_pButton->Hide();
            continue;
        }
        if (!Caption.m_pButton)
            pBox->Fail(Caption.m_pCondition, Caption.m_pMessage);
        Caption.m_pButton->SetText(Caption.m_strCaption);
        Caption.m_pButton->Show();
    }
    pBox->Present();
}
} // namespace GUI
