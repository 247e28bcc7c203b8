// End to end on a real X server (Xvfb): the SDL window, the OpenGL renderer
// and the application's own mouse path. A GUI manager made for the test draws
// a button and a slider and offers them the mouse; xdotool clicks and drags.
// Skips itself, saying why, when Xvfb or xdotool is not installed.

#include "ui/Button.h"
#include "ui/GuiManager.h"
#include "ui/Image.h"
#include "ui/Slider.h"

#include "engine/app/Application.h"
#include "engine/app/InitAction.h"
#include "engine/platform/Mouse.h"
#include "engine/platform/SdlSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Viewport.h"
#include "engine/resources/ResourceManager.h"
#include "tests/support/CheckFailure.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/XvfbUiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace GUI;

using UiTest::CClickCount;
using UiTest::CSdlApplication;

namespace
{
// A button (100, 100) to (300, 160) and a slider (100, 300) to (500, 340),
// limits 0 and 100, with a 20 x 40 cursor; both drawn with solid materials.
class CPanel
{
public:
    CPanel()
    {
        Engine::CResourceManager& Manager = *Engine::CResourceManager::GetInstance();
        m_Root.SetAbsoluteSize(Maths::CSize2f(1024, 768));
        UiTest::Place(m_Button, m_Root, 100, 100, 200, 60);
        m_Button.AddChildOnEnd(&m_ButtonImage);
        m_ButtonImage.SetImage(UiTest::MakeSolidMaterial(Manager, "red", 200, 0, 0));
        UiTest::Place(m_Slider, m_Root, 100, 300, 400, 40);
        m_Slider.SetMaxValue(100);
        m_Slider.AddChildOnEnd(&m_SliderImage);
        m_SliderImage.SetImage(UiTest::MakeSolidMaterial(Manager, "grey", 90, 90, 90));
        m_Cursor.SetResizeWithParent(false);
        m_Cursor.SetAbsoluteSize(Maths::CSize2f(20, 40));
        m_Slider.AddChildOnEnd(&m_Cursor);
        m_Cursor.SetImage(UiTest::MakeSolidMaterial(Manager, "white", 255, 255, 255));
        m_Slider.SetValue(0);
        m_Button.RegisterToEventClick(&m_Clicks);
    }
    ~CPanel()
    {
        m_Button.UnregisterFromEventClick(&m_Clicks);
        for (CImage* pImage : {&m_ButtonImage, &m_SliderImage, &m_Cursor})
        {
            pImage->SetImage(Engine::CTypedResourceHandle<Engine::CMaterial>());
            pImage->GetParent()->RemoveChild(pImage);
        }
        m_Root.RemoveChild(&m_Slider);
        m_Root.RemoveChild(&m_Button);
    }

    CWindow m_Root{Base::CCRCString("Root")};
    CButton m_Button{Base::CCRCString("Button")};
    CImage m_ButtonImage{Base::CCRCString("Image")};
    CSlider m_Slider{Base::CCRCString("Slider")};
    CImage m_SliderImage{Base::CCRCString("Image")};
    CImage m_Cursor{Base::CCRCString("Cursor")};
    CClickCount m_Clicks;
};

// Draws the panel and offers it the mouse: the button, then the slider.
class CPanelGui : public CGuiManager
{
public:
    void Render(Engine::CRenderer& _Renderer) override
    {
        if (m_pPanel)
            m_pPanel->m_Root.Render(_Renderer);
    }
    bool OnMouseButtonDown(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override
    {
        return m_pPanel && (m_pPanel->m_Button.OnMouseButtonDown(_Mouse, _eButton) ||
                            m_pPanel->m_Slider.OnMouseButtonDown(_Mouse, _eButton));
    }
    bool OnMouseButtonUp(Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override
    {
        return m_pPanel && (m_pPanel->m_Button.OnMouseButtonUp(_Mouse, _eButton) ||
                            m_pPanel->m_Slider.OnMouseButtonUp(_Mouse, _eButton));
    }
    bool OnMouseMove(Engine::CMouse& _Mouse, Maths::C2DVector<float>& _Movement) override
    {
        return m_pPanel && (m_pPanel->m_Button.OnMouseMove(_Mouse, _Movement) ||
                            m_pPanel->m_Slider.OnMouseMove(_Mouse, _Movement));
    }
    CPanel* m_pPanel = nullptr;
};

class XvfbGuiTest : public UiTest::CXvfbUiTest
{
};
} // namespace

TEST_F(XvfbGuiTest, ClicksAndDragsThroughTheRealMousePath)
{
    CSdlApplication* pApplication = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartApplication("Quillmoor GUI test", pApplication));
    ASSERT_TRUE(pApplication->GetSystem()->IsKindOf(Engine::CSdlSystem::StaticTypeId()));

    CPanelGui gui;
    gui.SetReferenceSize(*pApplication->GetSecondViewport());
    pApplication->SetGuiManager(&gui);
    {
        CPanel panel;
        gui.m_pPanel = &panel;

        const std::string strWindow = m_Xvfb.Query({"search", "--sync", "--name", "Quillmoor GUI test"});
        ASSERT_FALSE(strWindow.empty());
        const std::string strId = strWindow.substr(0, strWindow.find('\n'));
        Run(*pApplication, {"mousemove", "--sync", "150", "130"});
        Run(*pApplication, {"windowfocus", "--sync", strId});

        // A click on the button: press and release in separate frames.
        Run(*pApplication, {"mousemove", "--sync", "160", "135"});
        EXPECT_TRUE(panel.m_Button.IsOver());
        Run(*pApplication, {"mousedown", "1"});
        Run(*pApplication, {"mouseup", "1"});
        EXPECT_EQ(panel.m_Clicks.m_iClicks, 1);

        // A press that leaves the button before the release clicks nothing.
        Run(*pApplication, {"mousedown", "1"});
        Run(*pApplication, {"mousemove", "--sync", "170", "140"});
        Run(*pApplication, {"mousemove", "--sync", "600", "600"});
        Run(*pApplication, {"mouseup", "1"});
        EXPECT_EQ(panel.m_Clicks.m_iClicks, 1);
        EXPECT_EQ(panel.m_Button.GetState(), 0u);

        // A drag from the cursor (centred on x 100 at value 0) ends at the
        // value of the release position.
        Run(*pApplication, {"mousemove", "--sync", "105", "320"});
        Run(*pApplication, {"mousedown", "1"});
        EXPECT_TRUE(panel.m_Slider.IsDragging());
        Run(*pApplication, {"mousemove", "--sync", "250", "320"});
        EXPECT_NEAR(panel.m_Slider.GetValue(), 37.5f, 1e-3f);
        Run(*pApplication, {"mousemove", "--sync", "400", "325"});
        Run(*pApplication, {"mouseup", "1"});
        EXPECT_FALSE(panel.m_Slider.IsDragging());
        EXPECT_NEAR(panel.m_Slider.GetValue(), 75.0f, 1e-3f);
        EXPECT_FLOAT_EQ(panel.m_Cursor.GetAbsoluteX(), 290.0f);

        gui.m_pPanel = nullptr;
    }
    pApplication->SetGuiManager(nullptr);
    EXPECT_FALSE(Engine::CApplication::IsQuitting());
}
