// A small form drawn by the OpenGL back end under EGL and read back: a back
// image holding the form's background, a text box with its text and caret, a
// checked check box showing the built-in tick, and a button with a caption.

#include "tests/ui/GLUiTestSupport.h"

#include "ui/BackImage.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/DefaultStyleManager.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include "engine/platform/Keyboard.h"

using namespace GUI;
using UiTest::SPixel;

namespace
{
class GLFormTest : public UiTest::CGLDrawTest
{
protected:
    // A child of the parent that keeps its pixels.
    template <class T>
    static T* Place(CWindow& _Parent, const char* _pName, float _x, float _y, float _w, float _h)
    {
        auto* pChild = new T(Base::CCRCString(_pName));
        UiTest::Place(*pChild, _Parent, _x, _y, _w, _h);
        return pChild;
    }
    // An "Image" child filling the parent, of one solid colour.
    CImage* Fill(CWindow& _Parent, const char* _pMaterial, uint8_t _r, uint8_t _g, uint8_t _b)
    {
        auto* pImage = new CImage(Base::CCRCString("Image"));
        _Parent.AddChildOnEnd(pImage);
        pImage->SetImage(UiTest::MakeSolidMaterial(m_Manager, _pMaterial, _r, _g, _b));
        return pImage;
    }
    CText* Caption(CWindow& _Parent, const Engine::CTypedResourceHandle<Engine::CZKFont>& _Font)
    {
        auto* pText = new CText(Base::CCRCString("Text"));
        _Parent.AddChildOnEnd(pText);
        pText->SetFont(_Font);
        pText->SetColor(Maths::CColor(1, 1, 1, 1));
        return pText;
    }
};
} // namespace

TEST_F(GLFormTest, FormColoursTextCaretTickAndCaption)
{
    const SPixel Blue{0, 0, 160}, Grey{60, 60, 60}, Red{200, 0, 0}, White{255, 255, 255}, Tick{128, 128, 128};
    CDefaultStyleManager Defaults;
    auto Font = UiTest::MakeSyntheticFont(m_Manager);
    {
        CForm Form(Base::CCRCString("Form"));
        Form.Show();
        // The background: a back image holding a blue picture over the whole form.
        auto* pBack = new CBackImage(Base::CCRCString("Back"));
        Form.AddChildOnEnd(pBack);
        Fill(*pBack, "blue", 0, 0, 160);

        // A text box (8, 8) - (68, 25) with "AB": glyphs from x 8 to 18, the
        // line centred at y 13 to 20, the caret after the B at x 18.
        auto* pBox = Place<CTextBox>(Form, "Box", 8, 8, 60, 17);
        Fill(*pBox, "grey", 60, 60, 60);
        Caption(*pBox, Font);
        pBox->SetText("AB");
        pBox->SetFocus();
        Engine::CKeyboard Keyboard;
        pBox->OnKeyDown(Keyboard, Engine::KeyScanCode::End);
        ASSERT_FLOAT_EQ(pBox->GetCaretOffset(), 10.0f);

        // A check box (8, 40) - (23, 56) whose image follows the style's
        // Checked state class: the built-in tick at 1:1.
        CStyleClass* pClass = UiTest::AddClass(Style(), "CheckBox");
        pClass->SetImage(Defaults.GetMaterial("DefaultStyleUncheckedImage"));
        UiTest::AddStateClass(*pClass, WindowState::Checked)
            ->SetImage(Defaults.GetMaterial("DefaultStyleCheckedImage"));
        auto* pCheck = Place<CCheckBox>(Form, "Check", 8, 40, 15, 16);
        CImage* pCheckImage = Fill(*pCheck, "unused", 0, 0, 0);
        pCheckImage->SetStyle(m_Style);
        pCheckImage->SetStyleClassName("CheckBox");
        pCheck->Check();

        // A button (40, 40) - (88, 56): a red picture under a white "OK".
        auto* pButton = Place<CButton>(Form, "Ok", 40, 40, 48, 16);
        Fill(*pButton, "red", 200, 0, 0);
        Caption(*pButton, Font);
        pButton->SetText("OK");

        DrawFrame(Form);
        ExpectPixel(100, 80, Blue, "form background");
        ExpectPixel(40, 16, Grey, "text box");
        ExpectPixel(10, 16, White, "glyph A");
        ExpectPixel(15, 16, White, "glyph B");
        ExpectPixel(18, 16, White, "caret");
        ExpectPixel(19, 16, Grey, "right of the caret");
        ExpectPixel(18, 11, Grey, "above the caret's line");
        ExpectPixel(8 + 6, 40 + 10, Tick, "tick");
        ExpectPixel(8 + 1, 40 + 2, Tick, "check box border");
        ExpectPixel(8 + 11, 40 + 12, White, "check box inside");
        ExpectPixel(42, 43, White, "glyph O");
        ExpectPixel(60, 50, Red, "button");

        // In the hidden half of the blink the caret is not drawn.
        pBox->Update(0.5f);
        ASSERT_FALSE(pBox->IsCaretShown());
        DrawFrame(Form);
        ExpectPixel(18, 16, Grey, "no caret");
        ExpectPixel(15, 16, White, "glyph B");
    }
    Font.Release();
}
