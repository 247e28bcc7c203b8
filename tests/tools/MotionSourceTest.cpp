// The motion sources' formulas and reader: a formula gives the bits of the
// same arithmetic written in C++, and a faulty line is named by its file and
// line.

#include "tools/anims/MotionSource.h"
#include "tools/core/Formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace ToolTest
{
namespace
{
namespace F = Tools::FormulaFunctions;

// Gives formulas their variables from a map. A name that was not set reads as 0 instead of
// failing, so a misspelt name shows only as a wrong result.
class CScope : public Tools::IFormulaScope
{
public:
    std::map<std::string, double> m_Values;
    Tools::SFormulaValue Get(const std::string& _strName) const override
    {
        const auto it = m_Values.find(_strName);
        return Tools::SFormulaValue::Number(it == m_Values.end() ? 0.0 : it->second);
    }
};
} // namespace

// The comparison is exact, without a tolerance, so each C++ twin must do the same operations in
// the same order. Even a harmless regrouping could change the last bit.
TEST(FormulaTest, GivesTheBitsOfTheSameArithmeticInCpp)
{
    struct SCase
    {
        const char* m_pText;
        double (*m_pExpected)(double u);
    };
    // Between them the cases cover signs, precedence, conditions and the functions. "1 - 2 - 3 * 4
    // / 5" must give -3.4; grouping the subtractions from the right would give 1.4.
    const SCase Cases[] = {
        {"1 + 0.06 * sin(u, 2)", [](double u) { return 1.0 + 0.06 * F::Sin(u, 2.0); }},
        {"-8 - 70 * ease(u)", [](double u) { return -8.0 - 70.0 * F::Ease(u); }},
        {"ease(u, 0, 0.25) * (1 - ease(u, 0.8, 1))",
         [](double u) { return F::Ease(u, 0.0, 0.25) * (1.0 - F::Ease(u, 0.8, 1.0)); }},
        {"u > 0.6 ? sin((u - 0.6) / 0.4, 0.5) : 0", [](double u) { return u > 0.6 ? F::Sin((u - 0.6) / 0.4, 0.5) : 0.0; }},
        {"u < 0.25 || (u >= 0.5 && u < 0.75) ? 1 : 2",
         [](double u) { return u < 0.25 || (u >= 0.5 && u < 0.75) ? 1.0 : 2.0; }},
        {"-1 * max(0, sin(u, 2)) + abs(cos(u)) - min(u, 0.3)",
         [](double u) { return -1.0 * std::max(0.0, F::Sin(u, 2.0)) + std::fabs(F::Cos(u)) - std::min(u, 0.3); }},
        {"growin(ease(u, 0.45, 1), 0.2) * kick(u) - lerp(2, 5, u)",
         [](double u) { return F::GrowIn(F::Ease(u, 0.45, 1.0), 0.2) * F::Kick(u) - F::Lerp(2.0, 5.0, u); }},
        {"1 - 2 - 3 * 4 / 5", [](double) { return 1.0 - 2.0 - 3.0 * 4.0 / 5.0; }},
    };
    // One scope serves all cases: "u" is overwritten before each evaluation.
    CScope scope;
    for (const SCase& Case : Cases)
    {
        Tools::CFormula formula;
        std::string strError;
        ASSERT_TRUE(formula.Parse(Case.m_pText, strError)) << Case.m_pText << ": " << strError;
        // The points fall on both sides of the cases' limits at 0.25, 0.5, 0.6 and 0.75, so both
        // branches of each condition are taken.
        for (const double u : {0.0, 0.1, 0.3125, 0.55, 0.7, 0.99})
        {
            scope.m_Values["u"] = u;
            // A plain number is held in the first of the value's components.
            EXPECT_EQ(formula.Evaluate(scope).m_Values[0], Case.m_pExpected(u)) << Case.m_pText << " at " << u;
        }
    }
}

TEST(FormulaTest, ColoursHoldFloatsAndLerpLikeTheColourType)
{
    Tools::CFormula formula;
    std::string strError;
    ASSERT_TRUE(formula.Parse("lerp(white, rgb(0.75, 0.95, 1), up)", strError)) << strError;
    // Only names the scope must supply are listed; "white" and the functions are known to the
    // formula itself.
    EXPECT_EQ(formula.GetNames(), std::vector<std::string>{"up"});
    CScope scope;
    // Three tenths of the way from white: the green channel goes from 1 towards 0.95 and ends near
    // 0.985.
    scope.m_Values["up"] = 0.3;
    const Tools::SFormulaValue value = formula.Evaluate(scope);
    ASSERT_TRUE(value.IsColour());
    // The components of the colour are floats, widened for the blend.
    EXPECT_EQ(float(value.m_Values[1]), float(F::Lerp(1.0, double(0.95f), 0.3)));
    // Neither colour gives an alpha, so both count as opaque and the blend stays at 1.
    EXPECT_EQ(value.m_Values[3], 1.0);
}

// Each text has one fault, and the message must name it. The texts are compared in part, so the
// wording around them may change.
TEST(FormulaTest, RejectsWhatIsNotOneFormula)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"sinn(u)", "unknown function sinn"},
        {"sin(u, 2, 3)", "sin takes 1 to 2 values, not 3"},
        {"rgb(1, 1)", "rgb takes 3 to 4 values, not 2"},
        {"(1 + u", "')' expected"},
        {"1 + ", "a value expected"},
        {"u ? 1", "':' expected"},
        {"1 2", "unexpected '2'"},
        {"u $ 2", "unexpected '$'"},
    };
    for (const auto& [pText, pError] : Cases)
    {
        Tools::CFormula formula;
        std::string strError;
        EXPECT_FALSE(formula.Parse(pText, strError)) << pText;
        EXPECT_NE(strError.find(pError), std::string::npos) << pText << ": " << strError;
    }
}

