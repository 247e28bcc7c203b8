// Frames offer input to their visible children; scrollable frames measure
// their content and shift it with their bars; forms gate, hook and raise
// their eight inputs as their table says.

#include "tests/ui/UiTestSupport.h"

#include "ui/Form.h"
#include "ui/ScrollBar.h"
#include "ui/ScrollableFrame.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"

#include <string>
#include <vector>

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// A child with both input faces: answers a set value and records each call
// (and whether its form had the focus at that moment).
class CProbe : public CWindow, public Engine::IHandlesKeyboardEvents, public Engine::IHandlesMouseEvents
{
public:
    ZK_TYPE_ID_FUNCTION()
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }
    // Lists both input interfaces besides the CWindow chain, because a type id query knows only
    // the ids named here, not the C++ base classes.
    bool IsKindOf(::Base::TypeId _Id) const override
    {
        return _Id == StaticTypeId() || CWindow::IsKindOf(_Id) || IHandlesKeyboardEvents::IsKindOf(_Id) ||
               IHandlesMouseEvents::IsKindOf(_Id);
    }

    explicit CProbe(const char* _pName, std::vector<std::string>& _Calls)
        : CWindow(Base::CCRCString(_pName)), m_strName(_pName), m_Calls(_Calls)
    {
    }

    // The three key inputs share one word, so a recorded "key" does not tell a press from a
    // release or a hold.
    bool OnKeyDown(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return Record("key"); }
    bool OnKeyUp(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return Record("key"); }
    bool OnKeyHeld(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return Record("key"); }
    bool OnChar(Engine::CKeyboard&, uint8_t) override { return Record("char"); }
    bool OnMouseButtonDown(Engine::CMouse&, Engine::MouseButton::Type) override { return Record("down"); }
    bool OnMouseButtonUp(Engine::CMouse&, Engine::MouseButton::Type) override { return Record("up"); }
    bool OnMouseMove(Engine::CMouse&, Maths::C2DVector<float>&) override { return Record("move"); }
    bool OnMouseWheel(Engine::CMouse&, float) override { return Record("wheel"); }

    // False lets the input go on to the next child or back to the parent; true ends the round at
    // this probe.
    bool m_bTakes = false;
    // Optional: while null, Record adds no focus note.
    const CForm* m_pForm = nullptr;

private:
    // Builds "name what" with " focused" appended if the form has the focus at this very moment,
    // not at the end of the dispatch. FormInputTable cuts the text at the first space, so a probe
    // used there needs a name without spaces.
    bool Record(const char* _pWhat)
    {
        std::string strCall = m_strName + " " + _pWhat;
        if (m_pForm && m_pForm->HasFocus())
            strCall += " focused";
        m_Calls.push_back(strCall);
        return m_bTakes;
    }
    std::string m_strName;
    std::vector<std::string>& m_Calls;
};

// A form whose hooks record their calls.
class CHookedForm : public CForm
{
public:
    explicit CHookedForm(std::vector<std::string>& _Calls) : CForm(Base::CCRCString("Form")), m_Calls(_Calls)
    {
    }
    bool HandleKeyDown(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return Hook(); }
    bool HandleKeyUp(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return Hook(); }
    bool HandleKeyHeld(Engine::CKeyboard&, Engine::KeyScanCode::Value) override { return Hook(); }
    bool HandleChar(Engine::CKeyboard&, uint8_t) override { return Hook(); }
    bool HandleMouseButtonDown(Engine::CMouse&, Engine::MouseButton::Type) override { return Hook(); }
    bool HandleMouseButtonUp(Engine::CMouse&, Engine::MouseButton::Type) override { return Hook(); }
    bool HandleMouseMove(Engine::CMouse&, Maths::C2DVector<float>&) override { return Hook(); }
    bool HandleMouseWheel(Engine::CMouse&, float) override { return Hook(); }

private:
    // All eight hooks end here. The true must not leak into the form's answer: the table expects
    // false for an unheard key although this hook returned true.
    bool Hook()
    {
        m_Calls.push_back("hook");
        return true; // ignored by the form
    }
    std::vector<std::string>& m_Calls;
};

