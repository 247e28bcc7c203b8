#pragma once

// GUI::CForm: the top window of a tree of components (a menu page, a panel, a
// dialog). Modules hold forms and pass them the input the GUI routes. A form
// is hidden at construction; it takes the keyboard focus when it is shown or
// pressed and drops it when hidden. The shared focus manager keeps one form
// focused at a time.
//
// Input: the form offers each input to its visible children with the matching
// face (first to last, the first that takes it ends the walk and the form
// answers true), then to its hook (HandleKeyDown...; the result is ignored),
// then raises its event:
//
//   input        gate                      after the children    answer
//   key down     focused, else false       hook, KeyDown         KeyDown has a subscriber
//   key up       focused, else false       hook, KeyUp           KeyUp has a subscriber
//   key held     focused, else false       hook, KeyHeld         KeyHeld has a subscriber
//   character    focused, else false       hook (no event)       false
//   button down  mouse inside, else false; hook, MouseButtonDown  true
//                the form takes the focus
//                before its children see it
//   button up    focused, else false       hook, MouseButtonUp   mouse inside
//   move         none                      outside: false; else  true when inside
//                                          hook, MouseMove
//   wheel        focused, else false       hook, MouseWheel      true
//
// Keys for the whole form: a key down that neither the children nor the hook
// took, Return (without Alt) clicks the form's Return button and Escape its
// Escape button, when there is one, visible and enabled; the key is then
// taken and KeyDown is not raised. A plain form has no Return button; its
// Escape button is its first visible, enabled button named "Back" or
// "Cancel" (depth first). Dialogs choose their own. A form given the name of
// a button for a key (SetReturnButton, SetEscapeButton) clicks its first
// descendant button of that name instead (an empty name: the rule above).
//
// The Return button wears the state Selected while the form shows, so that
// the style draws it apart as the key's button (as a dialog's default
// answer): from the show on, and from SetReturnButton on while the form
// shows; the button named before loses it at once.
//
// A form belongs to at most one module (GetModule; set and cleared by the
// module). A form deleted while a module holds it leaves the module first.

#include "ui/Frame.h"

#include "foundation/CRCString.h"
#include "foundation/Event.h"

namespace GUI
{
class CButton;
class CGuiModule;

class CForm : public CFrame
{
    ZK_DECLARE_TYPE(CForm, CFrame)

    using KeyEvent = Base::CEvent<void(Engine::CKeyboard&, Engine::KeyScanCode::Value)>;
    using KeySubscriber = Base::CEventSubscriber<void(Engine::CKeyboard&, Engine::KeyScanCode::Value)>;
    using MouseButtonEvent = Base::CEvent<void(Engine::CMouse&, Engine::MouseButton::Type)>;
    using MouseButtonSubscriber = Base::CEventSubscriber<void(Engine::CMouse&, Engine::MouseButton::Type)>;
    using MouseMoveEvent = Base::CEvent<void(Engine::CMouse&, const Maths::C2DVector<float>&)>;
    using MouseMoveSubscriber = Base::CEventSubscriber<void(Engine::CMouse&, const Maths::C2DVector<float>&)>;
    using MouseWheelEvent = Base::CEvent<void(Engine::CMouse&, float)>;
    using MouseWheelSubscriber = Base::CEventSubscriber<void(Engine::CMouse&, float)>;
    using FocusEvent = Base::CEvent<void(CForm*)>;
    using FocusSubscriber = Base::CEventSubscriber<void(CForm*)>;

    // Hidden and unfocused.
    explicit CForm(const Base::CCRCString& _Name);
    ~CForm() override;

    // RequestFocus, and ReleaseFocus.
    void OnShow() override;
    void OnHide() override;

    // The buttons Return and Escape click (see the file comment), or null.
    virtual CButton* GetReturnButton() const;
    virtual CButton* GetEscapeButton() const;
    // The name of the button the key clicks (see the file comment).
    void SetReturnButton(const Base::CString& _strName);
    void SetEscapeButton(const Base::CString& _strName) { m_EscapeButtonName = Base::CCRCString(_strName); }

    // Hooks for forms with behaviour of their own; they run after the
    // children and before the event, and their results are ignored.
    virtual bool HandleKeyDown(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/)
    {
        return false;
    }
    virtual bool HandleKeyUp(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/)
    {
        return false;
    }
    virtual bool HandleKeyHeld(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/)
    {
        return false;
    }
    virtual bool HandleChar(Engine::CKeyboard& /*_Keyboard*/, uint8_t /*_uCharacter*/) { return false; }
    virtual bool HandleMouseButtonDown(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/)
    {
        return false;
    }
    virtual bool HandleMouseButtonUp(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/)
    {
        return false;
    }
    virtual bool HandleMouseMove(Engine::CMouse& /*_Mouse*/, Maths::C2DVector<float>& /*_Movement*/)
    {
        return false;
    }
    virtual bool HandleMouseWheel(Engine::CMouse& /*_Mouse*/, float /*_fDelta*/) { return false; }

    bool OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter) override;
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override;
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override;

    // Sets the flag and raises FocusChanged when it was clear.
    void RequestFocus();
    // Clears the flag and raises FocusChanged when it was set.
    void ReleaseFocus();
    bool HasFocus() const { return m_bFocus; }

    // The module holding the form, or null.
    CGuiModule* GetModule() const { return m_pModule; }

    ZK_EVENT_ACCESSORS(KeyDown, KeySubscriber)
    ZK_EVENT_ACCESSORS(KeyUp, KeySubscriber)
    ZK_EVENT_ACCESSORS(KeyHeld, KeySubscriber)
    ZK_EVENT_ACCESSORS(MouseButtonDown, MouseButtonSubscriber)
    ZK_EVENT_ACCESSORS(MouseButtonUp, MouseButtonSubscriber)
    ZK_EVENT_ACCESSORS(MouseMove, MouseMoveSubscriber)
    ZK_EVENT_ACCESSORS(MouseWheel, MouseWheelSubscriber)
    ZK_EVENT_ACCESSORS(FocusChanged, FocusSubscriber)

protected:
    // The button is visible with every ancestor up to the form, and enabled.
    bool CanPress(const CButton* _pButton) const;

private:
    friend class CGuiModule;

    // Clicks the Return or Escape button for the key; false when none.
    bool PressKeyButton(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey);
    // Sets or clears Selected on the Return button (see the file comment).
    void MarkReturnButton(bool _bMarked) const;

    KeyEvent m_EventKeyDown;
    KeyEvent m_EventKeyUp;
    KeyEvent m_EventKeyHeld;
    MouseButtonEvent m_EventMouseButtonDown;
    MouseButtonEvent m_EventMouseButtonUp;
    MouseMoveEvent m_EventMouseMove;
    MouseWheelEvent m_EventMouseWheel;
    FocusEvent m_EventFocusChanged;
    Base::CCRCString m_ReturnButtonName;
    Base::CCRCString m_EscapeButtonName;
    bool m_bFocus = false;
    CGuiModule* m_pModule = nullptr;
};
} // namespace GUI
