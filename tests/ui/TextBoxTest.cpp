// The text box with the synthetic font (glyphs 5 pixels wide, 7 high, no
// 'q'): editing keys, the character filter, the maximum length, sideways
// scrolling, the blink, and the focus among the text boxes of a form.

#include "tests/ui/UiTestSupport.h"

#include "ui/Form.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"

#include <memory>
#include <string>

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// The fixture builds text boxes on demand inside one form that every box of a test shares, and the
// tests below drive them along two paths. Type and Key call a box directly, so they test editing
// alone; PressAt and the form's own OnChar go through the form, which settles who has the focus. A
// box drops characters while it is unfocused, so tests that bypass the form call SetFocus first.
// Expected caret offsets are counted in glyphs of 5 pixels.
class TextBoxTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        m_Font = UiTest::MakeSyntheticFont(m_Manager);
    }
    void TearDown() override
    {
        // The form with its texts and the font handle must be gone before the base TearDown stops
        // the resource manager.
        m_pForm.reset();
        m_Font.Release();
        CUiTest::TearDown();
    }

    // A text box of the given width, 20 high, at (x, 100) in the test's form,
    // with a "Text" child of the synthetic font filling its width.
    CTextBox* NewBox(float _fX, float _fWidth)
    {
        // The first call makes the form and later calls add to it, so two boxes of one test share
        // their focus handling. After m_pForm.reset() the next call starts a new form, and
        // pointers to the old boxes must not be used.
        if (!m_pForm)
        {
            m_pForm = std::make_unique<CForm>(Base::CCRCString("Form"));
            m_pForm->Show();
        }
        auto* pBox = new CTextBox(Base::CCRCString("Box"));
        pBox->SetResizeWithParent(false);
        m_pForm->AddChildOnEnd(pBox);
        pBox->SetAbsolutePosition(Maths::CFloat2(_fX, 100));
        pBox->SetAbsoluteSize(Maths::CSize2f(_fWidth, 20));
        // The box needs this child to hold text: SetTextKeepsTheCaretInsideTheText shows that
        // SetText fails a check without it.
        auto* pText = new CText(Base::CCRCString("Text"));
        pBox->AddChildOnEnd(pText);
        pText->SetFont(m_Font);
        return pBox;
    }
    void Type(CTextBox& _Box, const std::string& _strText)
    {
        // The cast keeps character codes above 127 from turning negative where char is signed.
        // Results are dropped, because OnChar returns false even for a character it inserts.
        for (char c : _strText)
            _Box.OnChar(m_Keyboard, uint8_t(c));
    }
    bool Key(CTextBox& _Box, Engine::KeyScanCode::Value _eKey) { return _Box.OnKeyDown(m_Keyboard, _eKey); }
    bool PressAt(float _x, float _y)
    {
        // The form gets the mouse object and no separate point, so the position has to be set
        // before the press is sent.
        m_Mouse.SetPosition(Maths::CFloat2(_x, _y));
        return m_pForm->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
    }

    Engine::CTypedResourceHandle<Engine::CZKFont> m_Font;
    std::unique_ptr<CForm> m_pForm;
    Engine::CMouse m_Mouse;
    Engine::CKeyboard m_Keyboard;
};
} // namespace

