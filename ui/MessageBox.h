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
// ShowMessageBox builds a fresh box from an instruction set (the built-in
// "MessageBox" when the name is empty), named "MessageBox", sets the texts,
// shows the buttons that have a caption (hiding the others), puts the box in
// the GUI manager's system module and shows it. A caption for a button the
// set does not define fails a check naming it; a set that is not registered
// logs an Error and shows nothing.

#include "ui/Button.h"
#include "ui/Form.h"

#include "foundation/Event.h"

namespace GUI
{
class CText;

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

class CMessageBox : public CForm
{
    ZK_DECLARE_TYPE(CMessageBox, CForm)

    using ClosedEvent = Base::CEvent<void(MessageBox::Result::Type)>;
    using ClosedSubscriber = Base::CEventSubscriber<void(MessageBox::Result::Type)>;

    explicit CMessageBox(const Base::CCRCString& _Name);
    // Unsubscribes from the buttons still bound.
    ~CMessageBox() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;
    // Gives up the focus, reports the result once and goes.
    void OnHide() override;

    void RegisterToEventClosed(ClosedSubscriber* _pSubscriber) { m_EventClosed.Subscribe(_pSubscriber); }
    void UnregisterFromEventClosed(ClosedSubscriber* _pSubscriber)
    {
        m_EventClosed.Unsubscribe(_pSubscriber);
    }

    CText* GetTitle() const { return m_pTitle; }
    CText* GetTextWindow() const { return m_pText; }
    CButton* GetOkButton() const { return m_pOkButton; }
    CButton* GetCancelButton() const { return m_pCancelButton; }
    CButton* GetYesButton() const { return m_pYesButton; }
    CButton* GetNoButton() const { return m_pNoButton; }
    MessageBox::Result::Type GetResult() const { return m_eResult; }

private:
    friend void ShowMessageBox(const Base::CString&, const Base::CString&, const Base::CString&,
                               const Base::CString&, const Base::CString&, const Base::CString&,
                               const Base::CString&, ClosedSubscriber*);

    using ButtonSubscriber = Base::CEventMemberSubscriber<CMessageBox, void(CButton*)>;

    void OnOk(CButton* _pButton);
    void OnCancel(CButton* _pButton);
    void OnYes(CButton* _pButton);
    void OnNo(CButton* _pButton);
    // Binds the button to the slot and subscribes the slot's handler.
    void Bind(CButton*& _pSlot, ButtonSubscriber& _Subscriber, CWindow* _pChild);
    void Unbind(CButton*& _pSlot, ButtonSubscriber& _Subscriber);

    ClosedEvent m_EventClosed;
    ButtonSubscriber m_OkSubscriber;
    ButtonSubscriber m_CancelSubscriber;
    ButtonSubscriber m_YesSubscriber;
    ButtonSubscriber m_NoSubscriber;
    CText* m_pTitle = nullptr;
    CText* m_pText = nullptr;
    CButton* m_pOkButton = nullptr;
    CButton* m_pCancelButton = nullptr;
    CButton* m_pYesButton = nullptr;
    CButton* m_pNoButton = nullptr;
    MessageBox::Result::Type m_eResult = MessageBox::Result::Ok;
};

// Shows a new message box (see the file comment); an empty caption hides its
// button. The handler (or null) is subscribed to Closed.
void ShowMessageBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                    const Base::CString& _strText, const Base::CString& _strOk, const Base::CString& _strYes,
                    const Base::CString& _strNo, const Base::CString& _strCancel,
                    CMessageBox::ClosedSubscriber* _pHandler);
} // namespace GUI
