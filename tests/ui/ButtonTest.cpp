// Components bind their direct "Image" and "Text" children; buttons follow
// the mouse through the Over, Down, Disabled and Locked bits and click on a
// left release inside after a press over them.

#include "tests/ui/UiTestSupport.h"

#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"

#include <string>
#include <vector>

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// The tests feed mouse events straight into a button and compare three things after each one:
// whether the button took the event, its exact state bits and the clicks it raised. The fixture
// owns one button, the mouse passed to it and a click counter, and Run turns a Step into the
// matching handler call, so whole sequences can be written as tables. Further tests cover the
// disabling and locking calls, the style classes picked by the state bits, and how a component
// binds its image and text children.
constexpr uint32_t Over = WindowState::Over;
constexpr uint32_t Down = WindowState::Down;
constexpr uint32_t Disabled = WindowState::Disabled;
constexpr uint32_t Locked = WindowState::Locked;

// The button made by NewButton spans (100, 100) to (200, 140). Inside lies 50 right of and 20
// below its corner, Edge is exactly the far corner, which must still count as inside, and Outside
// is clear of it on both axes.
const Maths::CFloat2 Inside(150, 120);
const Maths::CFloat2 Edge(200, 140);
const Maths::CFloat2 Outside(300, 300);

class CClickCounter : public CButton::ClickSubscriber
{
public:
    // Keeps the sender of each click, so a test can check both how many there were and that they
    // came from the right button.
    void operator()(CButton* _pButton) override { m_Buttons.push_back(_pButton); }
    std::vector<CButton*> m_Buttons;
};

enum class Step
{
    MoveIn,
    MoveToEdge,
    MoveOut,
    LeftDown,
    LeftUp,
    RightDown,
    RightUp,
    MiddleDown,
    MiddleUp,
    Wheel
};

class ButtonTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        NewButton();
    }
    // A button at (100, 100), 100 x 40, whose clicks are counted.
    void NewButton()
    {
        // Assigning the new button destroys the former one, so no state bits or last mouse
        // position carry over from one table row to the next.
        m_pButton = std::make_unique<CButton>(Base::CCRCString("Ok"));
        m_pButton->SetAbsolutePosition(Maths::CFloat2(100, 100));
        m_pButton->SetAbsoluteSize(Maths::CSize2f(100, 40));
        m_pButton->RegisterToEventClick(&m_Clicks);
        // The counter outlives the button, so clicks of the former one are dropped here; the mouse
        // then goes back to a point outside.
        m_Clicks.m_Buttons.clear();
        m_Mouse.SetPosition(Maths::CFloat2(0, 0));
    }
    void TearDown() override
    {
        // The button goes while the fixture's base is still set up.
        m_pButton.reset();
        CUiTest::TearDown();
    }

    // Runs one step; answers whether the button took it.
    bool Run(Step _eStep)
    {
        // The movement stays at its default: the steps express a move only through the mouse
        // position, which is set before the handler is called.
        Maths::CFloat2 Movement;
        switch (_eStep)
        {
        case Step::MoveIn:
            m_Mouse.SetPosition(Inside);
            return m_pButton->OnMouseMove(m_Mouse, Movement);
        case Step::MoveToEdge:
            m_Mouse.SetPosition(Edge);
            return m_pButton->OnMouseMove(m_Mouse, Movement);
        case Step::MoveOut:
            m_Mouse.SetPosition(Outside);
            return m_pButton->OnMouseMove(m_Mouse, Movement);
        case Step::LeftDown:
            return m_pButton->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
        case Step::LeftUp:
            return m_pButton->OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
        case Step::RightDown:
            return m_pButton->OnMouseButtonDown(m_Mouse, Engine::MouseButton::RightButton);
        case Step::RightUp:
            return m_pButton->OnMouseButtonUp(m_Mouse, Engine::MouseButton::RightButton);
        case Step::MiddleDown:
            return m_pButton->OnMouseButtonDown(m_Mouse, Engine::MouseButton::MiddleButton);
        case Step::MiddleUp:
            return m_pButton->OnMouseButtonUp(m_Mouse, Engine::MouseButton::MiddleButton);
        case Step::Wheel:
            return m_pButton->OnMouseWheel(m_Mouse, 1.0f);
        }
        // Each named step returns from the switch, so this is reached only by a value outside the
        // enum.
        return false;
    }

    Engine::CMouse m_Mouse;
    // Declared before the button, so that it is destroyed after it and the registered subscriber
    // never dangles.
    CClickCounter m_Clicks;
    std::unique_ptr<CButton> m_pButton;
};

// One step, whether it is taken and the state bits after it.
struct SStep
{
    Step m_eStep;
    bool m_bTaken;
    // Compared as a whole, so a bit that is set beyond those listed fails the step too.
    uint32_t m_uState;
};
} // namespace