// Records every event of a form.
class CFormEvents
{
public:
    explicit CFormEvents(std::vector<std::string>& _Calls) : m_Calls(_Calls) {}
    // One subscriber serves all events of the same signature: three for keys, two for buttons.
    // Characters have no registration because the form raises no event for them.
    void SubscribeTo(CForm& _Form)
    {
        _Form.RegisterToEventKeyDown(&m_Key);
        _Form.RegisterToEventKeyUp(&m_Key);
        _Form.RegisterToEventKeyHeld(&m_Key);
        _Form.RegisterToEventMouseButtonDown(&m_Button);
        _Form.RegisterToEventMouseButtonUp(&m_Button);
        _Form.RegisterToEventMouseMove(&m_Move);
        _Form.RegisterToEventMouseWheel(&m_Wheel);
    }

private:
    // The four handlers write the same word, so the table can tell that an event was raised but
    // not which one.
    void OnKey(Engine::CKeyboard&, Engine::KeyScanCode::Value) { m_Calls.push_back("event"); }
    void OnButton(Engine::CMouse&, Engine::MouseButton::Type) { m_Calls.push_back("event"); }
    void OnMove(Engine::CMouse&, const Maths::C2DVector<float>&) { m_Calls.push_back("event"); }
    void OnWheel(Engine::CMouse&, float) { m_Calls.push_back("event"); }

    std::vector<std::string>& m_Calls;
    // Each subscriber is bound to this object's address when it is built, so a CFormEvents has to
    // stay where it was created.
    Base::CEventMemberSubscriber<CFormEvents, void(Engine::CKeyboard&, Engine::KeyScanCode::Value)> m_Key{
        this, &CFormEvents::OnKey};
    Base::CEventMemberSubscriber<CFormEvents, void(Engine::CMouse&, Engine::MouseButton::Type)> m_Button{
        this, &CFormEvents::OnButton};
    Base::CEventMemberSubscriber<CFormEvents, void(Engine::CMouse&, const Maths::C2DVector<float>&)> m_Move{
        this, &CFormEvents::OnMove};
    Base::CEventMemberSubscriber<CFormEvents, void(Engine::CMouse&, float)> m_Wheel{this,
                                                                                    &CFormEvents::OnWheel};
};

enum class Input
{
    KeyDown,
    KeyUp,
    KeyHeld,
    Char,
    ButtonDown,
    ButtonUp,
    Move,
    Wheel
};

// FormInputTable places its form at (100, 100) with a size of 200 x 100, so it spans x 100 to 300
// and y 100 to 200: the first point is inside it, the second outside.
const Maths::CFloat2 PointerInside(150, 150);
const Maths::CFloat2 PointerOutside(500, 500);

class FormTest : public CUiTest
{
protected:
    // Calls the input method on the target directly, with no parent in between, so it also reaches
    // a form that was never shown. The pointer position comes from m_Mouse and must be set
    // beforehand.
    bool Send(CWindow& _Target, Input _eInput)
    {
        // CWindow has no input methods of its own, hence the casts. A target that lacks either
        // interface throws std::bad_cast, even if the input needs only the other one.
        auto& Keys = dynamic_cast<Engine::IHandlesKeyboardEvents&>(_Target);
        auto& Mouse = dynamic_cast<Engine::IHandlesMouseEvents&>(_Target);
        // Has to be a named variable: OnMouseMove takes the movement by non-const reference.
        Maths::C2DVector<float> Movement(1, 1);
        switch (_eInput)
        {
        case Input::KeyDown:
            return Keys.OnKeyDown(m_Keyboard, Engine::KeyScanCode::A);
        case Input::KeyUp:
            return Keys.OnKeyUp(m_Keyboard, Engine::KeyScanCode::A);
        case Input::KeyHeld:
            return Keys.OnKeyHeld(m_Keyboard, Engine::KeyScanCode::A);
        case Input::Char:
            return Keys.OnChar(m_Keyboard, 'a');
        case Input::ButtonDown:
            return Mouse.OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton);
        case Input::ButtonUp:
            return Mouse.OnMouseButtonUp(m_Mouse, Engine::MouseButton::LeftButton);
        case Input::Move:
            return Mouse.OnMouseMove(m_Mouse, Movement);
        case Input::Wheel:
            return Mouse.OnMouseWheel(m_Mouse, 1.0f);
        }
        // Every enumerator returns above, so this is reached only by a value outside the enum.
        return false;
    }

    Engine::CMouse m_Mouse;
    Engine::CKeyboard m_Keyboard;
};

