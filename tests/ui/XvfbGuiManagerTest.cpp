// The started GUI manager on a real X server (Xvfb): the SDL application with
// the OpenGL renderer offers it the real mouse and keyboard. A form built from
// the test's files is clicked, an input box is typed into without a click
// first, and a message box is closed by its Ok button, all through xdotool.
// Skips itself, saying why, when Xvfb or xdotool is not installed.

#include "tests/ui/GuiTestSupport.h"

#include "ui/Button.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"
#include "ui/TextBox.h"

#include "engine/app/Application.h"
#include "engine/render/GLRenderer.h"
#include "tests/ui/XvfbUiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GUI;

using UiTest::CClickCount;
using UiTest::CInputResults;
using UiTest::CMessageResults;
using UiTest::CSdlApplication;

namespace
{
class XvfbGuiManagerTest : public UiTest::CXvfbUiTest
{
protected:
    // A click on the window's centre in separate frames: a move inside it
    // (the mouse may rest there already: a move to where it is sends
    // nothing), press, release.
    void Click(Engine::CApplication& _Application, const CWindow& _Window)
    {
        const Maths::CRect Rect = _Window.GetRect();
        const int x = int((Rect.m_Min.x + Rect.m_Max.x) / 2);
        const int y = int((Rect.m_Min.y + Rect.m_Max.y) / 2);
        Run(_Application, {"mousemove", "--sync", std::to_string(x - 4), std::to_string(y)});
        Run(_Application, {"mousemove", "--sync", std::to_string(x), std::to_string(y)});
        Run(_Application, {"mousedown", "1"});
        Run(_Application, {"mouseup", "1"});
    }
};
} // namespace

TEST_F(XvfbGuiManagerTest, AFormAndDialogsFromFilesTakeTheRealMouseAndKeyboard)
{
    CSdlApplication* pApplication = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartApplication("Quillmoor GUI test", pApplication));
    ASSERT_TRUE(pApplication->GetRenderer()->IsKindOf(Engine::CGLRenderer::StaticTypeId()));
    Engine::CResourceManager& Manager = *pApplication->GetResourceManager();
    Manager.SetDeferredLoading(false);
    const UiTest::SGuiFiles Files = UiTest::WriteGuiFiles(Manager, "xvfb-gui");

    // The manager as the game runs it: installed, started, under the main actor.
    auto* pGui = new CGuiManager();
    pGui->SetReferenceSize(*pApplication->GetSecondViewport());
    pApplication->SetGuiManager(pGui);
    ASSERT_TRUE(pGui->Start());
    pGui->Activate();
    pApplication->GetMainActor()->AddChild(pGui);

    pGui->ChangeStyleFromFile(Base::CFileName(Files.m_strStyle));
    CGuiModule* pMenu = pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    CForm* pForm = pGui->GetComponentFactory()->CreateComponentAs<CForm>("TestForm", "Main");
    ASSERT_NE(pForm, nullptr);
    pMenu->AddForm(pForm);
    pForm->Show();
    auto* pPlay = Base::DynamicCast<CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    CClickCount Clicks;
    pPlay->RegisterToEventClick(&Clicks);

    const std::string strWindow = m_Xvfb.Query({"search", "--sync", "--name", "Quillmoor GUI test"});
    ASSERT_FALSE(strWindow.empty());
    const std::string strId = strWindow.substr(0, strWindow.find('\n'));
    Run(*pApplication, {"mousemove", "--sync", "5", "5"});
    Run(*pApplication, {"windowfocus", "--sync", strId});

    // Uncovered, the button takes one click.
    pGui->FadeOut(0.0f, nullptr);
    Click(*pApplication, *pPlay);
    EXPECT_EQ(Clicks.m_iClicks, 1);

    // An input box takes typing at once; Ok reports the whole entry.
    CInputResults Inputs;
    CInputBox* pInput = ShowInputBox("TestInputBox", "Name", "", "", "Ok", "Cancel", &Inputs);
    ASSERT_NE(pInput, nullptr);
    const std::string strName = "abcdefghijklmnoprstuvwxyz0123456789ABCDE";
    Run(*pApplication, {"type", "--delay", "30", strName});
    EXPECT_EQ(pInput->GetInputText()->GetText(), strName);
    Click(*pApplication, *pInput->GetOkButton());
    EXPECT_EQ(Inputs.m_Results, std::vector<int>{0});
    EXPECT_EQ(Inputs.m_Texts, std::vector<std::string>{strName});

    // A message box closed by its Ok button reports Ok once.
    CMessageResults Messages;
    ShowMessageBox("TestMessageBox", "Done", "Saved", "Ok", "", "", "", &Messages);
    auto* pBox = Base::DynamicCast<CMessageBox>(pGui->GetSystemModule()->GetForms().back(), true);
    Click(*pApplication, *pBox->GetOkButton());
    EXPECT_EQ(Messages.m_Results, std::vector<int>{0});
    pApplication->Tick();
    EXPECT_EQ(Messages.m_Results.size(), 1u);
    EXPECT_EQ(Clicks.m_iClicks, 1);

    pPlay->UnregisterFromEventClick(&Clicks);
    pApplication->GetMainActor()->RemoveChild(pGui);
    pGui->Stop();
    pApplication->SetGuiManager(nullptr);
    delete pGui;
    EXPECT_FALSE(Engine::CApplication::IsQuitting());
}
