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
// The text box is the box's one field: a press anywhere on the box leaves it
// focused (its caret showing, typing going there).
//
// Letters refused: with a refusal text set (SetRefusedCharacterText), a
// letter the text box refuses (one the game's letters cannot show) puts that
// text in the box's "Text" window at once (the box fits it again); and Ok,
// while the text box holds what was left after a refusal, does not close the
// box: the text box is emptied for the name to be typed again. Without one
// (the default) the box says nothing and Ok closes it as always. With a
// too-long text set (SetTooLongText), a character the text box refuses for
// its maximum length puts that text in the "Text" window the same way. What
// the box told gives way to its own text again at the next update after it
// no longer holds: a refusal once the text box has a text that no refusal
// left, a length once the text has room again.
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
    // Leaves the text box's event.
    ~CInputBox() override;

    void OnChildAdded(CWindow* _pChild) override;
    void OnChildRemoved(CWindow* _pChild) override;

    ZK_EVENT_ACCESSORS(Closed, ClosedSubscriber)

    CTextBox* GetInputText() const { return m_pInputText; }
    CButton* GetOkButton() const { return GetAnswerButton(InputBox::Result::Ok); }
    CButton* GetCancelButton() const { return GetAnswerButton(InputBox::Result::Cancel); }
    InputBox::Result::Type GetResult() const { return InputBox::Result::Type(GetResultValue()); }

    // The dialog's update, after the box's own text is put back when what it
    // told no longer holds.
    void Update(float _fDt) override;
    // The form's press, then the text box focused again (see the file comment).
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;

    CButton* GetReturnButton() const override { return GetOkButton(); }
    CButton* GetEscapeButton() const override { return GetCancelButton(); }

    // What the box says when a letter is refused (see the file comment).
    void SetRefusedCharacterText(const Base::CString& _strText) { m_strRefusedText = _strText; }
    const Base::CString& GetRefusedCharacterText() const { return m_strRefusedText; }
    // What the box says when a character is refused for the length.
    void SetTooLongText(const Base::CString& _strText) { m_strTooLongText = _strText; }

protected:
    // Reports the result and the whole text of the text box.
    void RaiseClosed() override;
    // Ok is not taken while the text box holds what a refusal left.
    bool TakesAnswer(int32_t _iResult) override;

private:
    friend CInputBox* ShowInputBox(const Base::CString&, const Base::CString&, const Base::CString&,
                                   const Base::CString&, const Base::CString&, const Base::CString&,
                                   ClosedSubscriber*);

    enum class Told
    {
        Nothing,
        Refusal,
        TooLong
    };

    void OnCharacterRefused(CTextBox* _pTextBox);
    void OnTextFull(CTextBox* _pTextBox);
    void TellRefusal();
    // Puts the text in the "Text" window in place of the box's own.
    void Tell(Told _eTold, const Base::CString& _strText);
    void Subscribe(CTextBox& _TextBox);
    void Unsubscribe(CTextBox& _TextBox);

    ClosedEvent m_EventClosed;
    CTextBox* m_pInputText = nullptr;
    Base::CString m_strRefusedText;
    Base::CString m_strTooLongText;
    // The "Text" window's text while the box tells something else.
    Base::CString m_strOwnText;
    Told m_eTold = Told::Nothing;
    Base::CEventMemberSubscriber<CInputBox, void(CTextBox*)> m_RefusedSubscriber;
    Base::CEventMemberSubscriber<CInputBox, void(CTextBox*)> m_FullSubscriber;
};

// Shows a new input box (see the file comment) and returns it, or null when
// the set is not registered. The handler (or null) is subscribed to Closed.
CInputBox* ShowInputBox(const Base::CString& _strSetName, const Base::CString& _strTitle,
                        const Base::CString& _strText, const Base::CString& _strInputText,
                        const Base::CString& _strOk, const Base::CString& _strCancel,
                        CInputBox::ClosedSubscriber* _pHandler);
} // namespace GUI
