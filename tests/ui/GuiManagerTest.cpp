// The GUI manager: the global accessor and the reference size; start and
// stop; modules; the routing of input and the order of drawing; and a form
// built from files, clicked through the manager and drawn.

#include "tests/ui/GuiTestSupport.h"

#include "ui/Button.h"
#include "ui/FadeForm.h"
#include "ui/FocusManager.h"
#include "ui/GuiCommandInterpreter.h"
#include "ui/Image.h"
#include "ui/MessageBox.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollableFrame.h"
#include "ui/Text.h"
#include "ui/Window.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "tests/engine/render/RecordedDraws.h"

using namespace GUI;

using UiTest::CClickCount;

namespace
{
// A GUI of another kind, as an engine test would install.
class CForeignGui : public Engine::IGuiManager
{
public:
    // The overrides do nothing and take nothing. What the test needs is a GUI manager that is not
    // a CGuiManager.
    void Render(Engine::CRenderer& /*_Renderer*/) override {}
    bool OnMouseButtonDown(Engine::CMouse&, Engine::MouseButton::Type) override { return false; }
    bool OnMouseButtonUp(Engine::CMouse&, Engine::MouseButton::Type) override { return false; }
    bool OnMouseMove(Engine::CMouse&, Maths::C2DVector<float>&) override { return false; }
    bool OnMouseWheel(Engine::CMouse&, float) override { return false; }
    bool OnKeyDown(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return false; }
    bool OnKeyUp(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return false; }
    bool OnKeyHeld(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return false; }
    bool OnChar(Engine::CKeyboard&, uint8_t) override { return false; }
};
} // namespace

TEST(GuiManager, GetGuiManagerAnswersTheApplicationsManagerOrNull)
{
    // The application is a single global instance, so the first expectations hold only if no
    // earlier test left one behind.
    ASSERT_EQ(Engine::CApplication::GetInstance(), nullptr);
    EXPECT_EQ(GetGuiManager(), nullptr) << "no application";
    // With no manager to ask, the reference size is zero and no check fails.
    EXPECT_EQ(GetReferenceSize().width, 0.0f);

    AppTest::CTestApplication* pApplication = AppTest::CTestApplication::Create();
    EXPECT_EQ(GetGuiManager(), nullptr) << "an application without a GUI manager";

    // This manager lives on the stack and is never started: the accessor and the reference size
    // work without Start.
    CGuiManager manager;
    EXPECT_TRUE(manager.IsKindOf(Base::CActor::StaticTypeId()));
    EXPECT_TRUE(manager.IsKindOf(Engine::IGuiManager::StaticTypeId()));
    EXPECT_TRUE(manager.IsKindOf(Engine::IRenderable::StaticTypeId()));
    // The viewport's origin of 10, 20 is there to show that it does not count: the size stays 1024
    // by 768.
    manager.SetReferenceSize(Engine::CViewport(10, 20, 1024, 768));
    pApplication->SetGuiManager(&manager);
    EXPECT_EQ(GetGuiManager(), &manager);
    EXPECT_EQ(GetReferenceSize().width, 1024.0f);
    EXPECT_EQ(GetReferenceSize().height, 768.0f);
    {
        // A window without a parent takes its size from the reference size when it is made. The
        // inner scope ends its life while the manager is still installed.
        CWindow window(Base::CCRCString("Form"));
        EXPECT_EQ(window.GetAbsoluteSize().width, 1024.0f);
        // The reference size may change; windows that exist are not laid out again.
        manager.SetReferenceSize(Engine::CViewport(0, 0, 800, 600));
        EXPECT_EQ(window.GetAbsoluteSize().width, 1024.0f);
    }

    CForeignGui foreign;
    pApplication->SetGuiManager(&foreign);
    // A manager of another class fails the check. Null is the answer only when there is no
    // application or no manager.
    EXPECT_CHECK_FAILS(GetGuiManager(), "Bad cast, object type is not this one");
    // Both managers are locals of this test, so the application lets go of them before it is
    // destroyed.
    pApplication->SetGuiManager(nullptr);
    Engine::CApplication::DestroyInstance();
}

