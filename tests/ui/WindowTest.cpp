// The window tree: placement against the parent and the reference size,
// clipping and hit tests, state bits, depth-first search, visibility events
// and style class resolution with its fallback on the default style.

#include "tests/ui/UiTestSupport.h"

#include "ui/Window.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// Records its hooks in a shared journal.
class CProbeWindow : public CWindow
{
public:
    // The journal may be null, in which case state changes are not written down but the counters
    // still work. Windows that share one journal leave a common order of calls in it.
    CProbeWindow(const char* _pName, std::vector<std::string>* _pJournal = nullptr)
        : CWindow(Base::CCRCString(_pName)), m_strName(_pName), m_pJournal(_pJournal)
    {
    }
    void OnStateChanged(uint32_t _uOldState) override
    {
        // GetState already returns the new bits here, so an entry reads "name:old>new". It is
        // written before the base handler runs; the descendants-first order the tests expect must
        // therefore come from the caller of this hook, not from that handler.
        if (m_pJournal)
            m_pJournal->push_back(m_strName + ":" + std::to_string(_uOldState) + ">" +
                                  std::to_string(GetState()));
        CWindow::OnStateChanged(_uOldState);
    }
    void OnShow() override { ++m_iShows; }
    void OnHide() override { ++m_iHides; }
    // The base version is not called: the probe counts how often a style would be applied and
    // applies none.
    void ApplyStyle() override { ++m_iApplied; }

    std::string m_strName;
    // Not owned; the journal must outlive the windows that write to it.
    std::vector<std::string>* m_pJournal;
    int m_iShows = 0;
    int m_iHides = 0;
    int m_iApplied = 0;
};

// Keeping the pointers instead of a number lets one comparison check both how often the event came
// and for which window.
class CWindowCounter : public CWindow::WindowSubscriber
{
public:
    void operator()(CWindow* _pWindow) override { m_Windows.push_back(_pWindow); }
    std::vector<CWindow*> m_Windows;
};

// Relative values come from divisions, so they are compared as floats with a small tolerance. A
// failure names the line in this helper, not the caller's.
void ExpectVector(const Maths::CFloat2& _Actual, float _x, float _y)
{
    EXPECT_FLOAT_EQ(_Actual.x, _x);
    EXPECT_FLOAT_EQ(_Actual.y, _y);
}

void ExpectSize(const Maths::CSize2f& _Actual, float _fWidth, float _fHeight)
{
    EXPECT_FLOAT_EQ(_Actual.width, _fWidth);
    EXPECT_FLOAT_EQ(_Actual.height, _fHeight);
}

// Adds nothing to the base; it gives these tests a suite name of their own.
class WindowTest : public CUiTest
{
};
} // namespace

