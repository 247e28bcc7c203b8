#pragma once

// TD::CTileFlag: a named bit of a map tile, or a set of them. A flag is a
// value pair: its bit value and its name (kept as a CRC). The sixteen named
// flags are function-local statics built on first use by their accessors; a
// tile keeps its flags as an unnamed CTileFlag whose value is the OR of them.
//
// Text form: names joined by "|" ("Buildable|Path"); see TileFlagsToString
// and TileFlagsFromString.

#include "foundation/CRCString.h"
#include "foundation/String.h"

#include <cstdint>

namespace TD
{
class CTileFlag
{
public:
    // Unnamed, value 0.
    CTileFlag() = default;
    explicit CTileFlag(uint32_t _uValue) : m_uValue(_uValue) {}
    CTileFlag(uint32_t _uValue, const Base::CCRCString& _Name) : m_uValue(_uValue), m_Name(_Name) {}

    uint32_t GetValue() const { return m_uValue; }
    void SetValue(uint32_t _uValue) { m_uValue = _uValue; }
    // The CRC of the flag's name; the CRC of the empty text for a set.
    const Base::CCRCString& GetName() const { return m_Name; }

    // True when every bit of the other flag is set here (a flag of value 0 is
    // in every set).
    bool Contains(const CTileFlag& _Flag) const { return (m_uValue & _Flag.m_uValue) == _Flag.m_uValue; }

    // ORs the other flag's bits in; the name is kept.
    CTileFlag& operator|=(const CTileFlag& _Flag)
    {
        m_uValue |= _Flag.m_uValue;
        return *this;
    }

private:
    uint32_t m_uValue = 0;
    Base::CCRCString m_Name;
};

// The sixteen flags.
const CTileFlag& GetTileFlagNone();              // "None" 0
const CTileFlag& GetTileFlagBuildable();         // "Buildable" 1
const CTileFlag& GetTileFlagPath();              // "Path" 2
const CTileFlag& GetTileFlagMainEntrance();      // "MainEntrance" 4
const CTileFlag& GetTileFlagGrabPoint();         // "GrabPoint" 8
const CTileFlag& GetTileFlagPasture();           // "Pasture" 16
const CTileFlag& GetTileFlagCowSpawn();          // "CowSpawn" 32
const CTileFlag& GetTileFlagSecondaryEntrance(); // "SecondaryEntrance" 64
const CTileFlag& GetTileFlagHaystack();          // "Haystack" 128
const CTileFlag& GetTileFlagRock();              // "Rock" 256
const CTileFlag& GetTileFlagMushrooms();         // "Mushrooms" 512
const CTileFlag& GetTileFlagGrownMushrooms();    // "GrownMushrooms" 1024
const CTileFlag& GetTileFlagPortalDummy();       // "PortalDummy" 2048
const CTileFlag& GetTileFlagRJStartDummy();      // "RJStartDummy" 4096
const CTileFlag& GetTileFlagRJEndDummy();        // "RJEndDummy" 8192
const CTileFlag& GetTileFlagTower();             // "Tower" 16384

// The flag whose name has this CRC ("None" first, then the others from
// "Buildable" to "Tower"); "None" when no name matches.
const CTileFlag& GetTileFlagByName(const Base::CCRCString& _Name);

// The names of the flags whose bits are all in the mask, from "Buildable" to
// "Tower", joined by "|". "None" is never written: a mask of 0 gives the empty
// text, and bits of no flag are dropped.
Base::CString TileFlagsToString(uint32_t _uMask);
Base::CString TileFlagsToString(const CTileFlag& _Flags);

// The empty text gives "None" itself. Otherwise the text is cut at every "|";
// each piece equal to a flag's name (exactly: case kept, no trimming) ORs that
// flag's value in, other pieces add nothing. The result is unnamed.
CTileFlag TileFlagsFromString(const Base::CString& _strText);
} // namespace TD