namespace
{
using UiTest::CStartedGuiTest;

// Adds three helpers to the started GUI: one draws a frame through the manager and decodes it, one
// puts a shown form in a module, and one offers every kind of input and counts how many were
// taken.
class GuiManagerTest : public CStartedGuiTest
{
protected:
    // One frame of the manager, decoded.
    std::vector<RenderTest::CRecordedDraw> Draw()
    {
        m_Renderer.SetDefaultRenderStates();
        m_Renderer.Clear(m_Renderer.GetViewport());
        m_Renderer.BeginScene(m_Renderer.GetViewport());
        // Forgets the calls recorded while the frame was being set up, so that the clear above is
        // not decoded as part of the GUI's drawing.
        m_Renderer.ClearCalls();
        m_pGui->Render(m_Renderer);
        m_Renderer.EndScene();
        return RenderTest::DecodeRecordedDraws(m_Renderer);
    }
    // A shown form covering the screen, in the module.
    static CForm* AddForm(CGuiModule& _Module, const char* _pName)
    {
        // The form is handed to the module and goes with it, so callers keep the pointer only for
        // as long as the module lives.
        auto* pForm = new CForm(Base::CCRCString(_pName));
        _Module.AddForm(pForm);
        pForm->Show();
        return pForm;
    }
    // Every input through the manager; how many were taken.
    int Offer()
    {
        Maths::C2DVector<float> Movement;
        // The pointer is left at this place afterwards; a test that needs another position sets it
        // again.
        m_Mouse.SetPosition(Maths::CFloat2(500, 400));
        int iTaken = 0;
        // Each handler answers a bool that adds 0 or 1, so the total runs from 0 to 8.
        iTaken += m_pGui->OnMouseMove(m_Mouse, Movement);
        iTaken += m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
        iTaken += m_pGui->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
        iTaken += m_pGui->OnMouseWheel(m_Mouse, 1.0f);
        iTaken += m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Escape);
        iTaken += m_pGui->OnKeyUp(m_Keyboard, Engine::KeyScanCode::Escape);
        iTaken += m_pGui->OnKeyHeld(m_Keyboard, Engine::KeyScanCode::Escape);
        iTaken += m_pGui->OnChar(m_Keyboard, 'a');
        return iTaken;
    }
};

// Appends its name to a list shared by several recorders, so the list shows which forms got a
// press and in what order. The list is held by reference and must outlive the recorder.
class CPressRecorder : public CForm::MouseButtonSubscriber
{
public:
    CPressRecorder(std::vector<std::string>& _Calls, const char* _pName) : m_Calls(_Calls), m_pName(_pName) {}
    void operator()(Engine::CMouse&, Engine::MouseButton::Type) override { m_Calls.push_back(m_pName); }

private:
    std::vector<std::string>& m_Calls;
    const char* m_pName;
};

// Clears and destroys a module from inside its own form's press.
class CModuleKiller : public CForm::MouseButtonSubscriber
{
public:
    void operator()(Engine::CMouse&, Engine::MouseButton::Type) override
    {
        // This runs while the manager is still dispatching the press to a form of this very
        // module. The module is emptied first and then destroyed, so the dispatch must not touch
        // freed objects when it returns.
        m_pModule->Clear(true);
        m_pGui->DestroyModule(m_pModule);
    }
    // The test sets both pointers before registering the object; the handler uses them unchecked.
    CGuiManager* m_pGui = nullptr;
    CGuiModule* m_pModule = nullptr;
};
} // namespace

