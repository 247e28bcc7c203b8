// Style classes and their state classes, the text forms of alignment and
// orientation, and the built-in style.

#include "tests/ui/UiTestSupport.h"

#include "ui/DefaultStyleManager.h"
#include "ui/Orientation.h"
#include "ui/TextAlign.h"
#include "ui/Window.h"

using namespace GUI;
using UiTest::CUiTest;

namespace
{
// Plain integers, so that the case table can combine them with each other and with a bare bit such
// as 0x80.
constexpr uint32_t StateOver = WindowState::Over;
constexpr uint32_t StateDown = WindowState::Down;
constexpr uint32_t Checked = WindowState::Checked;

// Adds nothing to its base. It is for the tests that need the fixture's manager or style; tests of
// a class on its own use plain TEST.
class StyleTest : public CUiTest
{
};
} // namespace

// Each case builds a class with the given state classes, asks for one window state and compares
// the class that comes back.
TEST(StyleClass, FindStateClassPrefersExactThenContainingThenPartial)
{
    struct SCase
    {
        const char* m_pWhat;
        // The order in which they are added. The search runs the other way and meets the one added
        // last first, which decides between equal candidates.
        std::vector<uint32_t> m_StatesInFileOrder;
        uint32_t m_uWindowState;
        int m_iExpected; // index into the file order, -1: the class itself
    };
    // In the fifth case Over|Down is asked for. The search meets Down, a partial match, then the
    // one with 0x80, which contains the state and replaces it, then the one with Checked, which
    // replaces that: index 0. In the third case there is no partial match, so the first containing
    // one met, index 1, stays.
    const SCase Cases[] = {
        {"exact wins wherever it stands", {StateOver | StateDown, StateDown}, StateDown, 1},
        {"exact wins wherever it stands (other order)", {StateDown, StateOver | StateDown}, StateDown, 0},
        {"first containing one met (added last) wins", {StateOver | Checked, StateOver | StateDown}, StateOver, 1},
        {"a containing one replaces a partial match met first",
         {StateOver | Checked | StateDown, StateDown},
         StateOver | StateDown,
         0},
        {"after a partial match, the last containing one met wins",
         {StateOver | StateDown | Checked, StateOver | StateDown | 0x80, StateDown},
         StateOver | StateDown,
         0},
        {"a partial match when nothing contains the state", {Checked | StateOver}, StateOver | StateDown, 0},
        {"nothing shared: the class itself", {Checked}, StateOver, -1},
        {"state 0: the class itself", {StateOver}, 0, -1},
        {"no state class: the class itself", {}, StateOver, -1},
    };
    for (const SCase& Case : Cases)
    {
        CStyleClass styleClass(Base::CCRCString("Button"));
        std::vector<CStyleStateClass*> states;
        // Collected in the order added, so that m_iExpected can index them whatever order the
        // class keeps.
        for (uint32_t uStates : Case.m_StatesInFileOrder)
            states.push_back(UiTest::AddStateClass(styleClass, uStates));
        // The cast gives both branches one type, and the comparison is by address: the very same
        // object must come back.
        const CStyleClass* pExpected =
            Case.m_iExpected < 0 ? &styleClass : static_cast<CStyleClass*>(states[size_t(Case.m_iExpected)]);
        EXPECT_EQ(styleClass.FindStateClass(Case.m_uWindowState), pExpected) << Case.m_pWhat;
    }
}

// A sheet must therefore repeat in a state class whatever it wants to keep from the class.
TEST(StyleClass, AStateClassInheritsNothingFromItsClass)
{
    CStyleClass styleClass(Base::CCRCString("Button"));
    // Values away from the defaults, so that any of them showing up in the state class would be
    // noticed.
    styleClass.SetForeColor(Maths::CColor(1, 0, 0, 1));
    styleClass.SetFontSize(20.0f);
    styleClass.SetTextAlign(TextAlign::Centered);
    CStyleStateClass* pOver = UiTest::AddStateClass(styleClass, StateOver);
    EXPECT_EQ(pOver->GetOwner(), &styleClass);
    // Owner and name are what ties the state class to its class; the rest are defaults.
    EXPECT_EQ(pOver->GetName(), styleClass.GetName());
    EXPECT_EQ(pOver->GetForeColor(), Maths::CColor(1, 1, 1, 1));
    EXPECT_EQ(pOver->GetBackColor(), Maths::CColor(0, 0, 0, 1));
    EXPECT_FALSE(pOver->GetFont().IsValid());
    EXPECT_FLOAT_EQ(pOver->GetFontSize(), -1.0f);
    EXPECT_EQ(pOver->GetTextAlign(), uint32_t(TextAlign::LeftAligned));
    EXPECT_EQ(pOver->GetOrientation(), uint32_t(Orientation::LeftToRight));
}

// Text that is not known, empty or in the wrong case gives a default, not an error: 0 for
// alignment and 2, left to right, for orientation.
TEST(StyleText, AlignmentAndOrientationTextForms)
{
    const std::pair<const char*, uint32_t> Aligns[] = {
        {"LeftAligned", 0}, {"RightAligned", 1}, {"Centered", 2}, {"Justified", 3}, {"centered", 0}, {"", 0}};
    for (const auto& [pText, uValue] : Aligns)
        EXPECT_EQ(uint32_t(TextAlign::FromString(pText)), uValue) << pText;
    EXPECT_EQ(TextAlign::ToString(2), "Centered");
    // Out of range, alignment falls back to its default name, whereas orientation, checked at the
    // end, gives an empty text.
    EXPECT_EQ(TextAlign::ToString(7), "LeftAligned");

    const std::pair<const char*, uint32_t> Orientations[] = {{"TopToBottom", 0}, {"BottomToTop", 1},
                                                             {"LeftToRight", 2}, {"RightToLeft", 3},
                                                             {"Diagonal", 2},    {"", 2}};
    for (const auto& [pText, uValue] : Orientations)
        EXPECT_EQ(uint32_t(Orientation::FromString(pText)), uValue) << pText;
    EXPECT_EQ(Orientation::ToString(3), "RightToLeft");
    EXPECT_EQ(Orientation::ToString(4), "");
}

