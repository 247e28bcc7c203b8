// The GUI manager as the application knows it: the global accessor and the
// reference size.

#include "tests/ui/UiTestSupport.h"

#include "ui/Window.h"

using namespace GUI;

namespace
{
// A GUI of another kind, as an engine test would install.
class CForeignGui : public Engine::IGuiManager
{
public:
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
    ASSERT_EQ(Engine::CApplication::GetInstance(), nullptr);
    EXPECT_EQ(GetGuiManager(), nullptr) << "no application";
    EXPECT_EQ(GetReferenceSize().width, 0.0f);

    AppTest::CTestApplication* pApplication = AppTest::CTestApplication::Create();
    EXPECT_EQ(GetGuiManager(), nullptr) << "an application without a GUI manager";

    CGuiManager manager;
    EXPECT_TRUE(manager.IsKindOf(Base::CActor::StaticTypeId()));
    EXPECT_TRUE(manager.IsKindOf(Engine::IGuiManager::StaticTypeId()));
    EXPECT_TRUE(manager.IsKindOf(Engine::IRenderable::StaticTypeId()));
    manager.SetReferenceSize(Engine::CViewport(10, 20, 1024, 768));
    pApplication->SetGuiManager(&manager);
    EXPECT_EQ(GetGuiManager(), &manager);
    EXPECT_EQ(GetReferenceSize().width, 1024.0f);
    EXPECT_EQ(GetReferenceSize().height, 768.0f);
    {
        CWindow window(Base::CCRCString("Form"));
        EXPECT_EQ(window.GetAbsoluteSize().width, 1024.0f);
        // The reference size may change; windows that exist are not laid out again.
        manager.SetReferenceSize(Engine::CViewport(0, 0, 800, 600));
        EXPECT_EQ(window.GetAbsoluteSize().width, 1024.0f);
    }

    CForeignGui foreign;
    pApplication->SetGuiManager(&foreign);
    EXPECT_CHECK_FAILS(GetGuiManager(), "Bad cast, object type is not this one");
    pApplication->SetGuiManager(nullptr);
    Engine::CApplication::DestroyInstance();
}
