#pragma once

// TD::CTile: one cell of the map's tile grid. It keeps the tile's flags (an
// unnamed CTileFlag whose value is the OR of the tile's flags). A tile knows
// nothing of the actors and tools on it: a tool that acts on a tile takes it
// from the map and handles it itself.

#include "towerdefense/field/TileFlag.h"

#include "foundation/TypeId.h"

namespace TD
{
class CTile
{
    ZK_DECLARE_ROOT_TYPE(CTile)

    CTile() = default;
    virtual ~CTile() = default;

    CTileFlag& GetFlags() { return m_Flags; }
    const CTileFlag& GetFlags() const { return m_Flags; }
    // Sets the flag's bits.
    void AddFlag(const CTileFlag& _Flag) { m_Flags |= _Flag; }
    // Clears the flag's bits.
    void RemoveFlag(const CTileFlag& _Flag) { m_Flags.SetValue(m_Flags.GetValue() & ~_Flag.GetValue()); }
    // Every bit of the flag is set ("None" is on every tile).
    bool HasFlag(const CTileFlag& _Flag) const { return m_Flags.Contains(_Flag); }

    bool IsPath() const { return HasFlag(GetTileFlagPath()); }
    bool IsMainEntrance() const { return HasFlag(GetTileFlagMainEntrance()); }
    bool IsGrabPoint() const { return HasFlag(GetTileFlagGrabPoint()); }

private:
    CTileFlag m_Flags;
};
} // namespace TD