// One row of the form's input table: the situation, then what happens.
struct SFormCase
{
    // The table rows fill these fields by position. Four bools stand side by side, so swapping two
    // of them still compiles but changes what every row means.
    Input m_eInput;
    bool m_bFocused;
    bool m_bInside;
    bool m_bChildTakes;
    bool m_bSubscribed;
    // The expected record in order, each entry cut to its first word.
    std::vector<std::string> m_Calls;
    bool m_bResult;
};
} // namespace

TEST_F(FormTest, FormInputTable)
{
    const std::vector<std::string> None;
    // The order is part of the test: children first, then the form's own hook, then its
    // subscribers. A child that takes the input ends the chain, which leaves just "child".
    const std::vector<std::string> All{"child", "hook", "event"};
    const std::vector<std::string> Unheard{"child", "hook"};
    const std::vector<std::string> Child{"child"};
    // For example, {KeyDown, true, false, false, true, All, true} has the focus, the pointer
    // outside, a child that refuses and a subscriber. All three stages run and the key counts as
    // handled, which shows that keys ignore the pointer.
    const SFormCase Cases[] = {
        // Keys: the focus gates them; they count as handled when something listens.
        {Input::KeyDown, false, true, false, true, None, false},
        {Input::KeyDown, true, true, true, true, Child, true},
        {Input::KeyDown, true, true, false, false, Unheard, false},
        {Input::KeyDown, true, false, false, true, All, true},
        {Input::KeyUp, false, true, false, true, None, false},
        {Input::KeyUp, true, true, false, false, Unheard, false},
        {Input::KeyUp, true, true, false, true, All, true},
        {Input::KeyHeld, false, true, false, true, None, false},
        {Input::KeyHeld, true, true, false, false, Unheard, false},
        {Input::KeyHeld, true, true, false, true, All, true},
        // A character has no event and is never taken by the form itself.
        {Input::Char, false, true, false, true, None, false},
        {Input::Char, true, true, false, true, Unheard, false},
        {Input::Char, true, true, true, true, Child, true},
        // A press must be inside; it is taken even when nobody reacts.
        {Input::ButtonDown, true, false, false, true, None, false},
        {Input::ButtonDown, true, true, false, false, Unheard, true},
        {Input::ButtonDown, true, true, false, true, All, true},
        {Input::ButtonDown, true, true, true, true, Child, true},
        // A release needs the focus; it is taken when inside.
        {Input::ButtonUp, false, true, false, true, None, false},
        {Input::ButtonUp, true, true, false, true, All, true},
        {Input::ButtonUp, true, false, false, true, All, false},
        // A move always reaches the children; the form takes it when inside.
        {Input::Move, false, false, false, true, Child, false},
        {Input::Move, false, true, false, true, All, true},
        {Input::Move, false, false, true, true, Child, true},
        // A wheel turn needs the focus and is then always taken.
        {Input::Wheel, false, true, false, true, None, false},
        {Input::Wheel, true, false, false, true, All, true},
        {Input::Wheel, true, true, true, true, Child, true},
    };
    int iRow = 0;
    for (const SFormCase& Case : Cases)
    {
        // Rows count from 0 in array order, so "row 3" is the fourth entry.
        SCOPED_TRACE("row " + std::to_string(iRow++));
        // Declared before the form, the probe and the events because all of them keep a reference
        // to it. A new set for each row keeps focus and subscriptions from carrying over.
        std::vector<std::string> Calls;
        CHookedForm form(Calls);
        form.SetAbsolutePosition(Maths::CFloat2(100, 100));
        form.SetAbsoluteSize(Maths::CSize2f(200, 100));
        auto* pChild = new CProbe("child", Calls);
        pChild->m_bTakes = Case.m_bChildTakes;
        form.AddChildOnEnd(pChild);
        CFormEvents Events(Calls);
        if (Case.m_bSubscribed)
            Events.SubscribeTo(form);
        // Focus is requested directly rather than by a press, which would itself leave entries in
        // Calls.
        if (Case.m_bFocused)
            form.RequestFocus();
        m_Mouse.SetPosition(Case.m_bInside ? PointerInside : PointerOutside);

        EXPECT_EQ(Send(form, Case.m_eInput), Case.m_bResult);
        // Reduces "child key" or "child move" to "child", so the same expected lists serve all
        // inputs. "hook" and "event" contain no space: find returns npos and substr keeps them
        // whole.
        for (std::string& strCall : Calls)
            strCall = strCall.substr(0, strCall.find(' '));
        EXPECT_EQ(Calls, Case.m_Calls);
    }
}

