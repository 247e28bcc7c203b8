#pragma once

// Numbers and bools to text and back. Locale-independent, with the 32-bit
// rules of the data files: integers in decimal, floats in fixed notation with
// six decimals (never an exponent), bools as "true" / "false".

#include "foundation/String.h"

#include <cstdint>

namespace Base
{
CString ConvertToString(int8_t _iValue);
CString ConvertToString(uint8_t _uValue);
CString ConvertToString(int32_t _iValue);
CString ConvertToString(uint32_t _uValue);
CString ConvertToString(int64_t _iValue);
CString ConvertToString(uint64_t _uValue);
// "%f": the value widened to double, six decimals, no exponent ("0.100000").
CString ConvertToString(float _fValue);
CString ConvertToString(bool _bValue);

// Leading white space, an optional sign, decimal digits up to the first other
// character; 0 without digits; clamped to the 32-bit signed range.
int32_t ConvertToInt(const CString& _strText);
int32_t ConvertToLong(const CString& _strText);
// The same, unsigned: a minus sign negates modulo 2^32 ("-1" gives 4294967295);
// values above 4294967295 give 4294967295.
uint32_t ConvertToUInt(const CString& _strText);
uint32_t ConvertToULong(const CString& _strText);
// The C library's decimal reading (in the "C" locale), rounded to float; 0
// when the text does not begin with a number.
float ConvertToFloat(const CString& _strText);
// True exactly when the upper-cased text is "TRUE".
bool ConvertToBool(const CString& _strText);
} // namespace Base
