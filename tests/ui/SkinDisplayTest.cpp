// Skins inside the GUI: the skin display (placed at its window, scaled when
// made, playing a looping animation, drawing no children), the back image
// (drawing only its children) and the cursor (its pivot on the mouse).

#include "ui/SkinDisplay.h"
#include "ui/BackImage.h"
#include "ui/Cursor.h"
#include "ui/GuiManager.h"
#include "ui/Image.h"

#include "engine/animation/Skin.h"
#include "engine/platform/Mouse.h"
#include "engine/render/Viewport.h"
#include "tests/engine/animation/FigureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace GUI;
using namespace FigureTest;

namespace
{
// Runs in a temporary folder holding "skin.tvkmaterial", the skin files
// "Triangle.tvkskin" (joint "Body" at (10, 20)) and "Pointer.tvkskin" (joint
// "Pivot" at (5, 6)), and the animation "Wave.tvkanimation".
class SkinDisplayTest : public CFigureTest
{
protected:
    // The base fixture comes first because it supplies the resource manager and m_strDir, which
    // the next line uses. The files are written only after the folder has been entered, since they
    // are saved under bare names and would otherwise land wherever the test program was started.
    void SetUp() override
    {
        CFigureTest::SetUp();
        m_Folder.emplace(m_strDir);
        Manager().SaveResource(Manager().GetResource<Engine::CMaterial>("made.tvkmaterial"),
                               Base::CFileName("skin.tvkmaterial"));
        // All three vertices hang on the joint "Body", so the vertex (0, 0) ends up at the joint's
        // own place, (10, 20). The tests below rely on that first vertex for their positions.
        Save(SkinData("triangle", {{"Body", "", 10, 20}}, {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)},
                      {"Body", "Body", "Body"}, {0, 1, 2}),
             "Triangle.tvkskin");
        // The joint "Pivot" at (5, 6) is the offset the cursor tests subtract from the mouse
        // position. Changing it here changes the expected numbers there.
        Save(SkinData("pointer", {{"Pivot", "", 5, 6}}, {Vertex(0, 0), Vertex(1, 0), Vertex(0, 1)},
                      {"Pivot", "Pivot", "Pivot"}, {0, 1, 2}),
             "Pointer.tvkskin");
        // Its one key names "Body", a joint that the triangle skin has and the pointer skin lacks.
        Save(Animation("wave", 1.0f, {Key(0.0f, "Body", 0.0f)}, {}), "Wave.tvkanimation");
    }
    // Undoes SetUp in reverse: the folder is left before the base fixture cleans up after itself.
    void TearDown() override
    {
        m_Folder.reset();
        CFigureTest::TearDown();
    }
    // Takes a bare file name, so it is usable only once m_Folder has been set.
    void Save(const Engine::CResourceHandle& _Handle, const char* _pFile)
    {
        Manager().SaveResource(_Handle, Base::CFileName(_pFile));
    }

    // Optional because its argument is known only after the base SetUp has run, and because
    // TearDown has to end it before the base class does its own part, not when the fixture object
    // is destroyed.
    std::optional<AnimationTest::CCurrentFolder> m_Folder;
};
} // namespace

// Checks the skin's place through the recorded vertices, then that a scale waits for the next
// SetSkinName, and last that hiding stops the drawing. The skin is set after position and size.
TEST_F(SkinDisplayTest, SkinSitsAtTheWindowAndTheScaleAppliesToTheNextSkin)
{
    CSkinDisplay Display(Base::CCRCString("Figure"));
    Display.SetAbsolutePosition(Maths::CFloat2(30, 40));
    Display.SetAbsoluteSize(Maths::CSize2f(100, 100));
    Display.SetSkinName(Base::CFileName("Triangle.tvkskin"));
    ASSERT_NE(Display.GetSkin(), nullptr);
    EXPECT_EQ(Display.GetSkinName().GetFullFileName(), "Triangle.tvkskin");

    // A child is never drawn: one draw, the skin's, with its origin on the window.
    auto* pChild = new CImage(Base::CCRCString("Image"));
    pChild->SetResizeWithParent(false);
    Display.AddChildOnEnd(pChild);
    // The child gets a size and a loaded material of its own, so it has what it needs to be drawn.
    // If the display did draw children, a second draw would be recorded.
    pChild->SetAbsoluteSize(Maths::CSize2f(50, 50));
    auto Material = Manager().GetResource<Engine::CMaterial>("child.tvkmaterial");
    // No file stands behind this material, so it is marked as loaded by hand.
    Material->NotifyLoaded();
    pChild->SetImage(Material);
    std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](Engine::CRenderer& _r) { Display.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Draws[0].m_strMaterialName, "skin.tvkmaterial");
    // Window position plus joint position: 30 + 10 = 40 across and 40 + 20 = 60 down.
    EXPECT_EQ(Draws[0].m_Vertices[0].m_Position.x, 40.0f);
    EXPECT_EQ(Draws[0].m_Vertices[0].m_Position.y, 60.0f);
    // Taken out before it is deleted, because the display is rendered again further down.
    Display.RemoveChild(pChild);
    delete pChild;

    Display.SetScale(2.0f);
    // The skin already shown keeps its scale of 1. Setting the same file name again makes a new
    // skin, and that one takes the 2.
    EXPECT_EQ(Display.GetSkin()->GetScale(), 1.0f);
    Display.SetSkinName(Base::CFileName("Triangle.tvkskin"));
    EXPECT_EQ(Display.GetSkin()->GetScale(), 2.0f);

    // The skin is still set here, so the empty frame is due to hiding alone.
    Display.Hide();
    EXPECT_TRUE(Frame([&](Engine::CRenderer& _r) { Display.Render(_r); }).empty());
}

