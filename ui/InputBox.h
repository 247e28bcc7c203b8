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
// ShowInputBox builds a fresh box from an instruction set (the built-in
// "InputBox" when the name is empty), named "InputBox", sets the texts, the
// Ok caption, the initial input and, when given, the Cancel caption (an empty
// one leaves the set's Cancel button as it is), puts the box in the GUI
// manager's system module, shows it and focuses its text box, so that typing
// goes there at once. A box without "Input" or "Ok", or a Cancel caption
// without a "Cancel" button, fails a check naming it; a set that is not
// registered logs an Error and gives no box.

#include "ui/Button.h"
#include "ui/Form.h"

#include "foundation/Event.h"

namespace GUI
{
class CText;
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

class CInputBox : public CForm
{
    ZK_DECLARE_TYPE(CInputBox, CForm)

    using ClosedEvent = Base::CEvent<void(InputBox::Result::Type, const Base::CString&)>;
    using ClosedSubscriber = Base::CEventSubscriber<void(InputBox::Result::Type, const Base::CString&)>;

    explicit CInputBox(const Base::CCRCString& _Name);
    // Unsubscribes from the buttons still bound.
    ~CInputBox() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    // Gives up the focus, reports the result and the text once and goes.
    void OnHide() override;

    void RegisterToEventClosed(ClosedSubscriber* _pSubscriber) { m_EventClosed.Subscribe(_pSubscriber); }
    void UnregisterFromEventClosed(ClosedSubscriber* _pSubscriber)
    {
        m_EventClosed.Unsubscribe(_pSubscriber);
    }

    CText* GetTitle() const { return m_pTitle; }
    CText* GetTextWindow() const { return m_pText; }
    CTextBox* GetInputText() const { return m_pInputText; }
    CButton* GetOkButton() const { return m_pOkButton; }
    CButton* GetCancelButton() const { return m_pCancelButton; }
    InputBox::Result::Type GetResult() const { return m_eResult; }

private:
    friend CInputBox* ShowInputBox(const Base::CString&, const Base::CString&, const Base::CString&,
                                   const Base::CString&, const Base::CString&, const Base::CString&,
                                   ClosedSubscriber*);

    using ButtonSubscriber = Base::CEventMemberSubscriber<CInputBox, void(CButton*)>;

    void OnOk(CButton* _pButton);
    void OnCancel(CButton* _pButton);
    void Bind(CButton*& _pSlot, ButtonSubscriber& _Subscriber, CWindow* _pChild);
    void Unbind(CButton*& _pSlot, ButtonSubscriber& _Subscriber);

    ClosedEvent m_EventClosed;
    ButtonSubscriber m_OkSubscriber;
    ButtonSubscriber m_CancelSubscriber;
    CText* m_pTitle = nullptr;
    CText* m_pText = nullptr;
    CTextBox* m_pInputText = nullptr;
    CButton* m_pOkButton = nullptr;
    CButton* m_pCancelButton = nullptr;
    InputBox::Result::Type m_eResult = InputBox::Result::Cancel;
};

// Shows a new input box (see the file comment) and returns it, or null when
// the set is not registered. The handler (or null) is subscribed to Closed.
CInputBox* ShowInputBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                        const Base::CString& _strText, const Base::CString& _strInputText,
                        const Base::CString& _strOk, const Base::CString& _strCancel,
                        CInputBox::ClosedSubscriber* _pHandler);
} // namespace GUI
