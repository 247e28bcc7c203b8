// Typing on a real X server (Xvfb): the SDL window, the OpenGL renderer and
// the application's own keyboard and mouse paths reach a module holding one
// form with two text boxes, a check box and a button. xdotool clicks and
// types. Skips itself, saying why, when Xvfb or xdotool is not installed.

#include "tests/ui/UiTestSupport.h"

#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/FocusManager.h"
#include "ui/Form.h"
#include "ui/GuiModule.h"
#include "ui/Text.h"
#include "ui/TextBox.h"

#include "engine/app/Application.h"
#include "engine/platform/SdlSystem.h"
#include "engine/render/GLRenderer.h"
#include "tests/ui/XvfbUiTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace GUI;

using UiTest::CClickCount;
using UiTest::CSdlApplication;

namespace
{
// A GUI manager over one module: it draws the module and offers it the input.
class CModuleGui : public CGuiManager
{
public:
    void Render(Engine::CRenderer& _Renderer) override
    {
        if (m_pModule)
            m_pModule->Render(_Renderer);
    }
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override
    {
        return m_pModule && m_pModule->OnMouseButtonDown(_Mouse, _eButton);
    }
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override
    {
        return m_pModule && m_pModule->OnMouseButtonUp(_Mouse, _eButton);
    }
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override
    {
        return m_pModule && m_pModule->OnMouseMove(_Mouse, _Movement);
    }
    bool OnMouseWheel(Engine::CMouse& _Mouse, float _fDelta) override
    {
        return m_pModule && m_pModule->OnMouseWheel(_Mouse, _fDelta);
    }
    bool OnKeyDown(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override
    {
        return m_pModule && m_pModule->OnKeyDown(_Keyboard, _eKey);
    }
    bool OnKeyUp(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override
    {
        return m_pModule && m_pModule->OnKeyUp(_Keyboard, _eKey);
    }
    bool OnKeyHeld(Engine::CKeyboard& _Keyboard, Engine::KeyScanCode::Value _eKey) override
    {
        return m_pModule && m_pModule->OnKeyHeld(_Keyboard, _eKey);
    }
    bool OnChar(Engine::CKeyboard& _Keyboard, uint8_t _uCharacter) override
    {
        return m_pModule && m_pModule->OnChar(_Keyboard, _uCharacter);
    }
    CGuiModule* m_pModule = nullptr;
};

class XvfbTextBoxTest : public UiTest::CXvfbUiTest
{
protected:
    // A click in separate frames: move, press, release.
    void Click(Engine::CApplication& _Application, int _x, int _y)
    {
        Run(_Application, {"mousemove", "--sync", std::to_string(_x), std::to_string(_y)});
        Run(_Application, {"mousedown", "1"});
        Run(_Application, {"mouseup", "1"});
    }
    // A text box with a "Text" child of the font, filling its box.
    static CTextBox* NewBox(CForm& _Form, float _y,
                            const Engine::CTypedResourceHandle<Engine::CZKFont>& _Font)
    {
        auto* pBox = new CTextBox(Base::CCRCString("Box"));
        pBox->SetResizeWithParent(false);
        _Form.AddChildOnEnd(pBox);
        pBox->SetAbsolutePosition(Maths::CFloat2(100, _y));
        pBox->SetAbsoluteSize(Maths::CSize2f(300, 30));
        auto* pText = new CText(Base::CCRCString("Text"));
        pBox->AddChildOnEnd(pText);
        pText->SetFont(_Font);
        return pBox;
    }
};
} // namespace

TEST_F(XvfbTextBoxTest, TypingReachesTheFocusedTextBoxOnly)
{
    CSdlApplication* pApplication = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartApplication("Quillmoor typing test", pApplication));
    ASSERT_TRUE(pApplication->GetRenderer()->IsKindOf(Engine::CGLRenderer::StaticTypeId()));
    Engine::CResourceManager& Manager = *pApplication->GetResourceManager();
    Manager.SetDeferredLoading(false);

    // The synthetic font, with an 'é' (Latin-1 0xE9) drawn like the 'e'.
    auto Font = UiTest::MakeSyntheticFont(Manager);
    Engine::CFontCharacter Accented = UiTest::GlyphOf('e');
    Accented.m_cCharacter = char(0xE9);
    Font->AddCharacter(Accented);