TEST_F(TextBoxTest, EditingKeysAndCaret)
{
    CTextBox& Box = *NewBox(100, 200);
    Box.SetFocus();
    Type(Box, "abc");
    EXPECT_EQ(Box.GetText(), "abc");
    EXPECT_EQ(Box.GetCaretIndex(), 3u);
    // Three glyphs of 5 pixels stand before the caret: 3 * 5 = 15.
    EXPECT_FLOAT_EQ(Box.GetCaretOffset(), 15.0f);
    // Two steps left take the caret from 3 to 1, so Suppr deletes the 'b' after it and the caret
    // stays at 1.
    Key(Box, Engine::KeyScanCode::LeftArrow);
    Key(Box, Engine::KeyScanCode::LeftArrow);
    Key(Box, Engine::KeyScanCode::Suppr);
    EXPECT_EQ(Box.GetText(), "ac");
    EXPECT_EQ(Box.GetCaretIndex(), 1u);
    EXPECT_FLOAT_EQ(Box.GetCaretOffset(), 5.0f);
    EXPECT_EQ(Box.GetTextComponent()->GetText(), "ac");

    Key(Box, Engine::KeyScanCode::Home);
    Type(Box, "\b");
    EXPECT_EQ(Box.GetText(), "ac") << "Backspace at the start changes nothing";
    // With the caret at the end, index 2, neither Suppr nor the right arrow has anything to act
    // on, so text and index stay as they are.
    Key(Box, Engine::KeyScanCode::End);
    Key(Box, Engine::KeyScanCode::Suppr);
    Key(Box, Engine::KeyScanCode::RightArrow);
    EXPECT_EQ(Box.GetCaretIndex(), 2u);
    Type(Box, "\b");
    EXPECT_EQ(Box.GetText(), "a");

    // A focused box takes every key but Escape and Return, which its form
    // answers; an unfocused one takes none and no characters.
    EXPECT_TRUE(Key(Box, Engine::KeyScanCode::Tabulation));
    EXPECT_FALSE(Key(Box, Engine::KeyScanCode::Escape));
    EXPECT_FALSE(Key(Box, Engine::KeyScanCode::Return));
    Box.RemoveFocus();
    EXPECT_FALSE(Key(Box, Engine::KeyScanCode::Home));
    Type(Box, "z");
    EXPECT_EQ(Box.GetText(), "a");
}

TEST_F(TextBoxTest, FilterAndMaximumLength)
{
    CTextBox& Box = *NewBox(100, 200);
    Box.SetFocus();
    EXPECT_FALSE(Box.OnChar(m_Keyboard, 'a')) << "characters are never reported as taken";
    // The blank also ends the hex escape: without it, "\x01b" would be read as the single code
    // 0x1B and the 'b' would be lost.
    Type(Box, "\tq\x01 b");
    EXPECT_EQ(Box.GetText(), "a b")
        << "a tab, a missing glyph and a control code are refused; a blank is taken";

    CTextBox& Short = *NewBox(400, 200);
    Short.SetMaxLength(4);
    Short.SetFocus();
    Type(Short, "abcdef");
    EXPECT_EQ(Short.GetText(), "abc") << "holds maximum - 1 characters";
    // A full box still accepts Backspace, so the limit holds back insertions only.
    Type(Short, "\b");
    EXPECT_EQ(Short.GetText(), "ab");
}

TEST_F(TextBoxTest, WideTextScrollsAndHomeShowsTheStartAgain)
{
    CTextBox& Box = *NewBox(100, 30); // six glyphs fit
    Box.SetFocus();
    Type(Box, "abcdefghij");
    // Ten glyphs need 50 pixels and the box has 30, so the first 10 - 6 = 4 characters scroll out.
    // The caret behind the last glyph then sits at 6 * 5 = 30, the right edge.
    EXPECT_EQ(Box.GetFirstVisible(), 4u);
    EXPECT_EQ(Box.GetTextComponent()->GetText(), "efghij");
    EXPECT_FLOAT_EQ(Box.GetCaretOffset(), 30.0f);
    EXPECT_EQ(Box.GetText(), "abcdefghij") << "the whole text, not the shown part";

    Key(Box, Engine::KeyScanCode::Home);
    EXPECT_EQ(Box.GetFirstVisible(), 0u);
    // Only the scrolled-out start is cut from the text component's string; what runs past the
    // right edge stays in it.
    EXPECT_EQ(Box.GetTextComponent()->GetText(), "abcdefghij");
    EXPECT_FLOAT_EQ(Box.GetCaretOffset(), 0.0f);
    Key(Box, Engine::KeyScanCode::End);
    EXPECT_EQ(Box.GetTextComponent()->GetText(), "efghij");

    // A long entry in a narrow box reads back whole.
    const std::string strLong(40, 'x');
    // Emptying the text also brings the caret back to 0, so the forty characters start a new
    // entry.
    Box.SetText("");
    Type(Box, strLong);
    EXPECT_EQ(Box.GetText(), strLong);
    EXPECT_EQ(Box.GetTextComponent()->GetText(), std::string(6, 'x'));
}