// The count stays at 1 and the size is the 30 of the second class, not the 10 of the first. Each
// pointer from AddClass is used at once, before the next call can replace its class.
TEST_F(StyleTest, ALaterClassOfTheSameNameReplacesTheEarlier)
{
    CStyle& style = Style();
    UiTest::AddClass(style, "Title")->SetFontSize(10.0f);
    UiTest::AddClass(style, "Title")->SetFontSize(30.0f);
    EXPECT_EQ(style.GetClassCount(), 1u);
    EXPECT_FLOAT_EQ(style.FindClass(Base::CCRCString("Title"))->GetFontSize(), 30.0f);
    // Class names are matched by case.
    EXPECT_EQ(style.FindClass(Base::CCRCString("title")), nullptr);
}

// Checks texture coordinates and pixels together, because a material is a cut out of one shared
// picture and shows the wrong thing if either is moved alone.
TEST_F(StyleTest, BuiltInMaterialsCutTheBuiltInPicture)
{
    {
        // Lives in a block of its own so that its destructor has run before the two checks that
        // follow the block.
        CDefaultStyleManager defaults;
        ASSERT_EQ(defaults.GetMaterials().size(), 7u);
        auto White = defaults.GetMaterial("DefaultMaterial");
        ASSERT_TRUE(White.IsValid());
        EXPECT_TRUE(White->IsLoaded());
        EXPECT_FALSE(defaults.GetMaterial("NoSuchMaterial").IsValid());

        // One texel: (0, 8) to (1, 9), every byte 0xFF in the texture's pixels.
        const auto* pTexture = dynamic_cast<const Engine::CMemoryTexture*>(White->GetTexture().Get());
        // The pixels are reached through the memory texture's surface, hence the cast to the
        // concrete type.
        ASSERT_NE(pTexture, nullptr);
        EXPECT_EQ(pTexture->GetName(), "DefaultStyle");
        ASSERT_EQ(pTexture->GetWidth(), 64u);
        // Texture coordinates run from 0 to 1 over 64 texels, so row 8 starts at 8 / 64 = 0.125.
        const float fTexel = 1.0f / 64.0f;
        EXPECT_FLOAT_EQ(White->GetUVTopLeft().x, 0.0f);
        EXPECT_FLOAT_EQ(White->GetUVTopLeft().y, 8 * fTexel);
        EXPECT_FLOAT_EQ(White->GetUVBottomRight().x - White->GetUVTopLeft().x, fTexel);
        EXPECT_FLOAT_EQ(White->GetUVBottomRight().y - White->GetUVTopLeft().y, fTexel);
        const Base::CBuffer& Bytes = pTexture->GetSurface()->GetBytes();
        const uint32_t uPitch = pTexture->GetSurface()->GetPitch();
        // Row 8 starts at 8 times the pitch, and its first texel is the four bytes from there. The
        // pitch is asked for, not taken as 64 * 4.
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(Bytes.GetData()[8 * uPitch + i], 0xFF) << "byte " << i;

        // The other cuts show the levels of their pictures.
        const auto Level = [&](uint32_t _x, uint32_t _y) { return Bytes.GetData()[_y * uPitch + _x * 4]; };
        EXPECT_EQ(Level(1, 5), 0xCA) << "DefaultGray";
        EXPECT_EQ(Level(7, 10), 0x80) << "radio ring";
        EXPECT_EQ(Level(7, 15), 0xFF) << "empty radio centre";
        EXPECT_EQ(Level(21, 15), 0x80) << "radio dot";
        EXPECT_EQ(Level(1, 30), 0x80) << "check box border";
        EXPECT_EQ(Level(7, 31), 0xFF) << "empty check box";
        const auto Tick = defaults.GetMaterial("DefaultStyleCheckedImage");
        // The cut starts at 15 / 64 across and ends at 39 / 64 down; the tick's texel (21, 33) is
        // right of that start and above that end.
        EXPECT_FLOAT_EQ(Tick->GetUVTopLeft().x, 15 * fTexel);
        EXPECT_FLOAT_EQ(Tick->GetUVBottomRight().y, 39 * fTexel);
        EXPECT_FLOAT_EQ(defaults.GetMaterial("DefaultTexture")->GetUVBottomRight().x, 1.0f);
        EXPECT_EQ(Level(21, 33), 0x80) << "tick";

        // The manager releases the default style handle when it goes.
        GetDefaultStyle() = m_Manager.GetResource<CStyle>("applied.tvkzkiss");
    }
    EXPECT_FALSE(GetDefaultStyle().IsValid());
    EXPECT_FALSE(m_Manager.GetResource("DefaultStyle").IsValid()) << "the texture went with the materials";

    // A second GUI start in the same process builds everything again.
    CDefaultStyleManager again;
    // The first manager has taken its texture with it, so a loaded material here means the picture
    // was built anew.
    EXPECT_TRUE(again.GetMaterial("DefaultMaterial")->IsLoaded());
}