TEST_F(FormTest, APressInsideFocusesTheFormBeforeItsChildrenSeeIt)
{
    std::vector<std::string> Calls;
    CForm form(Base::CCRCString("Form"));
    EXPECT_FALSE(form.IsVisible()) << "a new form is hidden";
    form.SetAbsoluteSize(Maths::CSize2f(200, 200));
    auto* pChild = new CProbe("child", Calls);
    // Lets the probe look at the form's focus during the call. Checking after Send could not tell
    // whether the focus came before or after the child was asked.
    pChild->m_pForm = &form;
    form.AddChildOnEnd(pChild);

    m_Mouse.SetPosition(Maths::CFloat2(10, 10));
    // The probe refuses the press, so the true comes from the form, which takes any press inside
    // it.
    EXPECT_TRUE(Send(form, Input::ButtonDown));
    EXPECT_EQ(Calls, std::vector<std::string>{"child down focused"});
    EXPECT_TRUE(form.HasFocus());

    // Hiding gives up the focus and showing takes it again, with no second press needed.
    form.Show();
    form.Hide();
    EXPECT_FALSE(form.HasFocus());
    form.Show();
    EXPECT_TRUE(form.HasFocus());
}

TEST_F(FormTest, FrameOffersInputToVisibleChildrenUntilOneTakesIt)
{
    std::vector<std::string> Calls;
    CFrame frame(Base::CCRCString("Frame"));
    auto* pHidden = new CProbe("hidden", Calls);
    auto* pFirst = new CProbe("first", Calls);
    auto* pSecond = new CProbe("second", Calls);
    auto* pThird = new CProbe("third", Calls);
    for (CProbe* pProbe : {pHidden, pFirst, pSecond, pThird})
        frame.AddChildOnEnd(pProbe);
    // The hidden probe would take the input if it were asked, so a frame that failed to skip it
    // would stop there and record "hidden".
    pHidden->m_bTakes = true;
    pHidden->Hide();
    pSecond->m_bTakes = true;

    EXPECT_TRUE(Send(frame, Input::ButtonDown));
    EXPECT_TRUE(Send(frame, Input::Char));
    // Children are asked in the order they were added. The second takes the input, so the third is
    // missing from both rounds.
    EXPECT_EQ(Calls, (std::vector<std::string>{"first down", "second down", "first char", "second char"}));

    pSecond->Hide();
    Calls.clear();
    EXPECT_FALSE(Send(frame, Input::KeyDown)) << "nobody takes it; the frame makes no test of its own";
    EXPECT_EQ(Calls, (std::vector<std::string>{"first key", "third key"}));
}

TEST_F(FormTest, DestroyAllComponentsDeletesEveryChildWithItsSubtree)
{
    // LeakSanitizer sees any window left behind.
    CFrame frame(Base::CCRCString("Frame"));
    // Three children with one grandchild each make six heap windows, all of which the frame has to
    // delete.
    for (int i = 0; i < 3; ++i)
    {
        auto* pChild = new CFrame(Base::CCRCString("Child"));
        frame.AddChildOnEnd(pChild);
        pChild->AddChildOnEnd(new CWindow(Base::CCRCString("Grandchild")));
    }
    frame.DestroyAllComponents();
    EXPECT_EQ(frame.GetChildCount(), 0u);
    EXPECT_EQ(frame.GetFirstChild(), nullptr);
}