TEST_F(WindowTest, PlacementFollowsTheParentOrKeepsItsPixels)
{
    // Unparented: the reference size; linked: the parent's size.
    CProbeWindow parent("parent");
    CProbeWindow filling("filling");
    ExpectSize(filling.GetAbsoluteSize(), 1024, 768);
    ExpectSize(filling.GetSize(), 1, 1);
    parent.SetAbsoluteSize(Maths::CSize2f(200, 100));
    parent.SetAbsolutePosition(Maths::CFloat2(50, 60));
    // Without a parent, pixels are divided by the fixture's reference size of 1024 x 768.
    ExpectVector(parent.GetPosition(), 50.0f / 1024, 60.0f / 768);
    parent.AddChildOnEnd(&filling);
    // The relative size of 1 x 1 is what the child keeps when linked, so its pixels change from
    // 1024 x 768 to the parent's 200 x 100.
    ExpectSize(filling.GetAbsoluteSize(), 200, 100);
    ExpectVector(filling.GetAbsolutePosition(), 0, 0);

    // A child that does not resize with its parent keeps its pixels.
    CProbeWindow fixed("fixed");
    fixed.SetResizeWithParent(false);
    fixed.SetAbsoluteSize(Maths::CSize2f(20, 10));
    fixed.SetAbsolutePosition(Maths::CFloat2(30, 40));
    parent.AddChildOnEnd(&fixed);
    // Linking keeps the pixels and works out the relative values anew: 20 / 200 and 10 / 100 for
    // the size, 30 / 200 and 40 / 100 for the position.
    ExpectSize(fixed.GetSize(), 0.1f, 0.1f);
    ExpectVector(fixed.GetPosition(), 0.15f, 0.4f);

    // A relative child placed in the parent.
    CProbeWindow placed("placed");
    parent.AddChildOnEnd(&placed);
    placed.SetSize(Maths::CSize2f(0.5f, 0.25f));
    placed.SetPosition(Maths::CFloat2(0.25f, 0.5f));
    // 0.5 * 200 = 100 and 0.25 * 100 = 25; the position is 0.25 * 200 = 50 and 0.5 * 100 = 50.
    ExpectSize(placed.GetAbsoluteSize(), 100, 25);
    ExpectVector(placed.GetAbsolutePosition(), 50, 50);

    // Doubling the parent doubles the pixels of the children that resize with it. The fixed child
    // keeps its pixels, so its relative values halve, for instance 20 / 400 = 0.05.
    parent.SetAbsoluteSize(Maths::CSize2f(400, 200));
    ExpectSize(filling.GetAbsoluteSize(), 400, 200);
    ExpectSize(fixed.GetAbsoluteSize(), 20, 10);
    ExpectVector(fixed.GetAbsolutePosition(), 30, 40);
    ExpectSize(fixed.GetSize(), 0.05f, 0.05f);
    ExpectVector(fixed.GetPosition(), 0.075f, 0.2f);
    ExpectSize(placed.GetAbsoluteSize(), 200, 50);
    ExpectVector(placed.GetAbsolutePosition(), 100, 100);

    // SetPosX changes x only, in both forms.
    placed.SetPosX(0.5f);
    ExpectVector(placed.GetPosition(), 0.5f, 0.5f);
    ExpectVector(placed.GetAbsolutePosition(), 200, 100);
    // The pixel setter updates the relative form as well: 20 / 200 = 0.1, with x left alone.
    placed.SetAbsoluteY(20);
    ExpectVector(placed.GetPosition(), 0.5f, 0.1f);
    // The screen position adds the parent's: 50 + 200 = 250 and 60 + 20 = 80.
    ExpectVector(placed.GetScreenPosition(), 250, 80);

    // The children are locals declared after the parent and so destroyed before it. Unlinking them
    // first keeps the parent from holding them at that moment; the other tests end the same way.
    parent.RemoveChild(&placed);
    parent.RemoveChild(&fixed);
    parent.RemoveChild(&filling);
}

TEST_F(WindowTest, ZeroSizesGiveFiniteRelativeValues)
{
    CProbeWindow parent("parent");
    parent.SetAbsoluteSize(Maths::CSize2f(0, 0));
    CProbeWindow child("child");
    child.SetResizeWithParent(false);
    child.SetAbsoluteSize(Maths::CSize2f(10, 10));
    child.SetAbsolutePosition(Maths::CFloat2(5, 5));
    parent.AddChildOnEnd(&child);
    // Moving the child after linking makes it compute a relative value against the parent's zero
    // width once more.
    child.SetAbsoluteX(7);
    for (float fValue : {child.GetPosX(), child.GetPosY(), child.GetWidth(), child.GetHeight()})
    {
        // A plain 10 / 0 would give infinity; the expected answer for a zero parent size is 0,
        // while the pixel size stays 10 x 10.
        EXPECT_TRUE(std::isfinite(fValue));
        EXPECT_EQ(fValue, 0.0f);
    }
    ExpectSize(child.GetAbsoluteSize(), 10, 10);

    // No reference size either: a top-level window's relative values stay 0.
    m_pGui->SetReferenceSize(Engine::CViewport(0, 0, 0, 0));
    CProbeWindow top("top");
    top.SetAbsoluteSize(Maths::CSize2f(30, 30));
    top.SetAbsolutePosition(Maths::CFloat2(3, 3));
    EXPECT_EQ(top.GetWidth(), 0.0f);
    EXPECT_EQ(top.GetPosX(), 0.0f);
    parent.RemoveChild(&child);
}

