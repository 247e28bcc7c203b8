#include "foundation/Conversions.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace Base
{
namespace
{
template <class T> CString IntegerToString(T _Value)
{
    char buffer[32];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), _Value);
    return CString(buffer, size_t(result.ptr - buffer));
}

bool IsBlank(char _c)
{
    // isspace of the "C" locale.
    return _c == ' ' || _c == '\t' || _c == '\n' || _c == '\v' || _c == '\f' || _c == '\r';
}

// Leading blanks, an optional sign, decimal digits. The magnitude saturates at
// _uLimit + 1 so that overflow is seen without wrapping.
struct SParsed
{
    bool m_bNegative = false;
    bool m_bDigits = false;
    uint64_t m_uMagnitude = 0;
};

SParsed ParseDecimal(const CString& _strText, uint64_t _uLimit)
{
    SParsed parsed;
    const char* p = _strText.c_str();
    while (IsBlank(*p))
        ++p;
    if (*p == '+' || *p == '-')
    {
        parsed.m_bNegative = *p == '-';
        ++p;
    }
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        parsed.m_bDigits = true;
        if (parsed.m_uMagnitude <= _uLimit)
            parsed.m_uMagnitude = parsed.m_uMagnitude * 10 + uint64_t(*p - '0');
    }
    return parsed;
}

locale_t GetCLocale()
{
    static locale_t s_Locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_Locale;
}
} // namespace

CString ConvertToString(int8_t _iValue)
{
    return IntegerToString(int(_iValue));
}

CString ConvertToString(uint8_t _uValue)
{
    return IntegerToString(unsigned(_uValue));
}

CString ConvertToString(int32_t _iValue)
{
    return IntegerToString(_iValue);
}

CString ConvertToString(uint32_t _uValue)
{
    return IntegerToString(_uValue);
}

CString ConvertToString(int64_t _iValue)
{
    return IntegerToString(_iValue);
}

CString ConvertToString(uint64_t _uValue)
{
    return IntegerToString(_uValue);
}

CString ConvertToString(float _fValue)
{
    // FLT_MAX in fixed notation is 39 digits and 7 more characters.
    char buffer[128];
    std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), double(_fValue), std::chars_format::fixed, 6);
    return CString(buffer, size_t(result.ptr - buffer));
}

CString ConvertToString(bool _bValue)
{
    return _bValue ? "true" : "false";
}

int32_t ConvertToInt(const CString& _strText)
{
    // The 32-bit C library's atoi (strtol): out-of-range values saturate.
    const uint64_t uLimit = uint64_t(INT32_MAX) + 1;
    SParsed parsed = ParseDecimal(_strText, uLimit);
    if (parsed.m_bNegative)
        return parsed.m_uMagnitude >= uLimit ? INT32_MIN : -int32_t(parsed.m_uMagnitude);
    return parsed.m_uMagnitude >= uLimit ? INT32_MAX : int32_t(parsed.m_uMagnitude);
}

int32_t ConvertToLong(const CString& _strText)
{
    return ConvertToInt(_strText);
}

uint32_t ConvertToUInt(const CString& _strText)
{
    // The 32-bit C library's strtoul: overflow gives the maximum whatever the
    // sign; a minus sign negates modulo 2^32.
    SParsed parsed = ParseDecimal(_strText, UINT32_MAX);
    if (parsed.m_uMagnitude > UINT32_MAX)
        return UINT32_MAX;
    uint32_t uValue = uint32_t(parsed.m_uMagnitude);
    return parsed.m_bNegative ? uint32_t(0u - uValue) : uValue;
}

uint32_t ConvertToULong(const CString& _strText)
{
    return ConvertToUInt(_strText);
}

float ConvertToFloat(const CString& _strText)
{
    const double dValue = strtod_l(_strText.c_str(), nullptr, GetCLocale());
    // Rounded to the nearest float as C does: values up to half a step above
    // FLT_MAX (exclusive) round down to it; from there on they are infinite.
    constexpr double RoundsToInfinity = 0x1.ffffffp127;
    if (dValue >= RoundsToInfinity)
        return HUGE_VALF;
    if (dValue <= -RoundsToInfinity)
        return -HUGE_VALF;
    return float(dValue);
}

bool ConvertToBool(const CString& _strText)
{
    return _strText.ToUpper() == "TRUE";
}
} // namespace Base