// Follows one text from parsing through the choice of a block to the clip and two of its frames.
TEST(MotionSourceTest, BlocksAreFoundFirstMatchFirstAndMakeTheirFrames)
{
    const char* const Text = "# motions\n"
                             "Bomb Idle 1\n"
                             "    Fuse.deg = 6 * sin(u, 2)\n"
                             "\n"
                             "* Idle,Setup 0.5\n"
                             "    g = ease(u, 0, 0.4)\n"
                             "    Figure.sx = 1 + 0.6 * g\n"
                             "    Figure.sy = Figure.sx\n"
                             "    Figure.colour = u < 0.5 ? rgb(1, 0.7, 0.7) : white\n"
                             "    Shake(u, 1.5)\n"
                             "    stop when u > 0.1\n"
                             "    Figure.deg = 99\n"
                             "    sound 0.25 Objects/Place\n"
                             "    effect 0 Puff Front\n";
    Tools::Kinds::CMotionSource source;
    std::string strError;
    ASSERT_TRUE(source.Parse(Text, "Kinds/Motions/Objects.txt", strError)) << strError;
    ASSERT_EQ(source.GetBlocks().size(), 2u);
    // The "*" block matches Bomb as well, but the block written first wins. A special case must
    // therefore stand above the general one.
    EXPECT_EQ(source.Find("Bomb", "Idle")->m_iLine, 2);
    EXPECT_EQ(source.Find("Mine", "Idle")->m_iLine, 5);
    // One heading may list several animations, parted by commas; both lead to the same block.
    EXPECT_EQ(source.Find("Mine", "Setup")->m_iLine, 5);
    EXPECT_EQ(source.Find("Mine", "Ticking"), nullptr);
    EXPECT_EQ(source.Find("Bomb", "Idle")->GetParts(), (std::vector<std::pair<std::string, int>>{{"Fuse", 3}}));

    const Tools::Kinds::SClip clip = Tools::Kinds::MakeClip(source.Find("Mine", "Setup"));
    // Half a second makes 32 ticks, so a second has 64.
    EXPECT_EQ(clip.m_iTicks, 32);
    EXPECT_EQ(clip.m_strSource, "Kinds/Motions/Objects.txt");
    EXPECT_EQ(clip.m_iSourceLine, 5);
    // The sound and effect lines stand below the stop and are still gathered: a stop holds back
    // the lines that set a frame, not the messages.
    ASSERT_EQ(clip.m_Messages.size(), 2u);
    // The short name in the source is widened to the full path with folder and ending.
    EXPECT_EQ(clip.m_Messages[0].m_Params, std::vector<std::string>{"Data/Sounds/Objects/Place.wav"});
    EXPECT_EQ(clip.m_Messages[1].m_strType, "PlayVunVfx");
    Tools::Kinds::SFrame frame;
    // The arguments are the time in seconds and the share of the length: 0.1 of 0.5 seconds is
    // 0.2.
    clip.m_Frame(0.1, 0.2, frame);
    const double g = F::Ease(0.2, 0.0, 0.4);
    // "g" is a name the block set for itself one line earlier; lines are worked through from the
    // top, so later ones can use it.
    EXPECT_EQ(frame.m_Figure.m_fScaleX, float(1.0 + 0.6 * g));
    // A channel set above can be read back, so "Figure.sy = Figure.sx" gives exactly the same
    // float.
    EXPECT_EQ(frame.m_Figure.m_fScaleY, frame.m_Figure.m_fScaleX);
    // At 0.2 the condition u < 0.5 holds, so the colour is the rgb value and not white.
    EXPECT_EQ(frame.m_Figure.m_Color.g, 0.7f);
    // Shake adds no line of its own to the text but moves the figure sideways, here by 1.5 *
    // sin(u, 4).
    EXPECT_EQ(frame.m_Figure.m_fX, float(1.5 * F::Sin(0.2, 4.0)));
    // The lines past a stop wait until it no longer holds.
    EXPECT_EQ(frame.m_Figure.m_fDegrees, 0.0f);
    // At 0.05 the stop's condition u > 0.1 does not hold, so the line below it runs and sets 99
    // degrees.
    clip.m_Frame(0.0, 0.05, frame);
    EXPECT_EQ(frame.m_Figure.m_fDegrees, 99.0f);
}