TEST_F(WindowTest, ClippedRectangleAndInclusiveHitTest)
{
    CProbeWindow parent("parent");
    parent.SetAbsoluteSize(Maths::CSize2f(200, 100));
    parent.SetAbsolutePosition(Maths::CFloat2(100, 100));
    CProbeWindow half("half");
    CProbeWindow outside("outside");
    CProbeWindow inOutside("inOutside");
    for (CProbeWindow* pChild : {&half, &outside})
    {
        pChild->SetResizeWithParent(false);
        parent.AddChildOnEnd(pChild);
    }
    // Seen on the screen, the parent covers (100, 100) to (300, 200) and this child (250, 150) to
    // (350, 250). Their overlap ends at (300, 200).
    half.SetAbsolutePosition(Maths::CFloat2(150, 50));
    half.SetAbsoluteSize(Maths::CSize2f(100, 100));
    // This child starts at screen x 100 + 300 = 400, right of the parent's edge at 300, so nothing
    // of it is left, nor of the window inside it.
    outside.SetAbsolutePosition(Maths::CFloat2(300, 0));
    outside.SetAbsoluteSize(Maths::CSize2f(50, 50));
    outside.AddChildOnEnd(&inOutside);

    const Maths::CRect Clipped = half.GetClippedRect();
    ExpectVector(Clipped.m_Min, 250, 150);
    ExpectVector(Clipped.m_Max, 300, 200);
    ExpectVector(half.GetRect().m_Max, 350, 250);
    for (const CWindow* pAway : {static_cast<CWindow*>(&outside), static_cast<CWindow*>(&inOutside)})
    {
        const Maths::CRect Away = pAway->GetClippedRect();
        ExpectVector(Away.m_Min, 0, 0);
        ExpectVector(Away.m_Max, 0, 0);
        EXPECT_TRUE(pAway->IsClippedAway());
    }

    struct SCase
    {
        const CWindow* m_pWindow;
        Maths::CFloat2 m_Point;
        bool m_bInside;
    };
    // The (0, 0) cases matter because a window clipped away reports the rectangle (0, 0) to (0,
    // 0). Inclusive edges alone would count that point as inside, so IsInside has to refuse it
    // separately.
    const SCase Cases[] = {
        {&half, {250, 150}, true}, // top-left corner
        {&half, {300, 200}, true}, // bottom-right corner of the clipped part
        {&half, {275, 175}, true},
        {&half, {300.5f, 175}, false}, // in the window's own rectangle, clipped off
        {&half, {249.5f, 175}, false},
        {&outside, {0, 0}, false},
        {&outside, {420, 120}, false}, // in its own rectangle
        {&inOutside, {0, 0}, false},
        {&parent, {100, 100}, true},
        {&parent, {300, 200}, true},
    };
    for (const SCase& Case : Cases)
        EXPECT_EQ(Case.m_pWindow->IsInside(Case.m_Point), Case.m_bInside)
            << Case.m_Point.x << ", " << Case.m_Point.y;

    outside.RemoveChild(&inOutside);
    parent.RemoveChild(&outside);
    parent.RemoveChild(&half);
}