TEST_F(TextBoxTest, SetTextKeepsTheCaretInsideTheText)
{
    CTextBox& Box = *NewBox(100, 200);
    Box.SetFocus();
    Type(Box, "abcdef");
    // The caret stood at 6, beyond the new text, and is pulled back to its length, 2. The 'z'
    // typed next lands there.
    Box.SetText("xy");
    EXPECT_EQ(Box.GetText(), "xy");
    EXPECT_EQ(Box.GetCaretIndex(), 2u);
    Type(Box, "z");
    EXPECT_EQ(Box.GetText(), "xyz");

    CTextBox Bare(Base::CCRCString("Bare"));
    EXPECT_CHECK_FAILS(Bare.SetText("x"), "cci does not describe a text");
    // The box has no text to write to, so OnChar has to return without failing a check.
    EXPECT_FALSE(Bare.OnChar(m_Keyboard, 'a'));
}

TEST_F(TextBoxTest, BlinkJustifiedTextAndAFontNotReady)
{
    CTextBox& Box = *NewBox(100, 200);
    Box.SetFocus();
    EXPECT_TRUE(Box.IsCaretShown());
    Box.Update(0.5f);
    EXPECT_FALSE(Box.IsCaretShown());
    Box.Update(0.31f);
    EXPECT_TRUE(Box.IsCaretShown()) << "hidden for 0.4 s, then shown again";
    Box.Update(0.5f);
    Type(Box, "a");
    EXPECT_TRUE(Box.IsCaretShown()) << "any change shows the caret at once";

    Box.GetTextComponent()->SetTextAlign(TextAlign::Justified);
    // A step of no time leaves the blink where it is but still makes the box replace the justified
    // alignment.
    Box.Update(0.0f);
    EXPECT_EQ(Box.GetTextComponent()->GetTextAlign(), uint32_t(TextAlign::LeftAligned));

    // Without a loaded font nothing can be placed: characters are refused.
    CTextBox& Plain = *NewBox(400, 200);
    // An empty handle takes the place of the font that NewBox set.
    Plain.GetTextComponent()->SetFont(Engine::CTypedResourceHandle<Engine::CZKFont>());
    Plain.GetTextComponent()->SetTextAlign(TextAlign::Centered);
    Plain.SetFocus();
    Type(Plain, "ab");
    EXPECT_EQ(Plain.GetText(), "");
    // Centred text starts in the middle of the 200 pixel box, at 100.
    EXPECT_FLOAT_EQ(Plain.GetCaretOffset(), 100.0f) << "the caret stays at its start offset";
}

// The left box is pressed first in both rounds. The focus therefore moves once to a later child
// and once to an earlier one, which shows that the result does not hang on the child order.
TEST_F(TextBoxTest, OnlyTheBoxLastPressedTakesCharacters)
{
    // Two boxes side by side, in both child orders.
    for (bool bSecondFirst : {false, true})
    {
        SCOPED_TRACE(bSecondFirst ? "second box first in the form" : "first box first in the form");
        m_pForm.reset();
        CTextBox* pLeft = nullptr;
        CTextBox* pRight = nullptr;
        if (bSecondFirst)
        {
            pRight = NewBox(400, 100);
            pLeft = NewBox(100, 100);
        }
        else
        {
            pLeft = NewBox(100, 100);
            pRight = NewBox(400, 100);
        }
        // The point lies in the left box, which covers x 100 to 200 and y 100 to 120; the right
        // box starts at x 400.
        EXPECT_TRUE(PressAt(120, 110));
        EXPECT_TRUE(pLeft->HasFocus());
        EXPECT_FALSE(m_pForm->OnChar(m_Keyboard, 'a'));
        EXPECT_EQ(pLeft->GetText(), "a");
        EXPECT_EQ(pRight->GetText(), "");

        EXPECT_TRUE(PressAt(420, 110));
        EXPECT_TRUE(pRight->HasFocus());
        EXPECT_FALSE(pLeft->HasFocus());
        m_pForm->OnChar(m_Keyboard, 'b');
        EXPECT_EQ(pLeft->GetText(), "a");
        EXPECT_EQ(pRight->GetText(), "b");

        // A press outside both unfocuses both.
        PressAt(300, 300);
        m_pForm->OnChar(m_Keyboard, 'c');
        // Still "a" and "b" from before: the 'c' reached neither box.
        EXPECT_EQ(pLeft->GetText() + pRight->GetText(), "ab");
    }
}