// Covers the order a caller has to keep: first the skin, then the animation, and the animation
// again after each change of skin.
TEST_F(SkinDisplayTest, AnimationLoopsOnTheSkinAndIsNotCarriedOver)
{
    CSkinDisplay Display(Base::CCRCString("Figure"));
    // An empty name is turned down with false even without a skin, while a real name without a
    // skin fails a check. The two cases must stay apart, since clearing an animation is no error.
    EXPECT_FALSE(Display.SetAnimationName(Base::CFileName()));
    EXPECT_CHECK_FAILS(Display.SetAnimationName(Base::CFileName("Wave.tvkanimation")),
                       "SetAnim done without skin");

    Display.SetSkinName(Base::CFileName("Triangle.tvkskin"));
    EXPECT_TRUE(Display.SetAnimationName(Base::CFileName("Wave.tvkanimation")));
    EXPECT_EQ(Display.GetAnimationName().GetFullFileName(), "Wave.tvkanimation");
    ASSERT_NE(Display.GetSkin()->GetTrack(), nullptr);
    EXPECT_TRUE(Display.GetSkin()->GetTrack()->IsLooping());
    EXPECT_FALSE(Display.SetAnimationName(Base::CFileName("")));

    // Even the same skin file gives a skin without a track, and the stored animation name is
    // cleared with it, so the name never speaks of an animation that is not playing.
    Display.SetSkinName(Base::CFileName("Triangle.tvkskin"));
    EXPECT_EQ(Display.GetSkin()->GetTrack(), nullptr);
    EXPECT_FALSE(Display.GetAnimationName().IsValid());
}

// Renders twice, without and with a child, to tell the back image's own drawing from that of its
// children.
TEST_F(SkinDisplayTest, BackImageHoldsItsMaterialAndDrawsOnlyItsChildren)
{
    CBackImage Back(Base::CCRCString("Back"));
    Back.SetAbsoluteSize(Maths::CSize2f(100, 100));
    Back.SetImageName(Base::CFileName("skin.tvkmaterial"));
    EXPECT_EQ(Back.GetImageName().GetFullFileName(), "skin.tvkmaterial");
    EXPECT_TRUE(Back.GetImage()->IsLoaded());
    // The image has a size and a loaded material, yet nothing is recorded: holding a material does
    // not make it draw.
    EXPECT_TRUE(Frame([&](Engine::CRenderer& _r) { Back.Render(_r); }).empty());

    auto* pChild = new CImage(Base::CCRCString("Image"));
    pChild->SetResizeWithParent(false);
    Back.AddChildOnEnd(pChild);
    pChild->SetAbsoluteSize(Maths::CSize2f(50, 50));
    auto Material = Manager().GetResource<Engine::CMaterial>("child.tvkmaterial");
    Material->NotifyLoaded();
    pChild->SetImage(Material);
    std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](Engine::CRenderer& _r) { Back.Render(_r); });
    delete pChild;
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Draws[0].m_strMaterialName, "child.tvkmaterial");
}