TEST_F(ButtonTest, EventSequences)
{
    struct SCase
    {
        const char* m_pWhat;
        uint32_t m_uInitialState;
        std::vector<SStep> m_Steps;
        size_t m_uClicks;
    };
    using S = Step;
    // A press needs Over and replaces it with Down; the next move inside gives Over | Down. That
    // difference decides what leaving does. Straight after the press only Down is set, so moving
    // out keeps it, and coming back and releasing clicks. With Over | Down, moving out clears
    // both, so the later release finds no press and is not taken. Locked stays beside the other
    // bits throughout, while Disabled keeps them from being set.
    const SCase Cases[] = {
        {"press over, release inside",
         0,
         {{S::MoveIn, false, Over}, {S::LeftDown, true, Down}, {S::LeftUp, true, Over}},
         1},
        {"the edge is inside",
         0,
         {{S::MoveToEdge, false, Over}, {S::LeftDown, true, Down}, {S::LeftUp, true, Over}},
         1},
        {"press, leave, release outside: no click",
         0,
         {{S::MoveIn, false, Over},
          {S::LeftDown, true, Down},
          {S::MoveOut, false, Down},
          {S::LeftUp, false, Down}},
         0},
        {"press, leave, back inside: the release clicks",
         0,
         {{S::MoveIn, false, Over},
          {S::LeftDown, true, Down},
          {S::MoveOut, false, Down},
          {S::MoveIn, false, Over | Down},
          {S::LeftUp, true, Over}},
         1},
        {"press, move inside, move out cancels",
         0,
         {{S::MoveIn, false, Over},
          {S::LeftDown, true, Down},
          {S::MoveIn, false, Over | Down},
          {S::MoveOut, false, 0},
          {S::MoveIn, false, Over},
          {S::LeftUp, false, Over}},
         0},
        {"a press needs Over", 0, {{S::LeftDown, false, 0}, {S::LeftUp, false, 0}}, 0},
        {"right and middle buttons are ignored",
         0,
         {{S::MoveIn, false, Over},
          {S::RightDown, false, Over},
          {S::RightUp, false, Over},
          {S::MiddleDown, false, Over},
          {S::MiddleUp, false, Over}},
         0},
        {"a wheel turned over the button is taken",
         0,
         {{S::MoveIn, false, Over}, {S::Wheel, true, Over}, {S::MoveOut, false, 0}, {S::Wheel, false, 0}},
         0},
        {"a locked button still clicks",
         Locked,
         {{S::MoveIn, false, Locked | Over},
          {S::LeftDown, true, Locked | Down},
          {S::LeftUp, true, Locked | Over}},
         1},
        {"a disabled button takes nothing",
         Disabled,
         {{S::MoveIn, false, Disabled},
          {S::LeftDown, false, Disabled},
          {S::LeftUp, false, Disabled},
          {S::Wheel, false, Disabled}},
         0},
    };
    for (const SCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pWhat);
        NewButton();
        // The bits are added directly, not through Disable or SetLocked, so the row starts in that
        // state before the first event.
        m_pButton->AddState(Case.m_uInitialState);
        for (size_t i = 0; i < Case.m_Steps.size(); ++i)
        {
            EXPECT_EQ(Run(Case.m_Steps[i].m_eStep), Case.m_Steps[i].m_bTaken) << "step " << i;
            EXPECT_EQ(m_pButton->GetState(), Case.m_Steps[i].m_uState) << "step " << i;
        }
        // Builds a list of the expected length filled with this button: 1 click gives one entry
        // and 0 gives an empty list, so count and sender are checked together.
        EXPECT_EQ(m_Clicks.m_Buttons, std::vector<CButton*>(Case.m_uClicks, m_pButton.get()));
    }
}

TEST_F(ButtonTest, EnableAndUnlockRestoreOverDisableAndLockClearIt)
{
    Run(Step::MoveIn);
    Run(Step::LeftDown);
    // The press replaced Over with Down, so a second move inside is needed to have both bits set
    // before disabling.
    Run(Step::MoveIn);
    ASSERT_EQ(m_pButton->GetState(), Over | Down);
    m_pButton->Disable();
    EXPECT_EQ(m_pButton->GetState(), Disabled);
    EXPECT_FALSE(m_pButton->IsEnabled());
    m_pButton->Enable();
    // Only Over comes back. Down was cleared by Disable and is not restored, so the press begun
    // before is forgotten.
    EXPECT_EQ(m_pButton->GetState(), Over) << "the last mouse position is inside";
    EXPECT_TRUE(m_pButton->IsOver());

    m_pButton->SetLocked(true);
    EXPECT_EQ(m_pButton->GetState(), Locked);
    EXPECT_TRUE(m_pButton->IsLocked());
    m_pButton->SetLocked(false);
    EXPECT_EQ(m_pButton->GetState(), Over);

    // With the mouse outside, nothing comes back.
    Run(Step::MoveOut);
    // The button last saw the mouse outside, so enabling finds nothing to restore and the state is
    // 0.
    m_pButton->Disable();
    m_pButton->Enable();
    EXPECT_EQ(m_pButton->GetState(), 0u);

    // Keys are never taken.
    Engine::CKeyboard keyboard;
    EXPECT_FALSE(m_pButton->OnKeyDown(keyboard, Engine::KeyScanCode::Value(28)));
    EXPECT_FALSE(m_pButton->OnChar(keyboard, 'a'));
}

