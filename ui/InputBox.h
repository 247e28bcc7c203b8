#pragma once

// GUI::CInputBox: a dialog form with a title, a text, a one-line text box and
// the buttons Ok and Cancel, all described by its instruction set: the box
// binds its direct children by name as they are added ("Title" and "Text",
// texts; "Input", a text box; "Ok" and "Cancel", buttons). A child of one of
// these names but of another class fails the check "Bad cast, object type is
// not this one".
//
// A button sets the result and hides the box. Whenever the box is hidden it
// gives up the focus, raises Closed with the result (Cancel when nothing else
// set it) and the whole text of the text box, drops every handler, and asks
// the module holding it to destroy it (deleted at the end of that module's
// next update; a box that no module holds is left to its owner).
//
// Keys: Return clicks Ok and Escape Cancel (the text box lets both through).
//
// ShowInputBox builds a fresh box from an instruction set (the built-in
// "InputBox" when the name is empty), named "InputBox", sets the texts, the
// Ok caption, the initial input and, when given, the Cancel caption (an empty
// one leaves the set's Cancel button as it is), puts the box in the GUI
// manager's system module, shows it and focuses its text box, so that typing
// goes there at once. A box without "Input" or "Ok", or a Cancel caption
// without a "Cancel" button, fails a check naming it; a set that is not
// registered logs an Error and gives no box.

#include "ui/DialogForm.h"

#include "foundation/Event.h"

namespace GUI
{
class CTextBox;

namespace InputBox
{
namespace Result
{
enum Type : int32_t
{
    Ok = 0,
    Cancel = 1
};
}
} // namespace InputBox

class CInputBox : public CDialogForm
{
    ZK_DECLARE_TYPE(CInputBox, CDialogForm)

    using ClosedEvent = Base::CEvent<void(InputBox::Result::Type, const Base::CString&)>;
    using ClosedSubscriber = Base::CEventSubscriber<void(InputBox::Result::Type, const Base::CString&)>;

    explicit CInputBox(const Base::CCRCString& _Name);

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;

    ZK_EVENT_ACCESSORS(Closed, ClosedSubscriber)

    CTextBox* GetInputText() const { return m_pInputText; }
    CButton* GetOkButton() const { return GetAnswerButton(InputBox::Result::Ok); }
    CButton* GetCancelButton() const { return GetAnswerButton(InputBox::Result::Cancel); }
    InputBox::Result::Type GetResult() const { return InputBox::Result::Type(GetResultValue()); }

    CButton* GetReturnButton() const override { return GetOkButton(); }
    CButton* GetEscapeButton() const override { return GetCancelButton(); }

protected:
    // Reports the result and the whole text of the text box.
    void RaiseClosed() override;

private:
    friend CInputBox* ShowInputBox(const Base::CString&, const Base::CString&, const Base::CString&,
                                   const Base::CString&, const Base::CString&, const Base::CString&,
                                   ClosedSubscriber*);

    ClosedEvent m_EventClosed;
    CTextBox* m_pInputText = nullptr;
};

// Shows a new input box (see the file comment) and returns it, or null when
// the set is not registered. The handler (or null) is subscribed to Closed.
CInputBox* ShowInputBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                        const Base::CString& _strText, const Base::CString& _strInputText,
                        const Base::CString& _strOk, const Base::CString& _strCancel,
                        CInputBox::ClosedSubscriber* _pHandler);
} // namespace GUI