namespace
{
// A scrollable frame 200 x 200 with a vertical bar and one content child of
// 100 x _fContentHeight at the frame's top-left corner.
class ScrollableFrameTest : public FormTest
{
protected:
    // May be called repeatedly in one test: assigning the new frame destroys the old one with its
    // children, and the bar and content pointers are then set again.
    void Build(float _fY, float _fContentHeight)
    {
        m_pFrame = std::make_unique<CScrollableFrame>(Base::CCRCString("Frame"));
        m_pFrame->SetAbsolutePosition(Maths::CFloat2(0, _fY));
        m_pFrame->SetAbsoluteSize(Maths::CSize2f(200, 200));
        // The frame recognises a bar by its name: "VScroll" becomes the vertical one and "HScroll"
        // the horizontal one, and the frame sets the orientation itself.
        m_pBar = new CScrollBar(Base::CCRCString("VScroll"));
        m_pFrame->AddChildOnEnd(m_pBar);
        m_pContent = new CWindow(Base::CCRCString("Content"));
        m_pContent->SetResizeWithParent(false);
        m_pFrame->AddChildOnEnd(m_pContent);
        // For a child this position counts from the parent, so (0, 0) is the frame's corner even
        // with the frame at y 300. GetRect, in contrast, gives screen coordinates.
        m_pContent->SetAbsolutePosition(Maths::CFloat2(0, 0));
        m_pContent->SetAbsoluteSize(Maths::CSize2f(100, _fContentHeight));
        // Update measures the content and sets the bar's range and visibility; the tests depend on
        // that having happened once.
        m_pFrame->Update(0.0f);
    }
    void TearDown() override
    {
        // Without this the frame would live until the fixture's members are destroyed, which is
        // after the base TearDown has run.
        m_pFrame.reset();
        FormTest::TearDown();
    }

    std::unique_ptr<CScrollableFrame> m_pFrame;
    // Not owned: this and the content belong to the frame and become invalid when it deletes them.
    CScrollBar* m_pBar = nullptr;
    CWindow* m_pContent = nullptr;
};
} // namespace

TEST_F(ScrollableFrameTest, BarBoundsAndShiftsTheContentAtAndAwayFromTheOrigin)
{
    // The second run, away from the origin, fails if screen and parent coordinates are mixed up,
    // which at y 0 would go unnoticed.
    for (float fY : {0.0f, 300.0f})
    {
        SCOPED_TRACE("frame at y " + std::to_string(fY));
        Build(fY, 500);
        EXPECT_EQ(m_pFrame->GetVScroll(), m_pBar);
        EXPECT_EQ(m_pBar->GetOrientation(), uint32_t(Orientation::TopToBottom));
        EXPECT_TRUE(m_pBar->IsVisible());
        // The range is what does not fit: 500 of content less 200 of frame.
        EXPECT_FLOAT_EQ(m_pBar->GetMaxValue(), 300.0f);

        m_pBar->SetValue(120);
        EXPECT_FLOAT_EQ(m_pContent->GetAbsoluteY(), -120.0f) << "scrolling down moves the content up";
        m_pFrame->Update(0.0f);
        // The shift has to be left out of the measurement. The content now ends at 380, and taking
        // that as its height would shrink the range to 180.
        EXPECT_FLOAT_EQ(m_pBar->GetMaxValue(), 300.0f) << "the scrolled content measures the same";

        m_Mouse.SetPosition(Maths::CFloat2(50, fY + 50));
        EXPECT_TRUE(m_pFrame->OnMouseWheel(m_Mouse, 1.0f));
        // A turn of +1 lowers the value by 50, from 120 to 70, and so moves the content down.
        EXPECT_FLOAT_EQ(m_pBar->GetValue(), 70.0f);
        EXPECT_FLOAT_EQ(m_pContent->GetAbsoluteY(), -70.0f);

        // Content that shrinks cuts the value; the bar hides only once back at 0.
        m_pContent->SetAbsoluteHeight(150);
        // 150 fits into 200, so the range drops to 0 and the value is cut from 70 to 0, which
        // brings the content back to the top. The bar stays visible in this update because the
        // value was not yet 0 when it began.
        m_pFrame->Update(0.0f);
        EXPECT_TRUE(m_pBar->IsVisible());
        EXPECT_FLOAT_EQ(m_pBar->GetValue(), 0.0f);
        EXPECT_FLOAT_EQ(m_pContent->GetAbsoluteY(), 0.0f);
        m_pFrame->Update(0.0f);
        EXPECT_FALSE(m_pBar->IsVisible()) << "the content fits";
    }
}

TEST_F(ScrollableFrameTest, WheelOutsideOrWithoutVisibleBarGoesToTheChildren)
{
    Build(0, 150);
    ASSERT_FALSE(m_pBar->IsVisible());
    m_Mouse.SetPosition(Maths::CFloat2(50, 50));
    // With the bar hidden the turn is passed to the children, and a plain CWindow handles no
    // input, so nobody takes it.
    EXPECT_FALSE(m_pFrame->OnMouseWheel(m_Mouse, 1.0f));
    EXPECT_FLOAT_EQ(m_pBar->GetValue(), 0.0f);
}