TEST_F(GuiManagerTest, StartMakesTheGuiAndStopTakesItDown)
{
    EXPECT_NE(m_pGui->GetComponentFactory(), nullptr);
    EXPECT_NE(m_pGui->GetGuiCommandInterpreter(), nullptr);
    EXPECT_NE(m_pGui->GetDefaultStyleManager(), nullptr);
    EXPECT_NE(m_pGui->GetCursor(), nullptr);
    EXPECT_NE(m_pGui->GetFocusManager(), nullptr);
    ASSERT_NE(m_pGui->GetSystemModule(), nullptr);
    EXPECT_EQ(m_pGui->GetSystemModule()->GetName(), Base::CCRCString("SystemModule"));
    EXPECT_TRUE(m_pGui->GetSystemModule()->DoesHandleInputs());
    // The system module is kept apart from the named modules: it has its own accessor, and a
    // search by its name finds nothing.
    EXPECT_EQ(m_pGui->GetModule("SystemModule"), nullptr);
    // Only the extension matters here, as no such file exists. Start registers these loaders, and
    // after Stop the second one is checked to be gone.
    EXPECT_TRUE(m_Manager.GetLoaderManager()->HasLoader(Base::CFileName("a.tvkzkcci")));
    EXPECT_TRUE(m_Manager.GetLoaderManager()->HasLoader(Base::CFileName("a.tvkzkiss")));
    EXPECT_NE(Base::CCommandInterpreter::GetCommandFactory("WindowPosition"), nullptr);

    // Modules made or given, with forms, go with Stop; so does the GUI.
    CGuiModule* pMade = m_pGui->CreateModule("Menu");
    AddForm(*pMade, "Form");
    // A module can also be built by hand with the manager's focus manager and passed in. From
    // AddModule on, the manager disposes of it and the test does not delete it.
    auto* pGiven = new CGuiModule(Base::CCRCString("Debug"), m_pGui->GetFocusManager());
    m_pGui->AddModule(pGiven);
    AddForm(*pGiven, "Panel");
    EXPECT_EQ(m_pGui->GetModule("Debug"), pGiven);
    // A message box is left open on purpose, so that Stop has to take down a GUI in use.
    ShowMessageBox("", "T", "X", "", "", "", "", nullptr);
    m_pGui->Stop();
    // A second Stop in a row has to do nothing. After the first one the module pointers above are
    // dangling and must not be used.
    m_pGui->Stop();
    EXPECT_EQ(m_pGui->GetSystemModule(), nullptr);
    EXPECT_EQ(m_pGui->GetComponentFactory(), nullptr);
    EXPECT_EQ(m_pGui->GetFadeForm(), nullptr);
    EXPECT_TRUE(m_pGui->GetModules().empty());
    EXPECT_EQ(m_pGui->GetChildCount(), 0u);
    EXPECT_FALSE(m_Manager.GetLoaderManager()->HasLoader(Base::CFileName("a.tvkzkiss")));
    EXPECT_FALSE(GetDefaultStyle().IsValid());

    // And again in the same process.
    ASSERT_TRUE(m_pGui->Start());
    // A restarted GUI begins covered by its fade again, as it did after the first Start.
    EXPECT_TRUE(m_pGui->GetFadeForm()->IsVisible());
    CWindow* pButton = Factory().CreateComponent("Button", "B");
    EXPECT_NE(pButton, nullptr);
    CComponentFactory::DestroyComponent(pButton);
}

TEST_F(GuiManagerTest, ModulesByName)
{
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    EXPECT_EQ(m_pGui->GetModule("Menu"), pMenu);
    // A new module takes no input until ActivateInputHandle is called on it.
    EXPECT_FALSE(pMenu->DoesHandleInputs());
    EXPECT_EQ(pMenu->GetParent(), m_pGui.get());
    // Names are unique among the manager's modules; a duplicate fails a check and does not return
    // the existing module.
    EXPECT_CHECK_FAILS(m_pGui->CreateModule("Menu"), "A module called 'Menu' already exists");

    // Detaching only takes the module out of the list and clears its parent. The object stays
    // alive and belongs to the caller, who here gives it back before having it destroyed.
    m_pGui->DetachModule(pMenu);
    EXPECT_EQ(m_pGui->GetModule("Menu"), nullptr);
    EXPECT_EQ(pMenu->GetParent(), nullptr);
    m_pGui->AddModule(pMenu);
    m_pGui->DestroyModule(pMenu);
    // Both calls accept null and do nothing.
    m_pGui->DestroyModule(nullptr);
    m_pGui->DetachModule(nullptr);
    EXPECT_TRUE(m_pGui->GetModules().empty());
}

