#pragma once

// GUI::CTextBox: a one-line editable text field. Its "Text" child (a
// GUI::CText with a bitmap font) shows the part of the text that fits, from
// the first visible character on; a caret one pixel wide blinks in the text's
// colour while the box is focused (0.4 s shown, 0.4 s hidden, shown at once
// after any change). There is no selection, clipboard or second line.
//
// Focus: a left press inside the box focuses it, any other press that reaches
// it unfocuses it; SetFocus and RemoveFocus do the same from code. At most one
// text box of a form is focused: a box that takes the focus takes it from the
// other text boxes of its form (its nearest form ancestor, else its root).
//
// Keys (only while focused; a focused box takes every key of its form but
// Return and Escape, which its form answers): Home, LeftArrow, RightArrow,
// End move the caret, Suppr erases the character after it.
// Characters (only while focused, answered false so other children still see
// them): Backspace (8) erases the character before the caret; any other
// character is inserted at the caret unless the text would reach the maximum
// length (the text holds at most maximum - 1 characters), its code is below
// 32, or the font has no glyph for it (a blank is always taken). While the
// text window has no loaded font every character is refused and the caret
// stays at its start offset.
//
// A letter the box cannot show (Engine::RefusedCharacter, a character beyond
// one byte, or a printable one the font has no glyph for) is refused aloud:
// CharacterRefused is raised, and HasRefusedCharacter holds from then until
// the text is set again, erased to nothing, or a letter is taken into an
// empty box (a new text begins), so that nobody takes what was left for what
// was typed. A printable character refused because the text is at its
// maximum length raises TextFull.
//
// Scrolling: after each change the first visible character moves just enough
// to keep the caret in view (the characters before the caret that fit are
// found by laying out the reversed prefix).
//
// GetText answers the whole text; the shown part is the text window's text.
// A justified text window is switched to LeftAligned at the next update.

#include "ui/Component.h"

#include "engine/platform/HandlesKeyboardEvents.h"
#include "engine/platform/HandlesMouseEvents.h"
#include "foundation/Event.h"

namespace GUI
{
class CText;

class CTextBox : public CComponent, public Engine::IHandlesMouseEvents, public Engine::IHandlesKeyboardEvents
{
public:
    ZK_DECLARE_TYPE3(CTextBox, CComponent, IHandlesMouseEvents, IHandlesKeyboardEvents)

    using RefusedEvent = Base::CEvent<void(CTextBox*)>;
    using RefusedSubscriber = Base::CEventSubscriber<void(CTextBox*)>;

    static constexpr float BlinkPeriod = 0.4f;
    static constexpr uint32_t DefaultMaxLength = 0xFFFF;

    explicit CTextBox(const Base::CCRCString& _Name);
    ~CTextBox() override;

    void Update(float _fDt) override;
    void Render(Engine::CRenderer& _Renderer) override;
    void OnTextAdded(CText* _pText) override;

    // The text window shows the text and the whole text is kept; the caret is
    // kept within the new text. The shown part is recomputed at the next edit,
    // caret move or press (at once for an empty text: the caret at its start). Without a text window it fails the component's
    // check.
    void SetText(const Base::CString& _strText) override;
    // The whole text.
    const Base::CString& GetText() const override;

    void SetMaxLength(uint32_t _uLength) { m_uMaxLength = _uLength; }
    uint32_t GetMaxLength() const { return m_uMaxLength; }
    bool HasFocus() const { return m_bFocused; }
    void SetFocus();
    void RemoveFocus();

    uint32_t GetCaretIndex() const { return m_uCaretIndex; }
    // x of the caret relative to the text window's screen x.
    float GetCaretOffset() const { return m_fCaretOffset; }
    uint32_t GetFirstVisible() const { return m_uFirstVisible; }
    // Whether the caret is in its shown half of the blink.
    bool IsCaretShown() const { return m_fBlinkTimer >= 0.0f; }

    ZK_EVENT_ACCESSORS(CharacterRefused, RefusedSubscriber)
    ZK_EVENT_ACCESSORS(TextFull, RefusedSubscriber)
    bool HasRefusedCharacter() const { return m_bRefused; }

    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    bool OnMouseButtonUp(Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/) override
    {
        return false;
    }
    bool OnMouseMove(Engine::CMouse& /*_Mouse*/, Maths::C2DVector<float>& /*_Movement*/) override
    {
        return false;
    }
    bool OnMouseWheel(Engine::CMouse& /*_Mouse*/, float /*_fDelta*/) override { return false; }
    bool OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override;
    bool OnKeyUp(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/) override
    {
        return false;
    }
    bool OnKeyHeld(Engine::CKeyboard& /*_Keyboard*/, Engine::KeyScanCode::Value /*_eKey*/) override
    {
        return false;
    }
    bool OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter) override;

private:
    // The caret's x for an empty text, from the text window's alignment;
    // Justified keeps the current offset.
    float GetCaretStartOffset() const;
    // The text window one line high (its font size, at most the font's
    // character height), centred vertically in the box.
    void PlaceTextWindow(CText& _Text) const;
    void UpdateDisplay();
    // Takes the focus from the other text boxes of the form.
    void TakeFocusFromOthers();
    bool IsFontReady() const;

    float m_fBlinkTimer = BlinkPeriod;
    float m_fCaretOffset = 0.0f;
    uint32_t m_uCaretIndex = 0;
    uint32_t m_uMaxLength = DefaultMaxLength;
    Base::CString m_strText;
    uint32_t m_uFirstVisible = 0;
    bool m_bFocused = false;
    bool m_bRefused = false;
    RefusedEvent m_EventCharacterRefused;
    RefusedEvent m_EventTextFull;
};
} // namespace GUI