// The placement is the position given minus the skin's "Pivot" joint. The steps set position,
// animation and skin in an awkward order on purpose, since the mouse may move before a skin
// exists.
TEST_F(SkinDisplayTest, CursorPutsItsPivotOnTheLastPositionGiven)
{
    CCursor Cursor;
    Cursor.SetPosition(Maths::CFloat2(300, 300));
    Cursor.SetAnimation(Engine::CTypedResourceHandle<Engine::CAnimation>(
        Manager().LoadResource(Base::CFileName("Wave.tvkanimation"))));
    EXPECT_EQ(Cursor.GetPosition().x, 300.0f) << "without a skin the move is stored";
    EXPECT_TRUE(Frame([&](Engine::CRenderer& _r) { Cursor.Render(_r); }).empty());

    Cursor.SetSkin(Manager().LoadResource(Base::CFileName("Pointer.tvkskin")));
    // 300 - 5 = 295 and 300 - 6 = 294, worked out from the stored position when the skin arrives,
    // with no further move.
    EXPECT_EQ(Cursor.GetPlacement().GetTranslation().x, 295.0f) << "where the mouse went before the skin";
    EXPECT_EQ(Cursor.GetPlacement().GetTranslation().y, 294.0f);
    Cursor.SetPosition(Maths::CFloat2(100, 50));
    // 100 - 5 = 95 and 50 - 6 = 44.
    EXPECT_EQ(Cursor.GetPlacement().GetTranslation().x, 95.0f);
    EXPECT_EQ(Cursor.GetPlacement().GetTranslation().y, 44.0f);
    // This skin has no joint "Pivot", so nothing is subtracted and x is the plain 100. Its "Body"
    // at (10, 20) plays no part.
    Cursor.SetSkin(Manager().LoadResource(Base::CFileName("Triangle.tvkskin")));
    EXPECT_EQ(Cursor.GetPlacement().GetTranslation().x, 100.0f) << "a new skin at the last position";

    // Drawn through the model matrix, which is put back afterwards.
    Engine::CRenderer& Renderer = *m_pApplication->GetTestRenderer();
    // A copy, so that the comparison after the frame is against the old value and not the
    // renderer's current matrix.
    const Maths::CMatrix4x4 Before = Renderer.GetModelMatrix();
    std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](Engine::CRenderer& _r) { Cursor.Render(_r); });
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Renderer.GetModelMatrix().GetTranslation().x, Before.GetTranslation().x);
    // The recorded vertex is taken through the matrix recorded with its draw. The expected corner
    // is the joint's place (10, 20) taken through the placement and the projection, so a cursor
    // that ignored its placement would miss it.
    const Maths::CFloat3 Corner = Draws[0].m_ModelProj.TransformPoint(Draws[0].m_Vertices[0].m_Position);
    const Maths::CFloat3 Expected = (Before * Cursor.GetPlacement() * Renderer.GetModelViewProjectionMatrix())
                                        .TransformPoint(Maths::CFloat3(10, 20, 0));
    EXPECT_NEAR(Corner.x, Expected.x, 1e-5f);
    EXPECT_NEAR(Corner.y, Expected.y, 1e-5f);
}

// Runs the same pivot sums through the manager's mouse handling, then checks the frame it renders.
TEST_F(SkinDisplayTest, GuiManagerMovesItsCursorOnEveryMoveAndDrawsItLast)
{
    CGuiManager Gui;
    Gui.SetReferenceSize(Engine::CViewport(0, 0, 1024, 768));
    // The application holds a pointer to a local object from here on. It is set back to null at
    // the end, after Stop and before Gui goes out of scope.
    m_pApplication->SetGuiManager(&Gui);
    ASSERT_TRUE(Gui.Start());
    Gui.SetCursorSkin(Base::CFileName("Pointer.tvkskin"));
    ASSERT_NE(Gui.GetCursor()->GetSkin(), nullptr);

    // The fade form covering the screen takes the move; the cursor moves all the same.
    Engine::CMouse Mouse;
    Mouse.SetPosition(Maths::CFloat2(100, 50));
    Maths::C2DVector<float> Movement;
    EXPECT_TRUE(Gui.OnMouseMove(Mouse, Movement));
    // The same sums as for the cursor alone: 100 - 5 and 50 - 6.
    EXPECT_EQ(Gui.GetCursor()->GetPlacement().GetTranslation().x, 95.0f);
    EXPECT_EQ(Gui.GetCursor()->GetPlacement().GetTranslation().y, 44.0f);

    // Over the fade (a clear of the screen at start).
    std::vector<RenderTest::CRecordedDraw> Draws = Frame([&](Engine::CRenderer& _r) { Gui.Render(_r); });
    // The clear is not recorded as a draw, so the single draw left is the cursor's, recognised by
    // its skin's material.
    ASSERT_EQ(Draws.size(), 1u);
    EXPECT_EQ(Draws[0].m_strMaterialName, "skin.tvkmaterial");
    Gui.Stop();
    m_pApplication->SetGuiManager(nullptr);
}
