// The display tree's drawing order, the 2D camera and the debug panel.

#include "engine/render/DisplayTree.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDisplay.h"
#include "engine/render/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace
{
// Checks what the display tree, the 2D camera and the debug panel produce without a GPU: a
// recording renderer takes the calls, and the tests look at its matrices and batches. The
// renderable here writes its name into a list shared by reference, so the list shows the order in
// which the tree visited its nodes. The camera test also relies on the active renderer, which must
// be this one after Init and none after Shutdown.
class CNamedRenderable : public IRenderable
{
public:
    CNamedRenderable(std::vector<std::string>& _Order, std::string _strName)
        : m_Order(_Order), m_strName(std::move(_strName))
    {
    }
    void Render(CRenderer& /*_Renderer*/) override { m_Order.push_back(m_strName); }

private:
    std::vector<std::string>& m_Order;
    std::string m_strName;
};
} // namespace

TEST(DisplayTreeTest, RendersDepthFirstInPreOrder)
{
    CRecordingRenderer Renderer;
    std::vector<std::string> Order;
    CNamedRenderable Root(Order, "root"), A(Order, "a"), A1(Order, "a1"), B1(Order, "b1"), C(Order, "c");
    CDisplayTree Tree;
    // The root exists from the start but has no renderable yet, so drawing an untouched tree must
    // be harmless and leave the list empty.
    Tree.Render(Renderer);
    EXPECT_TRUE(Order.empty());

    Tree.GetRoot()->SetValue(&Root);
    CDisplayNode* pA = Tree.GetRoot()->AddNewChildOnEnd();
    pA->SetValue(&A);
    pA->AddNewChildOnEnd()->SetValue(&A1);
    CDisplayNode* pB = Tree.GetRoot()->AddNewChildOnEnd(); // no renderable: its children still draw
    pB->AddNewChildOnEnd()->SetValue(&B1);
    // This node lives on the stack, so it must leave the tree before DeleteAllChildren frees the
    // rest.
    CDisplayNode C_Node(&C);
    Tree.GetRoot()->AddChildOnEnd(&C_Node);
    Tree.Render(Renderer);
    EXPECT_EQ(Order, (std::vector<std::string>{"root", "a", "a1", "b1", "c"}));

    // The tree does not own attached nodes: take ours back, free the others.
    Tree.GetRoot()->RemoveChild(&C_Node);
    Tree.GetRoot()->DeleteAllChildren();
}

TEST(CameraTest, TwoDCameraMapsPixelsToClipSpace)
{
    CRecordingRenderer Renderer;
    ASSERT_TRUE(Renderer.Init(1024, 768));
    CCamera2D Camera;
    Camera.Apply(CViewport(0, 0, 1024, 768), &Renderer);
    const Maths::CMatrix4x4 Matrix = Renderer.GetModelViewProjectionMatrix();
    struct SCase
    {
        Maths::CFloat3 m_In, m_Out;
    };
    // x maps to 2x / 1024 - 1, y to 1 - 2y / 768 and z to 0.5 + z / 2. Pixel (512, 384) lands on
    // (0, 0), and y is flipped because pixel rows count downwards.
    const SCase Cases[] = {
        {{0, 0, 0}, {-1, 1, 0.5f}},  {{1024, 768, 0}, {1, -1, 0.5f}}, {{512, 384, 0}, {0, 0, 0.5f}},
        {{0, 0, -1}, {-1, 1, 0.0f}}, {{0, 0, 1}, {-1, 1, 1.0f}},
    };
    for (const SCase& Case : Cases)
    {
        const Maths::CFloat3 Out = Matrix.TransformPoint(Case.m_In);
        EXPECT_NEAR(Out.x, Case.m_Out.x, 1e-6f);
        EXPECT_NEAR(Out.y, Case.m_Out.y, 1e-6f);
        EXPECT_NEAR(Out.z, Case.m_Out.z, 1e-6f);
    }
    // Without a renderer given, the active one is used.
    EXPECT_EQ(CRenderer::GetActive(), &Renderer);
    // Wipes the first Apply's projection; otherwise 2 / 1024 would still be there and the check
    // would pass without the second Apply doing anything.
    Renderer.SetProjectionMatrix(Maths::CMatrix4x4::GetIdentity());
    Camera.Apply(CViewport(0, 0, 1024, 768));
    EXPECT_FLOAT_EQ(Renderer.GetModelViewProjectionMatrix()[0], 2.0f / 1024.0f);
    Renderer.Shutdown();
    EXPECT_EQ(CRenderer::GetActive(), nullptr);
}

TEST(ViewportTest, DefaultIsAllZero)
{
    const CViewport Viewport;
    EXPECT_EQ(Viewport, CViewport(0, 0, 0, 0));
}

TEST(DebugDisplayTest, LinesVisibilityAndStop)
{
    CDebugDisplay Display;
    EXPECT_TRUE(Display.Start());
    Display.Stop(); // empty: nothing to do
    EXPECT_EQ(Display.AddLine("one"), 0u);
    EXPECT_EQ(Display.AddLine("two"), 1u);
    Display.SetLine("ONE", 0);
    Display.SetLine("five", 5); // past the end: appended at 2
    EXPECT_EQ(Display.GetLines(), (std::vector<Base::CString>{"ONE", "two", "five"}));
    EXPECT_FALSE(Display.IsVisible());
    Display.Show();
    EXPECT_TRUE(Display.IsVisible());
    Display.Hide();
    EXPECT_EQ(Display.GetLines().size(), 3u); // hidden keeps its lines
    CRecordingRenderer Renderer;
    ASSERT_TRUE(Renderer.Init(64, 64));
    // Three lines are still stored, but a hidden panel must not produce a batch.
    Display.Render(Renderer);
    EXPECT_TRUE(Renderer.GetBatches().empty());
    Renderer.Shutdown();
    // Stop drops the lines, where Hide kept them.
    Display.Stop();
    EXPECT_TRUE(Display.GetLines().empty());
}
