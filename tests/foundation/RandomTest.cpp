// The engine's 15-bit generator.

#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace Maths;

namespace
{
// GetInt over the whole range returns the draw itself.
std::vector<int> Draws(const CRandom& _Random, int _iCount)
{
    std::vector<int> draws;
    for (int i = 0; i < _iCount; ++i)
        draws.push_back(_Random.GetInt(0, CRandom::Max));
    return draws;
}
} // namespace

TEST(Random, KnownSequences)
{
    const CRandom one(1);
    EXPECT_EQ((std::vector<int>{41, 18467, 6334, 26500, 19169}), Draws(one, 5));

    // This is the seed that the default generator reports, so the sequence is also the one it
    // starts with.
    const CRandom game(270582);
    EXPECT_EQ((std::vector<int>{31677, 9176, 5729, 2090, 30934, 11820, 11215, 32488}), Draws(game, 8));
}

TEST(Random, DefaultGeneratorIsSeededOnce)
{
    CRandom& def = CRandom::GetDefault();
    EXPECT_EQ(&def, &CRandom::GetDefault());
    EXPECT_EQ(270582, def.GetSeed());
    EXPECT_EQ(32767, def.GetMax());
}

// Constructing a generator restarts the sequence for all of them, and draws from a and b then
// advance it in turn. This is also why const objects can draw.
TEST(Random, AllGeneratorsShareOneState)
{
    const CRandom a(1);
    EXPECT_EQ(41, a.GetInt(0, CRandom::Max));
    const CRandom b(1); // reseeds the shared state
    EXPECT_EQ(41, a.GetInt(0, CRandom::Max));
    EXPECT_EQ(18467, b.GetInt(0, CRandom::Max));
    EXPECT_EQ(6334, a.GetInt(0, CRandom::Max));
}

TEST(Random, GetIntRanges)
{
    const CRandom r(1);
    // 41 % 6 = 5, 18467 % 6 = 5, 6334 % 6 = 4.
    EXPECT_EQ(15, r.GetInt(10, 15));
    EXPECT_EQ(15, r.GetInt(10, 15));
    EXPECT_EQ(14, r.GetInt(10, 15));
    // A range of one value has size 1, and any draw modulo 1 is 0.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(-7, r.GetInt(-7, -7));
    // Reversed and empty ranges give the minimum (and still take one draw).
    EXPECT_EQ(5, r.GetInt(5, 4));
    EXPECT_EQ(5, r.GetInt(5, -100));
    // The new seed makes 41 the next draw; the empty range uses it up, so 18467 follows.
    const CRandom s(1);
    s.GetInt(5, 4);
    EXPECT_EQ(18467, s.GetInt(0, CRandom::Max));
    // The widest range does not overflow.
    EXPECT_EQ(INT_MIN + 41, CRandom(1).GetInt(INT_MIN, INT_MAX));
    for (int i = 0; i < 200; ++i)
    {
        const int v = r.GetInt(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
}

TEST(Random, GetFloatCoversTheRangeWithBothEnds)
{
    const CRandom r(1);
    // The draw is divided by 32767, so a draw of 0 gives exactly the lower end and 32767 the upper
    // one.
    EXPECT_EQ(2.0f + 4.0f * (41.0f / 32767.0f), r.GetFloat(CFloat2(2.0f, 6.0f)));
    EXPECT_EQ(-1.0f + 2.0f * (18467.0f / 32767.0f), r.GetFloat(CFloat2(-1.0f, 1.0f)));
    for (int i = 0; i < 500; ++i)
    {
        const float f = r.GetFloat(CFloat2(-2.0f, 3.0f));
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
    }
}

TEST(Random, ChanceOfZeroNeedsADrawOfZero)
{
    // This seed makes the first draw 0 and the second 38.
    const int iSeed = -1586432447;
    // A chance holds when draw / 32767 is not above it. Zero therefore passes only on a draw of 0,
    // while 38 gives about 0.0012 and fails. The largest quotient is 1, so a chance of 1 cannot
    // fail.
    const CRandom r(iSeed);
    EXPECT_TRUE(r.Chance(0.0f));
    EXPECT_FALSE(r.Chance(0.0f));
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE(r.Chance(1.0f));

    // Chance(0.5) follows the draws 41, 18467 and 6334.
    const CRandom s(1);
    // 41 / 32767 is about 0.0013, well below 0.5.
    EXPECT_TRUE(s.Chance(0.5f));
    EXPECT_FALSE(s.Chance(0.5f)); // 18467 / 32767 = 0.5636
    EXPECT_TRUE(s.Chance(0.5f));  // 6334
}
