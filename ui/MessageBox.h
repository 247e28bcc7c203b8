#pragma once

// GUI::CMessageBox: a dialog form with a title, a text and up to four answer
// buttons (Ok, Yes, No, Cancel), all described by its instruction set: the
// box binds its direct children by name as they are added ("Title" and
// "Text", texts; "Yes", "No", "Ok" and "Cancel", buttons) and lays out
// nothing itself. A child of one of these names but of another class fails
// the check "Bad cast, object type is not this one".
//
// A button sets the result and hides the box. Whenever the box is hidden it
// gives up the focus, raises Closed with the result (Ok when nothing else set
// it), drops every handler, and asks the module holding it to destroy it
// (deleted at the end of that module's next update; a box that no module
// holds is left to its owner).
//
// Keys: Return clicks the default button: Ok, else the safe answer to a
// question, Cancel (else No), and Yes only in a box that offers nothing else,
// so that a question (Delete this profile?) is never answered Yes by a key
// pressed out of habit. Escape clicks Cancel (else No; a box whose only
// button is Ok closes with Ok). The default button is drawn as such (the
// dialog's Selected state, see DialogForm.h).
//
// ShowMessageBox builds a fresh box from an instruction set (the built-in
// "MessageBox" when the name is empty), named "MessageBox", sets the texts,
// shows the buttons that have a caption (hiding the others), puts the box in
// the GUI manager's system module and shows it. A caption for a button the
// set does not define fails a check naming it; a set that is not registered
// logs an Error and shows nothing.

#include "ui/DialogForm.h"

#include "foundation/Event.h"

namespace GUI
{
namespace MessageBox
{
namespace Result
{
enum Type : int32_t
{
    Ok = 0,
    Yes = 1,
    No = 2,
    Cancel = 3
};
}
} // namespace MessageBox

class CMessageBox : public CDialogForm
{
    ZK_DECLARE_TYPE(CMessageBox, CDialogForm)

    using ClosedEvent = Base::CEvent<void(MessageBox::Result::Type)>;
    using ClosedSubscriber = Base::CEventSubscriber<void(MessageBox::Result::Type)>;

    explicit CMessageBox(const Base::CCRCString& _Name);

    ZK_EVENT_ACCESSORS(Closed, ClosedSubscriber)

    CButton* GetOkButton() const { return GetAnswerButton(MessageBox::Result::Ok); }
    CButton* GetCancelButton() const { return GetAnswerButton(MessageBox::Result::Cancel); }
    CButton* GetYesButton() const { return GetAnswerButton(MessageBox::Result::Yes); }
    CButton* GetNoButton() const { return GetAnswerButton(MessageBox::Result::No); }
    MessageBox::Result::Type GetResult() const { return MessageBox::Result::Type(GetResultValue()); }

    CButton* GetReturnButton() const override;
    CButton* GetEscapeButton() const override;

protected:
    void RaiseClosed() override;

private:
    friend void ShowMessageBox(const Base::CString&, const Base::CString&, const Base::CString&,
                               const Base::CString&, const Base::CString&, const Base::CString&,
                               const Base::CString&, ClosedSubscriber*);

    ClosedEvent m_EventClosed;
};

// Shows a new message box (see the file comment); an empty caption hides its
// button. The handler (or null) is subscribed to Closed.
void ShowMessageBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                    const Base::CString& _strText, const Base::CString& _strOk, const Base::CString& _strYes,
                    const Base::CString& _strNo, const Base::CString& _strCancel,
                    CMessageBox::ClosedSubscriber* _pHandler);
} // namespace GUI
