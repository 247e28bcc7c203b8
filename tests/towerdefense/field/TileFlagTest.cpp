// Tile flags and their text form.

#include "towerdefense/field/TileFlag.h"

#include <gtest/gtest.h>

namespace
{
// Pins down the tile flags as single bits and checks both directions of their text form. The first
// test walks the flags in bit order and takes each through lookup, writing and reading; the later
// ones use literal masks and strings for combinations. Values and names are compared separately,
// because a result can have the value 0 without being the "None" flag.
TEST(TileFlagTest, FlagsAreConsecutiveBitsAfterNone)
{
    // The order here is the bit order, so a flag's position gives its value: Rock is at index 8
    // and must be 1 << 8 = 256.
    const TD::CTileFlag* flags[] = {
        &TD::GetTileFlagBuildable(),         &TD::GetTileFlagPath(),           &TD::GetTileFlagMainEntrance(),
        &TD::GetTileFlagGrabPoint(),         &TD::GetTileFlagPasture(),        &TD::GetTileFlagCowSpawn(),
        &TD::GetTileFlagSecondaryEntrance(), &TD::GetTileFlagHaystack(),       &TD::GetTileFlagRock(),
        &TD::GetTileFlagMushrooms(),         &TD::GetTileFlagGrownMushrooms(), &TD::GetTileFlagPortalDummy(),
        &TD::GetTileFlagRJStartDummy(),      &TD::GetTileFlagRJEndDummy(),     &TD::GetTileFlagTower(),
    };
    EXPECT_EQ(TD::GetTileFlagNone().GetValue(), 0u);
    uint32_t uExpected = 1;
    for (const TD::CTileFlag* pFlag : flags)
    {
        EXPECT_EQ(pFlag->GetValue(), uExpected);
        // Each flag is found by its own name and written as it.
        EXPECT_EQ(&TD::GetTileFlagByName(pFlag->GetName()), pFlag);
        EXPECT_EQ(TD::TileFlagsFromString(TD::TileFlagsToString(uExpected)).GetValue(), uExpected);
        uExpected <<= 1;
    }
    EXPECT_EQ(TD::GetTileFlagTower().GetValue(), 16384u);
    EXPECT_EQ(TD::GetTileFlagByName(Base::CCRCString("None")).GetValue(), 0u);
    // Lookup is case-sensitive, and an unmatched name yields the "None" object itself, so callers
    // cannot tell the two apart.
    EXPECT_EQ(&TD::GetTileFlagByName(Base::CCRCString("tower")), &TD::GetTileFlagNone());
}

TEST(TileFlagTest, ToStringWritesNamesInFlagOrder)
{
    EXPECT_EQ(TD::TileFlagsToString(0u), "");
    // The mask is 16385, and the lower bit comes first in the text.
    EXPECT_EQ(TD::TileFlagsToString(16384u | 1u), "Buildable|Tower");
    EXPECT_EQ(TD::TileFlagsToString(16u | 2u), "Path|Pasture");
    // Bits that belong to no flag are dropped.
    EXPECT_EQ(TD::TileFlagsToString(0x8000u | 0x80000000u | 4u), "MainEntrance");
    // 0x7FFF is 32767, the sum of all fifteen flags.
    EXPECT_EQ(TD::TileFlagsToString(TD::CTileFlag(0x7FFFu)),
              "Buildable|Path|MainEntrance|GrabPoint|Pasture|CowSpawn|SecondaryEntrance|Haystack|Rock|"
              "Mushrooms|GrownMushrooms|PortalDummy|RJStartDummy|RJEndDummy|Tower");
}

TEST(TileFlagTest, FromStringOrsExactPieces)
{
    struct SCase
    {
        const char* m_pText;
        uint32_t m_uValue;
    };
    const SCase cases[] = {
        {"Path||Rock|path", 2u | 256u}, // empty and lower-case pieces add nothing
        {"Path|Buildable", 3u},
        {"Buildable | Path", 0u}, // no trimming
        {"None|Tower", 16384u},
        {"Path|", 2u},
        {"|", 0u},
        {"Unknown", 0u},
    };
    for (const SCase& testCase : cases)
    {
        const TD::CTileFlag flags = TD::TileFlagsFromString(testCase.m_pText);
        EXPECT_EQ(flags.GetValue(), testCase.m_uValue) << testCase.m_pText;
        // Non-empty text gives a value without a name, even when just one flag matched, as in
        // "Path|".
        EXPECT_EQ(flags.GetName(), Base::CCRCString()) << testCase.m_pText;
    }
    // The empty text gives "None" itself, name included.
    const TD::CTileFlag none = TD::TileFlagsFromString("");
    EXPECT_EQ(none.GetValue(), 0u);
    EXPECT_EQ(none.GetName(), Base::CCRCString("None"));
}
} // namespace
