/*
 * Builds the sixteen tile flags and converts between flag values, names and "|"-joined text. One
 * index ties everything together: it picks the name, the accessor and the bit. Each accessor
 * builds its flag on first call, and the lookup and both text conversions walk the accessor table,
 * so they work whichever flags were used before.
 */
#include "towerdefense/field/TileFlag.h"

#include <vector>

namespace TD
{
namespace
{
// The names in the order of their bits, "None" first.
constexpr const char* g_Names[] = {
    "None",        "Buildable",         "Path",       "MainEntrance", "GrabPoint", "Pasture",
    "CowSpawn",    "SecondaryEntrance", "Haystack",   "Rock",         "Mushrooms", "GrownMushrooms",
    "PortalDummy", "RJStartDummy",      "RJEndDummy", "Tower",
};
constexpr int g_iFlagCount = 16;

using FlagAccessor = const CTileFlag& (*)();

// Entry i must be the accessor defined with index i below and must match g_Names[i]. For example,
// index 3 is "MainEntrance" in both tables and has the value 1 << 2 = 4. Holding functions rather
// than flags keeps the table constexpr and builds no flag early.
constexpr FlagAccessor g_Accessors[g_iFlagCount] = {
    &GetTileFlagNone,        &GetTileFlagBuildable,    &GetTileFlagPath,       &GetTileFlagMainEntrance,
    &GetTileFlagGrabPoint,   &GetTileFlagPasture,      &GetTileFlagCowSpawn,   &GetTileFlagSecondaryEntrance,
    &GetTileFlagHaystack,    &GetTileFlagRock,         &GetTileFlagMushrooms,  &GetTileFlagGrownMushrooms,
    &GetTileFlagPortalDummy, &GetTileFlagRJStartDummy, &GetTileFlagRJEndDummy, &GetTileFlagTower,
};

// Flag i (1..15) is bit i - 1; "None" is 0.
CTileFlag MakeFlag(int _iIndex)
{
    // Index 0 is handled apart because its shift count would be -1, which is undefined. The last
    // index, 15, gives 1 << 14 = 16384.
    return CTileFlag(_iIndex == 0 ? 0u : 1u << (_iIndex - 1), Base::CCRCString(g_Names[_iIndex]));
}
} // namespace

// The static is built once, so the returned reference stays valid and the same on later calls.
#define QM_TILE_FLAG(Accessor, Index)                                                                        \
    const CTileFlag& Accessor()                                                                              \
    {                                                                                                        \
        static const CTileFlag s_Flag = MakeFlag(Index);                                                     \
        return s_Flag;                                                                                       \
    }

QM_TILE_FLAG(GetTileFlagNone, 0)
QM_TILE_FLAG(GetTileFlagBuildable, 1)
QM_TILE_FLAG(GetTileFlagPath, 2)
QM_TILE_FLAG(GetTileFlagMainEntrance, 3)
QM_TILE_FLAG(GetTileFlagGrabPoint, 4)
QM_TILE_FLAG(GetTileFlagPasture, 5)
QM_TILE_FLAG(GetTileFlagCowSpawn, 6)
QM_TILE_FLAG(GetTileFlagSecondaryEntrance, 7)
QM_TILE_FLAG(GetTileFlagHaystack, 8)
QM_TILE_FLAG(GetTileFlagRock, 9)
QM_TILE_FLAG(GetTileFlagMushrooms, 10)
QM_TILE_FLAG(GetTileFlagGrownMushrooms, 11)
QM_TILE_FLAG(GetTileFlagPortalDummy, 12)
QM_TILE_FLAG(GetTileFlagRJStartDummy, 13)
QM_TILE_FLAG(GetTileFlagRJEndDummy, 14)
QM_TILE_FLAG(GetTileFlagTower, 15)

#undef QM_TILE_FLAG

const CTileFlag& GetTileFlagByName(const Base::CCRCString& _Name)
{
    for (FlagAccessor pAccessor : g_Accessors)
    {
        const CTileFlag& flag = pAccessor();
        if (flag.GetName() == _Name)
            return flag;
    }
    // An unknown name therefore looks the same to the caller as "None".
    return GetTileFlagNone();
}

Base::CString TileFlagsToString(uint32_t _uMask)
{
    Base::CString strText;
    // Starts at 1 because "None" has value 0 and would pass Contains for every mask. A mask of 3
    // gives "Buildable|Path".
    for (int i = 1; i < g_iFlagCount; ++i)
    {
        if (!CTileFlag(_uMask).Contains(g_Accessors[i]()))
            continue;
        if (!strText.IsEmpty())
            strText += "|";
        strText += g_Names[i];
    }
    return strText;
}

Base::CString TileFlagsToString(const CTileFlag& _Flags)
{
    return TileFlagsToString(_Flags.GetValue());
}

CTileFlag TileFlagsFromString(const Base::CString& _strText)
{
    if (_strText.IsEmpty())
        return GetTileFlagNone();
    std::vector<Base::CString> pieces;
    _strText.Split(pieces, "|");
    CTileFlag result;
    for (const Base::CString& strPiece : pieces)
    {
        // Index 0 is included, but "None" only ORs in 0. "Path|Rock" gives 2 | 256 = 258.
        for (int i = 0; i < g_iFlagCount; ++i)
        {
            if (strPiece == g_Names[i])
                result |= g_Accessors[i]();
        }
    }
    return result;
}
} // namespace TD