TEST_F(GuiManagerTest, InputGoesToTheSystemModuleFirstThenTheLastModule)
{
    // A fade of zero length ends at once, with no Update needed. Without it the opening fade would
    // still cover the screen.
    m_pGui->FadeOut(0.0f, nullptr);
    EXPECT_EQ(Offer(), 0) << "nothing takes input";
    CGuiModule* pFirst = m_pGui->CreateModule("First");
    CGuiModule* pSecond = m_pGui->CreateModule("Second");
    std::vector<std::string> Calls;
    // The recorders are locals while the forms belong to the GUI, so a recorder has to be
    // unregistered, or its form destroyed, before the test ends.
    CPressRecorder First(Calls, "first"), Second(Calls, "second"), System(Calls, "system");
    AddForm(*pFirst, "A")->RegisterToEventMouseButtonDown(&First);
    AddForm(*pSecond, "B")->RegisterToEventMouseButtonDown(&Second);
    EXPECT_EQ(Offer(), 0) << "modules whose input is off";

    pFirst->ActivateInputHandle();
    pSecond->ActivateInputHandle();
    m_Mouse.SetPosition(Maths::CFloat2(10, 10));
    // Both modules take input now, and the press goes to the one created last.
    EXPECT_TRUE(m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    // A hidden module is passed over even though its input is on, so the next press falls to the
    // first module.
    pSecond->Hide();
    EXPECT_TRUE(m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    // The system module comes before the others although its form was added last.
    AddForm(*m_pGui->GetSystemModule(), "S")->RegisterToEventMouseButtonDown(&System);
    EXPECT_TRUE(m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    // Three presses leave three entries, so each press stopped at the first module that took it.
    EXPECT_EQ(Calls, (std::vector<std::string>{"second", "first", "system"}));

    // A handler that destroys its own module: deleted after the dispatch.
    CForm* pSystemForm = m_pGui->GetSystemModule()->GetForm("S");
    // With the system form hidden and the second module still hidden, the next press can only
    // reach the first module.
    pSystemForm->UnregisterFromEventMouseButtonDown(&System);
    pSystemForm->Hide();
    CModuleKiller Killer;
    Killer.m_pGui = m_pGui.get();
    Killer.m_pModule = pFirst;
    pFirst->GetForm("A")->RegisterToEventMouseButtonDown(&Killer);
    // The press still counts as taken although its module was destroyed on the way.
    EXPECT_TRUE(m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    EXPECT_EQ(m_pGui->GetModule("First"), nullptr);
    EXPECT_EQ(m_pGui->GetModules().size(), 1u);
    pSecond->Show();
    // The second module lives until the GUI stops, which is after this local recorder is gone.
    pSecond->GetForm("B")->UnregisterFromEventMouseButtonDown(&Second);
}

TEST_F(GuiManagerTest, RightAfterStartTheScreenIsClearedBlack)
{
    // The opaque fade over the whole screen is a clear, not a quad.
    EXPECT_TRUE(Draw().empty());
    EXPECT_TRUE(m_Renderer.IsViewportCovered());
    // Opaque black: the alpha byte is 0xFF and the three color bytes are zero.
    EXPECT_EQ(m_Renderer.GetViewportCoverColor(), 0xFF000000u);

    // Modules in creation order, then the system module.
    m_pGui->FadeOut(0.0f, nullptr);
    EXPECT_TRUE(Draw().empty());
    // Once the fade is gone the cover goes too, and with no forms shown nothing at all is drawn.
    EXPECT_FALSE(m_Renderer.IsViewportCovered());
}

// What the pointer holds over the scene (a tower to place) is drawn after
// every form, the system module's too (a hint over the field), and not while
// a fade covers the screen.
TEST_F(GuiManagerTest, TheHeldDrawingComesAboveEveryForm)
{
    const UiTest::SGuiFiles Files = UiTest::WriteGuiFiles(m_Manager);
    // "TestForm" is not one of the built-in instruction sets; it comes with the written files, so
    // the style is loaded before the form is created.
    m_pGui->ChangeStyleFromFile(Base::CFileName(Files.m_strStyle));
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    // The same form goes into an ordinary module and into the system module, so two button
    // pictures must come before the held drawing.
    for (CGuiModule* pModule : {pMenu, m_pGui->GetSystemModule()})
    {
        CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Form");
        ASSERT_NE(pForm, nullptr);
        pModule->AddForm(pForm);
        pForm->Show();
    }
    class CHeld : public Engine::IRenderable
    {
    public:
        void Render(Engine::CRenderer& _Renderer) override
        {
            // The quad uses the button's own material, so only its unusual corners, (1, 2) and (3,
            // 4), tell it from a button.
            _Renderer.DrawQuad(Maths::CRect(1, 2, 3, 4), m_Material, Maths::colorWhite());
        }
        Engine::CTypedResourceHandle<Engine::CMaterial> m_Material;
    } held;
    held.m_Material = m_Manager.LoadResource(Base::CFileName(Files.m_strButtonMaterial));
    ASSERT_TRUE(held.m_Material.IsValid());
    const std::string strButton = Base::CFileName(Files.m_strButtonMaterial).GetFullFileName();
    // Answers how many button pictures were drawn before the held quad, or -1 when the quad was
    // not drawn at all.
    const auto heldAt = [&](const std::vector<RenderTest::CRecordedDraw>& _Draws)
    {
        int iButtons = 0;
        for (const RenderTest::CRecordedDraw& draw : _Draws)
        {
            // The held quad is looked for before the material is compared, since by its material
            // it would be counted as a button.
            if (draw.GetBounds().m_Min.x == 1.0f && draw.GetBounds().m_Max.y == 4.0f)
                return iButtons;
            iButtons += draw.m_strMaterialName == strButton ? 1 : 0;
        }
        return -1;
    };
    m_pGui->FadeOut(0.0f, nullptr);
    m_pGui->SetHeldDrawing(&held);
    EXPECT_EQ(m_pGui->GetHeldDrawing(), &held);
    EXPECT_EQ(heldAt(Draw()), 2) << "after both forms' buttons";
    // A zero-length fade to black covers the screen at once, so the very next frame shows its
    // effect.
    m_pGui->FadeIn(Maths::colorBlack(), 0.0f, nullptr, nullptr);
    EXPECT_EQ(heldAt(Draw()), -1) << "hidden by the fade";
    // The manager keeps only a pointer to this local, so it is cleared before the object goes out
    // of scope.
    m_pGui->SetHeldDrawing(nullptr);
}

TEST_F(GuiManagerTest, AFormFromFilesIsClickedAndDrawn)
{
    const UiTest::SGuiFiles Files = UiTest::WriteGuiFiles(m_Manager);
    m_pGui->ChangeStyleFromFile(Base::CFileName(Files.m_strStyle));
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    // Without this the module would refuse all input, and the click count would stay 0 even after
    // the fade is gone.
    pMenu->ActivateInputHandle();
    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Main");
    ASSERT_NE(pForm, nullptr);
    pMenu->AddForm(pForm);
    pForm->Show();
    auto* pPlay = Base::DynamicCast<CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    ASSERT_NE(pPlay, nullptr);
    CClickCount Clicks;
    pPlay->RegisterToEventClick(&Clicks);

    // Covered by the fade at first: the click does not reach the button.
    const Maths::CRect Rect = pPlay->GetRect();
    // The button is 200 wide, from 512 to 712, so a click at x 600 and 20 below its top edge falls
    // inside it.
    EXPECT_FLOAT_EQ(Rect.m_Min.x, 512.0f);
    EXPECT_FLOAT_EQ(Rect.m_Max.x, 712.0f);
    Click(600, Rect.m_Min.y + 20);
    EXPECT_EQ(Clicks.m_iClicks, 0);
    m_pGui->FadeOut(0.0f, nullptr);
    Click(600, Rect.m_Min.y + 20);
    EXPECT_EQ(Clicks.m_iClicks, 1);
    // A later update must not repeat the click: the count stays 1.
    m_pGui->Update(0.016f);
    EXPECT_EQ(Clicks.m_iClicks, 1);

    // The button's picture fills its rectangle; its caption's glyphs lie in it.
    const std::string strButton = Base::CFileName(Files.m_strButtonMaterial).GetFullFileName();
    const std::string strFont = Base::CFileName(Files.m_strDir + "/font.tvkmaterial").GetFullFileName();
    int iImages = 0;
    int iGlyphs = 0;
    // Within the loop body Draw names the element, but the range expression is evaluated outside
    // that scope and still calls the fixture's method.
    for (const RenderTest::CRecordedDraw& Draw : Draw())
    {
        const Maths::CRect Bounds = Draw.GetBounds();
        if (Draw.m_strMaterialName == strButton)
        {
            ++iImages;
            EXPECT_FLOAT_EQ(Bounds.m_Min.x, Rect.m_Min.x);
            EXPECT_FLOAT_EQ(Bounds.m_Max.y, Rect.m_Max.y);
        }
        else if (Draw.m_strMaterialName == strFont)
        {
            // A glyph is a quad of four vertices, and one draw may carry several. If "Play" comes
            // as a single draw, its 16 vertices count as 4 glyphs.
            iGlyphs += int(Draw.m_Vertices.size() / 4);
            EXPECT_GE(Bounds.m_Min.x, Rect.m_Min.x);
            EXPECT_LE(Bounds.m_Max.x, Rect.m_Max.x);
            EXPECT_GE(Bounds.m_Min.y, Rect.m_Min.y);
            EXPECT_LE(Bounds.m_Max.y, Rect.m_Max.y);
        }
    }
    EXPECT_EQ(iImages, 1);
    EXPECT_EQ(iGlyphs, 4) << "P, l, a, y";
    pPlay->UnregisterFromEventClick(&Clicks);
}

TEST_F(GuiManagerTest, APointerAtRestIsTakenWhenAScreenAppearsAndHoverGoesWithTheScreen)
{
    m_pGui->ChangeStyleFromFile(Base::CFileName(UiTest::WriteGuiFiles(m_Manager).m_strStyle));
    m_pGui->FadeOut(0.0f, nullptr);
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Main");
    ASSERT_NE(pForm, nullptr);
    pMenu->AddForm(pForm);
    auto* pPlay = Base::DynamicCast<CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    CClickCount Clicks;
    pPlay->RegisterToEventClick(&Clicks);
    // The button already has its rectangle although the form has not been shown yet.
    const Maths::CRect Rect = pPlay->GetRect();
    const float fX = (Rect.m_Min.x + Rect.m_Max.x) / 2;
    const float fY = (Rect.m_Min.y + Rect.m_Max.y) / 2;
    // Sends no mouse move, so the hover that the press needs has to come from the manager itself.
    const auto PressAndRelease = [&]
    {
        m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
        m_pGui->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
    };

    // The pointer rests where the button appears: the first click is taken.
    MoveTo(fX, fY);
    pForm->Show();
    // Showing the form does not hover the button at once; it leaves a refresh pending, which must
    // be settled before the next press is handled.
    EXPECT_TRUE(m_pGui->IsPointerRefreshPending());
    PressAndRelease();
    EXPECT_EQ(Clicks.m_iClicks, 1);
    EXPECT_TRUE(pPlay->IsOver());

    // Hidden, the form keeps no hover; shown again away from the pointer, none.
    pForm->Hide();
    // The pointer has not moved, so it is the hiding that clears the hover. A button left hovered
    // would look lit when the form returns.
    EXPECT_FALSE(pPlay->IsOver());
    // The pointer goes well outside the button, so the second show has nothing to hover.
    MoveTo(10, 10);
    pForm->Show();
    EXPECT_FALSE(pPlay->IsOver());

    // A press dispatched before the move of its own frame still finds the button.
    m_Mouse.SetPosition(Maths::CFloat2(fX, fY));
    PressAndRelease();
    EXPECT_EQ(Clicks.m_iClicks, 2);
    pPlay->UnregisterFromEventClick(&Clicks);
}

// Rows scrolled by the wheel under a pointer at rest: the row now under it is
// hovered and takes the next click, the row it left is not.
TEST_F(GuiManagerTest, AWheelScrollUnderAPointerAtRestMovesTheHoverWithTheRows)
{
    m_pGui->FadeOut(0.0f, nullptr);
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    auto* pForm = new CForm(Base::CCRCString("Profiles"));
    // The list is 100 high and gets four rows of 50, so two rows fit and the rest can be reached
    // only by scrolling.
    auto* pList = new CScrollableFrame(Base::CCRCString("List"));
    pForm->AddChild(pList);
    pList->SetAbsoluteSize(Maths::CSize2f(200, 100));
    auto* pBar = new CScrollBar(Base::CCRCString("VScroll"));
    pList->AddChildOnEnd(pBar);
    // The bar fills x from 180 to 200, the right edge of the list. The rows are 150 wide, so they
    // stay clear of it.
    pBar->SetAbsolutePosition(Maths::CFloat2(180, 0));
    pBar->SetAbsoluteSize(Maths::CSize2f(20, 100));
    CButton* Rows[4] = {};
    CClickCount Clicks[4];
    for (int i = 0; i < 4; ++i)
    {
        Rows[i] = new CButton(Base::CCRCString("Row"));
        // Resizing is switched off before the row joins the list, so that the list does not change
        // the row's size.
        Rows[i]->SetResizeWithParent(false);
        pList->AddChildOnEnd(Rows[i]);
        Rows[i]->SetAbsoluteSize(Maths::CSize2f(150, 50));
        // The rows start at 0, 50, 100 and 150.
        Rows[i]->SetAbsoluteY(50.0f * float(i));
        Rows[i]->RegisterToEventClick(&Clicks[i]);
    }
    pMenu->AddForm(pForm);
    pForm->Show();
    pList->Update(0.0f);

    // The point lies in the middle of the first row and does not move again in this test.
    MoveTo(50, 25);
    ASSERT_TRUE(Rows[0]->IsOver());
    // One notch down moves the rows up by one row's height: the second goes from 50 to 0 and the
    // first from 0 to -50, out from under the pointer.
    EXPECT_TRUE(m_pGui->OnMouseWheel(m_Mouse, -1.0f));
    ASSERT_FLOAT_EQ(Rows[1]->GetRect().m_Min.y, 0.0f) << "one row up";
    // The press comes straight after the wheel with no move in between, so the hover must already
    // follow the scrolled rows or be brought up to date by the press.
    m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
    m_pGui->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
    EXPECT_EQ(Clicks[1].m_iClicks, 1);
    EXPECT_EQ(Clicks[0].m_iClicks, 0);
    EXPECT_TRUE(Rows[1]->IsOver());
    EXPECT_FALSE(Rows[0]->IsOver());
    // The counters are locals of this test, while the rows live on with the form.
    for (int i = 0; i < 4; ++i)
        Rows[i]->UnregisterFromEventClick(&Clicks[i]);
}

TEST_F(GuiManagerTest, EscapeClicksTheFormsBackOrCancelButton)
{
    // The opening fade is left in place here. Keys reach the form beneath it, whereas
    // AFormFromFilesIsClickedAndDrawn shows that a click does not.
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    auto* pForm = new CForm(Base::CCRCString("Options"));
    // A picture named Back and a hidden Cancel come first: neither is pressed.
    auto* pPicture = new CImage(Base::CCRCString("Back"));
    auto* pCancel = new CButton(Base::CCRCString("Cancel"));
    auto* pBack = new CButton(Base::CCRCString("Back"));
    // The children are added in this order so that both wrong candidates precede the right one.
    // The list type is spelled out because the three pointers differ in class and none could be
    // deduced.
    for (CWindow* pChild : std::initializer_list<CWindow*>{pPicture, pCancel, pBack})
        pForm->AddChild(pChild);
    pCancel->Hide();
    pMenu->AddForm(pForm);
    pForm->Show();
    CClickCount Backs;
    CClickCount Cancels;
    pBack->RegisterToEventClick(&Backs);
    pCancel->RegisterToEventClick(&Cancels);

    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Escape));
    EXPECT_EQ(Backs.m_iClicks, 1);
    EXPECT_EQ(Cancels.m_iClicks, 0);
    // A plain form has no default button; a disabled Back is not pressed.
    EXPECT_FALSE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    // With Back disabled and Cancel hidden no button is left to press, so the key is not taken and
    // the count stays at 1.
    pBack->Disable();
    EXPECT_FALSE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Escape));
    EXPECT_EQ(Backs.m_iClicks, 1);

    pBack->UnregisterFromEventClick(&Backs);
    pCancel->UnregisterFromEventClick(&Cancels);
    // The form is destroyed while it is still in its module, so its destruction must also be sound
    // for the module, which lives until the GUI stops.
    CComponentFactory::DestroyComponent(pForm);
}