TEST_F(ScrollableFrameTest, DestroyAllComponentsKeepsTheBarsAtZero)
{
    Build(0, 500);
    auto* pHBar = new CScrollBar(Base::CCRCString("HScroll"));
    m_pFrame->AddChildOnEnd(pHBar);
    EXPECT_EQ(pHBar->GetOrientation(), uint32_t(Orientation::LeftToRight));
    m_pFrame->AddChildOnEnd(new CWindow(Base::CCRCString("More")));
    // A value other than 0 makes the reset below visible.
    m_pBar->SetValue(200);

    m_pFrame->DestroyAllComponents();
    // The two children left are the bars. The content is deleted along with "More", so m_pContent
    // must not be used from here on.
    EXPECT_EQ(m_pFrame->GetChildCount(), 2u);
    EXPECT_EQ(m_pFrame->GetVScroll(), m_pBar);
    EXPECT_EQ(m_pFrame->GetHScroll(), pHBar);
    EXPECT_FLOAT_EQ(m_pBar->GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(pHBar->GetValue(), 0.0f);
}

// Rows of 40 below the content: a row past the bottom comes up to the
// frame's foot, one above the top down to its head, one in view stays.
TEST_F(ScrollableFrameTest, ScrollIntoViewShowsAWholeRowByTheLeastScroll)
{
    for (float fY : {0.0f, 300.0f})
    {
        SCOPED_TRACE("frame at y " + std::to_string(fY));
        Build(fY, 100);
        std::vector<CWindow*> rows;
        for (int i = 0; i < 10; ++i)
        {
            auto* pRow = new CWindow(Base::CCRCString("Row"));
            pRow->SetResizeWithParent(false);
            m_pFrame->AddChildOnEnd(pRow);
            // Row i starts at 100 + 40 * i: row 1 spans 140 to 180, row 2 180 to 220 and row 7 380
            // to 420.
            pRow->SetAbsolutePosition(Maths::CFloat2(0, 100.0f + 40.0f * float(i)));
            pRow->SetAbsoluteSize(Maths::CSize2f(100, 40));
            rows.push_back(pRow);
        }
        m_pFrame->ScrollIntoView(rows[1]);
        EXPECT_FLOAT_EQ(m_pBar->GetValue(), 0.0f) << "in view already";
        // Row 7 ends at 420, and 420 - 200 = 220 is the least scroll that shows all of it. No
        // Update ran since the rows were added, although the range measured in Build covered only
        // 100 of content.
        m_pFrame->ScrollIntoView(rows[7]);
        EXPECT_FLOAT_EQ(m_pBar->GetValue(), 220.0f);
        EXPECT_FLOAT_EQ(rows[7]->GetRect().m_Max.y, fY + 200.0f);
        // At 220 the top of row 2, at 180, is cut off, so the value goes back just far enough to
        // put that row at the frame's head.
        m_pFrame->ScrollIntoView(rows[2]);
        EXPECT_FLOAT_EQ(m_pBar->GetValue(), 180.0f);
        EXPECT_FLOAT_EQ(rows[2]->GetRect().m_Min.y, fY);
        CWindow Stranger(Base::CCRCString("Stranger"));
        // Neither a window outside the frame nor the frame's own bar counts as content, so both
        // calls leave the value alone.
        m_pFrame->ScrollIntoView(&Stranger);
        m_pFrame->ScrollIntoView(m_pBar);
        EXPECT_FLOAT_EQ(m_pBar->GetValue(), 180.0f) << "not a row of the list";
    }
}

TEST_F(ScrollableFrameTest, AScrollBarNameOnAnotherClassFailsTheCast)
{
    Build(0, 500);
    CWindow Impostor(Base::CCRCString("HScroll"));
    // The name alone makes the frame treat this child as its horizontal bar, and the checked cast
    // to the bar class then fails.
    EXPECT_CHECK_FAILS(m_pFrame->AddChildOnEnd(&Impostor), "Bad cast, object type is not this one");
    // The impostor lives on the stack while the frame deletes its children, so the frame must not
    // still hold it when it is destroyed.
    m_pFrame->RemoveChild(&Impostor);
}