TEST_F(ButtonTest, StateBitsPickTheStyleStateClasses)
{
    CStyleClass* pClass = UiTest::AddClass(Style(), "Button");
    pClass->SetForeColor(Maths::CColor(0.5f, 0.5f, 0.5f, 1));
    // The base class and its two state classes have different colours, so the colour read from the
    // image tells which class was picked.
    UiTest::AddStateClass(*pClass, Over)->SetForeColor(Maths::CColor(1, 0, 0, 1));
    UiTest::AddStateClass(*pClass, Down)->SetForeColor(Maths::CColor(0, 1, 0, 1));
    auto* pImage = new CImage(Base::CCRCString("Image"));
    m_pButton->AddChildOnEnd(pImage);
    // The class name is set after the style, in which it has to be found.
    pImage->SetStyle(m_Style);
    ASSERT_TRUE(pImage->SetStyleClassName(Base::CCRCString("Button")));
    EXPECT_EQ(pImage->GetColor(), Maths::CColor(0.5f, 0.5f, 0.5f, 1));
    Run(Step::MoveIn);
    EXPECT_EQ(pImage->GetColor(), Maths::CColor(1, 0, 0, 1)) << "the image child follows the button's bits";
    Run(Step::LeftDown);
    // After the press the state is Down alone, so the green class applies and the red one of Over
    // no longer does.
    EXPECT_EQ(pImage->GetColor(), Maths::CColor(0, 1, 0, 1));
    // The image was made with new, so it is deleted here through its parent.
    m_pButton->DeleteAllChildren();
}

TEST_F(ButtonTest, ComponentsBindOnlyTheirDirectChildren)
{
    CComponent component(Base::CCRCString("Panel"));
    CWindow holder(Base::CCRCString("Holder"));
    CImage deepImage(Base::CCRCString("Image"));
    component.AddChildOnEnd(&holder);
    holder.AddChildOnEnd(&deepImage);
    // The image has the right name but is a grandchild, below Holder, so the panel must not bind
    // it.
    EXPECT_EQ(component.GetImageComponent(), nullptr);

    // An invalid file name is ignored even without an image child; a valid one is a misuse.
    EXPECT_NO_CHECK_FAILURE(component.SetImageName(Base::CFileName()));
    EXPECT_CHECK_FAILS(
        component.SetImageName(Base::CFileName("Data\\Menu\\Back.tvkmaterial")),
        "you should not call SetImageName on this component as cci does not describe an image");
    EXPECT_CHECK_FAILS(
        component.SetText("x"),
        "you should not call SetText on this component as cci does not describe a text for it");
    EXPECT_CHECK_FAILS(component.GetText(), "m_pText");

    CText text(Base::CCRCString("Text"));
    CImage image(Base::CCRCString("Image"));
    component.AddChildOnEnd(&text);
    component.AddChildOnEnd(&image);
    // Both are bound by adding them under their names, with no further call.
    EXPECT_EQ(component.GetTextComponent(), &text);
    EXPECT_EQ(component.GetImageComponent(), &image);
    component.SetText("Play");
    EXPECT_EQ(text.GetText(), "Play");
    auto Material = UiTest::MakeSolidMaterial(m_Manager, "red", 255, 0, 0);
    component.SetImage(Material);
    EXPECT_EQ(component.GetImage(), Material);

    component.RemoveChild(&text);
    // Removing a child also unbinds it, so the component does not keep a pointer to a window that
    // is no longer its own.
    EXPECT_EQ(component.GetTextComponent(), nullptr);
    // The empty handle makes the image give up the red material.
    image.SetImage(Engine::CTypedResourceHandle<Engine::CMaterial>());

    // A child named "Text" that is not a text window is broken content.
    CWindow impostor(Base::CCRCString("Text"));
    EXPECT_CHECK_FAILS(component.AddChildOnEnd(&impostor), "Bad cast, object type is not this one");

    // These windows live on the stack, so they are unlinked by hand before their destructors run;
    // otherwise a parent could still list a child that is already gone. The impostor is included
    // although adding it failed a check.
    component.RemoveChild(&impostor);
    component.RemoveChild(&image);
    holder.RemoveChild(&deepImage);
    component.RemoveChild(&holder);
}