TEST(MotionSourceTest, AFaultIsNamedByItsFileAndLine)
{
    const std::pair<const char*, const char*> Cases[] = {
        {"Bomb Idle\n", ":1: a block starts with its kinds"},
        {"Bomb Idle 0\n", ":1: the length 0 is not a number of seconds above 0"},
        {"    Fuse.deg = 1\n", ":1: an indented line before the first block"},
        {"Bomb Idle 1\n    Fuse.spin = 1\n", ":2: no channel 'spin'"},
        {"Bomb Idle 1\n    Fuse.deg = 6 * sinn(u)\n", ":2: unknown function sinn"},
        {"Bomb Idle 1\n    Fuse.deg = up\n", ":2: 'up' is not set above"},
        {"Bomb Idle 1\n    Fuse.deg = Body.spin\n", ":2: no channel 'spin' in Body.spin"},
        {"Bomb Idle 1\n    Wobble(u)\n", ":2: no motion primitive Wobble"},
        {"Bomb Idle 1\n    Shake(u)\n", ":2: Shake takes 2 values"},
        {"Bomb Idle 1\n    sound 1 Objects/Place\n", ":2: the time 1 is not within the block's"},
        {"Bomb Idle 1\n    effect 0\n", ":2: a message is"},
        {"Bomb Idle 1\n    stop u < 1\n", ":2: a stop is"},
        {"Bomb Idle 1\n    t = ease(u)\n", ":2: 't' is given, not set"},
    };
    for (const auto& [pText, pError] : Cases)
    {
        Tools::Kinds::CMotionSource source;
        std::string strError;
        EXPECT_FALSE(source.Parse(pText, "Kinds/Motions/Objects.txt", strError)) << pText;
        // File, line and message are joined into one text, so they must stand together in this
        // order in the error.
        EXPECT_NE(strError.find(std::string("Kinds/Motions/Objects.txt") + pError), std::string::npos)
            << pText << ": " << strError;
        // A failed parse leaves no blocks behind, not even one whose heading was read without
        // fault, so a caller cannot go on with half a source.
        EXPECT_TRUE(source.GetBlocks().empty());
    }
}
} // namespace ToolTest