TEST_F(WindowTest, StateBitsReachDescendantsBeforeTheParent)
{
    std::vector<std::string> journal;
    CProbeWindow parent("parent", &journal);
    CProbeWindow child("child", &journal);
    CProbeWindow grandchild("grandchild", &journal);
    CProbeWindow sibling("sibling", &journal);
    parent.AddChildOnEnd(&child);
    child.AddChildOnEnd(&grandchild);
    parent.AddChildOnEnd(&sibling);

    // An empty mask changes no bit, so no window gets its hook called.
    parent.AddState(0);
    parent.RemoveState(0);
    EXPECT_TRUE(journal.empty());

    parent.AddState(WindowState::Over);
    // Over has the value 4. Each window reports after its own descendants, and siblings report in
    // child order.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"grandchild:0>4", "child:0>4", "sibling:0>4", "parent:0>4"}));
    journal.clear();
    // Down has the value 16 and is added to the child and the grandchild only: 4 + 16 = 20. Taking
    // Over from the parent then leaves them 16, while the sibling and the parent drop to 0.
    child.AddState(WindowState::Down);
    parent.RemoveState(WindowState::Over);
    EXPECT_EQ(journal, (std::vector<std::string>{"grandchild:4>20", "child:4>20", "grandchild:20>16",
                                                 "child:20>16", "sibling:4>0", "parent:4>0"}));
    // Removing a bit from the parent clears just that bit below it; what the child was given
    // itself stays.
    EXPECT_EQ(grandchild.GetState(), uint32_t(WindowState::Down));

    child.RemoveChild(&grandchild);
    parent.RemoveChild(&sibling);
    parent.RemoveChild(&child);
}

TEST_F(WindowTest, GetChildFindsTheDeepMatchFirst)
{
    CProbeWindow root("root");
    CProbeWindow a("a");
    CProbeWindow deep("target");
    CProbeWindow shallow("target");
    root.AddChildOnEnd(&a);
    a.AddChildOnEnd(&deep);
    root.AddChildOnEnd(&shallow);
    // The search goes through everything under "a" before it looks at root's next child, so the
    // deeper match wins over the one directly under root.
    EXPECT_EQ(root.GetChild(Base::CCRCString("target")), &deep);
    // A window is not a match for its own search; only its descendants are.
    EXPECT_EQ(a.GetChild(Base::CCRCString("a")), nullptr);
    EXPECT_EQ(root.GetChild(Base::CCRCString("missing")), nullptr);
    // A number picks a direct child by its position from 0, so 1 is the second child of root
    // whatever the names are.
    EXPECT_EQ(root.GetChild(1u), &shallow);
    a.RemoveChild(&deep);
    root.RemoveChild(&shallow);
    root.RemoveChild(&a);
}

TEST_F(WindowTest, ShowAndHideRaiseOnlyOnChange)
{
    CProbeWindow window("window");
    CWindowCounter showed;
    CWindowCounter hidden;
    window.RegisterToEventShowed(&showed);
    window.RegisterToEventHidden(&hidden);
    // A new window is already visible, so this call raises nothing.
    window.Show();
    EXPECT_TRUE(showed.m_Windows.empty());
    // Three requests to hide make one change, and so one event and one OnHide call.
    window.Hide();
    window.Hide();
    window.SetVisible(false);
    EXPECT_EQ(hidden.m_Windows, (std::vector<CWindow*>{&window}));
    EXPECT_FALSE(window.IsVisible());
    window.SetVisible(true);
    window.Show();
    EXPECT_EQ(showed.m_Windows, (std::vector<CWindow*>{&window}));
    EXPECT_EQ(window.m_iShows, 1);
    EXPECT_EQ(window.m_iHides, 1);
    // The counters are destroyed before the window, so they are unregistered while both still
    // exist.
    window.UnregisterFromEventShowed(&showed);
    window.UnregisterFromEventHidden(&hidden);
}