// A form told its keys' buttons by name (a results panel: Return its first
// choice, Escape its Menu) clicks those, found at any depth; a hidden one is
// not pressed, and Alt+Return stays the full-screen switch's.
TEST_F(GuiManagerTest, AFormToldItsKeysButtonsClicksThoseByName)
{
    CGuiModule* pMenu = m_pGui->CreateModule("Menu");
    pMenu->ActivateInputHandle();
    auto* pForm = new CForm(Base::CCRCString("Results"));
    auto* pRow = new CFrame(Base::CCRCString("Row"));
    auto* pNext = new CButton(Base::CCRCString("Next"));
    auto* pMenuButton = new CButton(Base::CCRCString("Menu"));
    auto* pBack = new CButton(Base::CCRCString("Back"));
    pForm->AddChild(pRow);
    // Next sits one level down, inside the row, so finding it takes a search deeper than the
    // form's direct children.
    pRow->AddChild(pNext);
    pForm->AddChild(pMenuButton);
    pForm->AddChild(pBack);
    pMenu->AddForm(pForm);
    pForm->Show();
    // Both names are set while the form is already shown, and they take effect without another
    // show.
    pForm->SetReturnButton("Next");
    pForm->SetEscapeButton("Menu");
    CClickCount Nexts;
    CClickCount Menus;
    CClickCount Backs;
    pNext->RegisterToEventClick(&Nexts);
    pMenuButton->RegisterToEventClick(&Menus);
    pBack->RegisterToEventClick(&Backs);

    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Escape));
    EXPECT_EQ(Nexts.m_iClicks, 1);
    EXPECT_EQ(Menus.m_iClicks, 1);
    EXPECT_EQ(Backs.m_iClicks, 0) << "the Escape button named replaces Back";
    // This changes only the keyboard's state and sends no event. The manager or form has to look
    // at Alt when Return arrives.
    m_Keyboard.Press(Engine::KeyScanCode::LeftAlt);
    EXPECT_FALSE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    m_Keyboard.Release(Engine::KeyScanCode::LeftAlt);
    pNext->Hide();
    // A named button that is hidden leaves the key untaken; no other button stands in for it.
    EXPECT_FALSE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Return));
    EXPECT_EQ(Nexts.m_iClicks, 1);
    // An empty name brings the plain form's rule back.
    pForm->SetEscapeButton("");
    EXPECT_TRUE(m_pGui->OnKeyDown(m_Keyboard, Engine::KeyScanCode::Escape));
    EXPECT_EQ(Backs.m_iClicks, 1);

    // The Return button wears Selected (the style's mark of the key's
    // button), from the show on, and a new name moves the mark.
    pNext->Show();
    // Only the button was hidden and shown again, not the form, and it wears the mark.
    EXPECT_TRUE(pNext->HasState(GUI::WindowState::Selected)) << "named while the form showed";
    pForm->SetReturnButton("Menu");
    EXPECT_FALSE(pNext->HasState(GUI::WindowState::Selected));
    EXPECT_TRUE(pMenuButton->HasState(GUI::WindowState::Selected));
    // With the form hidden, renaming takes the mark off the old button at once, but the new one
    // gets it only when the form shows again.
    pForm->Hide();
    pForm->SetReturnButton("Next");
    EXPECT_FALSE(pMenuButton->HasState(GUI::WindowState::Selected)) << "the mark left at once";
    EXPECT_FALSE(pNext->HasState(GUI::WindowState::Selected)) << "and comes with the show";
    pForm->Show();
    EXPECT_TRUE(pNext->HasState(GUI::WindowState::Selected)) << "marked as it shows";
    // Back answers Escape again by now, yet it is not marked: the mark belongs to the Return
    // button alone.
    EXPECT_FALSE(pBack->HasState(GUI::WindowState::Selected));

    // The counters are unregistered while the buttons still exist, since the next step destroys
    // the form together with them.
    pNext->UnregisterFromEventClick(&Nexts);
    pMenuButton->UnregisterFromEventClick(&Menus);
    pBack->UnregisterFromEventClick(&Backs);
    CComponentFactory::DestroyComponent(pForm);
}
