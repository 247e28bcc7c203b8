#pragma once

// Base::CCRCString: a name reduced to the CRC-32 of its exact bytes (case
// kept). The text itself is not kept: names compare, order and look up by the
// 32-bit value alone, and maps keyed by names are ordered by the unsigned CRC.

#include "foundation/CRC32.h"
#include "foundation/String.h"

#include <cstddef>

namespace Base
{
class CCRCString : public CCRC32
{
public:
    // The CRC of the empty text, 0.
    CCRCString();
    CCRCString(const CString& _strText);
    CCRCString(const char* _pText);
    CCRCString(const CCRCString&) = default;
    CCRCString& operator=(const CCRCString&) = default;
    ~CCRCString() override;

    using CCRC32::operator==;
    using CCRC32::operator!=;
    virtual bool operator==(const CCRCString& _Other) const { return m_uValue == _Other.m_uValue; }
    virtual bool operator!=(const CCRCString& _Other) const { return m_uValue != _Other.m_uValue; }
    virtual bool operator<(const CCRCString& _Other) const { return m_uValue < _Other.m_uValue; }

    // Chains the string's bytes onto the stored value (Update with the stored
    // value as start).
    virtual void Append(const CString& _strText);

    // The shared name of the empty text (value 0).
    static const CCRCString& Null();
};
} // namespace Base

template <> struct std::hash<Base::CCRCString>
{
    size_t operator()(const Base::CCRCString& _Name) const noexcept { return _Name.GetValue(); }
};