TEST_F(WindowTest, StyleClassResolutionAndFallback)
{
    CStyle& own = Style();
    UiTest::AddClass(own, "Own");
    CStyleClass* pShared = UiTest::AddClass(own, "Shared");
    UiTest::AddStateClass(*pShared, WindowState::Over)->SetFontSize(12.0f);
    auto Default = m_Manager.GetResource<CStyle>("default.tvkzkiss");
    UiTest::AddClass(*Default, "OnlyDefault");

    // Made before a default style is set: a new window copies the default style, and this one has
    // to start without any.
    CProbeWindow window("window");
    EXPECT_FALSE(window.GetStyle().IsValid()) << "no default style yet";
    // An empty name is no class: nothing applied, true.
    EXPECT_TRUE(window.ResolveStyleClass());
    EXPECT_EQ(window.GetStyleClass(), nullptr);
    EXPECT_EQ(window.m_iApplied, 0);

    // Without a style handle nothing is found; without a default style that is a plain false.
    EXPECT_FALSE(window.SetStyleClassName(Base::CCRCString("Own")));
    // A failed lookup leaves the class name as it was, here empty.
    EXPECT_EQ(window.GetStyleClassName(), Base::CCRCString());

    // Found: the state class for the current state is applied.
    window.SetStyle(m_Style);
    window.AddState(WindowState::Over);
    EXPECT_TRUE(window.SetStyleClassName(Base::CCRCString("Shared")));
    EXPECT_EQ(window.GetStyleClass(), pShared);
    EXPECT_FLOAT_EQ(window.GetAppliedStyleClass()->GetFontSize(), 12.0f);
    window.RemoveState(WindowState::Over);
    // No state class was added for the remaining state 0, so the class itself is applied.
    EXPECT_EQ(window.GetAppliedStyleClass(), pShared);
    // Applied once when the class was found and once when the state changed; setting the style and
    // adding Over had no class to apply yet.
    EXPECT_EQ(window.m_iApplied, 2);

    // Missing here but known to the default style: the previous class stays.
    GetDefaultStyle() = Default;
    window.SetStyleClassName("OnlyDefault");
    EXPECT_EQ(window.GetStyleClassName(), Base::CCRCString("Shared"));
    EXPECT_EQ(window.GetStyleClass(), pShared);

    // Missing in both: broken data stops the program, naming the class and both sheets.
    EXPECT_CHECK_FAILS(window.SetStyleClassName("Typo"),
                       "Style class Typo not found in current style test.tvkzkiss nor in default style "
                       "default.tvkzkiss");
    // A name given as a CRC is shown as one.
    char szCrc[16];
    std::snprintf(szCrc, sizeof(szCrc), "0x%08X", unsigned(Base::CCRCString("Other").GetValue()));
    EXPECT_CHECK_FAILS(window.SetStyleClassName(Base::CCRCString("Other")),
                       "Style class " + std::string(szCrc) + " not found");
    GetDefaultStyle().Release();
}

TEST_F(WindowTest, AClassLessWindowPassesAStyleToItsChildren)
{
    CStyle& own = Style();
    // Both sheets get a class of the same name, so only the class pointer can tell which sheet it
    // was found in.
    UiTest::AddClass(own, "Item");
    auto Default = m_Manager.GetResource<CStyle>("default.tvkzkiss");
    UiTest::AddClass(*Default, "Item");
    GetDefaultStyle() = Default;

    CProbeWindow form("form");
    CProbeWindow item("item");
    form.AddChildOnEnd(&item);
    EXPECT_EQ(item.GetStyle(), Default) << "new windows copy the default style";
    EXPECT_TRUE(item.SetStyleClassName(Base::CCRCString("Item")));
    // The form has no class name, so it has nothing to look up itself. It takes the style and
    // hands it to the item, which finds its "Item" in the new sheet.
    EXPECT_NO_CHECK_FAILURE(form.SetStyle(m_Style));
    EXPECT_EQ(form.GetStyle(), m_Style);
    EXPECT_EQ(item.GetStyle(), m_Style);
    EXPECT_EQ(item.GetStyleClass(), own.FindClass(Base::CCRCString("Item")));

    // A style that lacks the child's class leaves the child as it was.
    auto Other = m_Manager.GetResource<CStyle>("other.tvkzkiss");
    // The form can take this style because it needs no class from it. The item's class is missing
    // there but known to the default style, so the item keeps both its style and its class.
    form.SetStyle(Other);
    EXPECT_EQ(form.GetStyle(), Other);
    EXPECT_EQ(item.GetStyle(), m_Style);
    EXPECT_EQ(item.GetStyleClass(), own.FindClass(Base::CCRCString("Item")));
    form.RemoveChild(&item);
}
