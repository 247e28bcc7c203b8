#pragma once

// Text forms of the maths values, as the resource files store them: each float
// written with "%f" (six decimals) and single blanks between them; read back by
// splitting the text at single blanks and converting each word like
// ConvertToFloat. Consecutive blanks give empty words, which read as 0, and so
// do missing words at the end: a reader never looks past the words present.

#include "foundation/2DVector.h"
#include "foundation/Color.h"
#include "foundation/Conversions.h"
#include "foundation/Float3.h"
#include "foundation/Matrix4x4.h"
#include "foundation/String.h"

namespace Maths
{
// The number conversions stay visible next to the ones below.
using Base::ConvertToString;

template <class T> Base::CString ToString(const T& _Value);
template <class T> T FromString(const Base::CString& _strText);

// "x y".
template <> Base::CString ToString<CFloat2>(const CFloat2& _vValue);
template <> CFloat2 FromString<CFloat2>(const Base::CString& _strText);

// "x y z".
Base::CString ConvertToString(const CFloat3& _vValue);
CFloat3 ConvertToFloat3(const Base::CString& _strText);

// The 16 elements in storage order.
Base::CString ConvertToString(const CMatrix4x4& _Matrix);
CMatrix4x4 ConvertToMatrix(const Base::CString& _strText);

// "r g b a".
Base::CString ConvertToString(const CColor& _Color);
CColor ConvertToColor(const Base::CString& _strText);
} // namespace Maths