    CModuleGui gui;
    gui.SetReferenceSize(*pApplication->GetSecondViewport());
    pApplication->SetGuiManager(&gui);
    {
        CFocusManager Focus;
        CGuiModule Module(Base::CCRCString("Test"), &Focus);
        Module.ActivateInputHandle();
        auto* pForm = new CForm(Base::CCRCString("Form"));
        Module.AddForm(pForm);
        pForm->Show();
        CTextBox* pFirst = NewBox(*pForm, 100, Font);
        CTextBox* pSecond = NewBox(*pForm, 200, Font);
        auto* pCheck = new CCheckBox(Base::CCRCString("Check"));
        pCheck->SetResizeWithParent(false);
        pForm->AddChildOnEnd(pCheck);
        pCheck->SetAbsolutePosition(Maths::CFloat2(100, 300));
        pCheck->SetAbsoluteSize(Maths::CSize2f(20, 20));
        auto* pButton = new CButton(Base::CCRCString("Ok"));
        pButton->SetResizeWithParent(false);
        pForm->AddChildOnEnd(pButton);
        pButton->SetAbsolutePosition(Maths::CFloat2(200, 300));
        pButton->SetAbsoluteSize(Maths::CSize2f(100, 30));
        CClickCount Clicks;
        pButton->RegisterToEventClick(&Clicks);
        gui.m_pModule = &Module;

        const std::string strWindow = m_Xvfb.Query({"search", "--sync", "--name", "Quillmoor typing test"});
        ASSERT_FALSE(strWindow.empty());
        const std::string strId = strWindow.substr(0, strWindow.find('\n'));
        Run(*pApplication, {"mousemove", "--sync", "600", "600"});
        Run(*pApplication, {"windowfocus", "--sync", strId});

        // Typing lands in the box last clicked, read back whole.
        Click(*pApplication, 150, 115);
        EXPECT_TRUE(pFirst->HasFocus());
        // xdotool binds a spare key to a character missing from the keyboard
        // map only while it types it: SDL must read the key press meanwhile,
        // so the key is held longer and the window's messages are pumped
        // without drawing frames.
        // xdotool can still lose that press when the machine is loaded (the
        // key is rebound before the server has delivered it): a lost press
        // leaves no character, so it is typed again, at most three times.
        Run(*pApplication, {"type", "--delay", "30", "Ab "});
        for (int iTry = 0; iTry < 3 && pFirst->GetText() != "Ab \xE9"; ++iTry)
        {
            ASSERT_TRUE(m_Xvfb.Inject({"type", "--delay", "600", "\xC3\xA9"}, [] { SDL_PumpEvents(); }));
            pApplication->Tick();
        }
        Run(*pApplication, {"type", "--delay", "30", "z"});
        EXPECT_EQ(pFirst->GetText(), "Ab \xE9z");
        EXPECT_EQ(pSecond->GetText(), "");

        Click(*pApplication, 150, 215);
        EXPECT_TRUE(pSecond->HasFocus());
        EXPECT_FALSE(pFirst->HasFocus());
        Run(*pApplication, {"type", "--delay", "30", "xqyz"});
        EXPECT_EQ(pSecond->GetText(), "xyz") << "the font has no 'q'";
        EXPECT_EQ(pFirst->GetText(), "Ab \xE9z");

        // BackSpace and Delete through the real key path.
        // Key presses are read once a frame: each goes down and up in frames of its own.
        Run(*pApplication, {"key", "BackSpace"});
        for (const char* pKey : {"Left", "Delete"})
        {
            Run(*pApplication, {"keydown", pKey});
            Run(*pApplication, {"keyup", pKey});
        }
        EXPECT_EQ(pSecond->GetText(), "x");
        EXPECT_EQ(pSecond->GetCaretIndex(), 1u);

        // The check box toggles on a click; so does the button click once.
        Click(*pApplication, 110, 310);
        EXPECT_TRUE(pCheck->IsChecked());
        Click(*pApplication, 250, 315);
        EXPECT_EQ(Clicks.m_iClicks, 1);
        EXPECT_FALSE(pSecond->HasFocus()) << "a press elsewhere that reaches the box unfocuses it";

        gui.m_pModule = nullptr;
        pButton->UnregisterFromEventClick(&Clicks);
        Module.Clear(true);
    }
    pApplication->SetGuiManager(nullptr);
    Font.Release();
    EXPECT_FALSE(Engine::CApplication::IsQuitting());
}
