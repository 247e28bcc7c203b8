/*
 * Scales and offsets the four channels of a colour independently through one clamping helper, and
 * reads and writes both colours as text, the add colour first.
 */
#include "foundation/ColorTransformation.h"

#include "foundation/MathsConversions.h"

#include <vector>

namespace Base
{
namespace
{
float Transform(float _fValue, float _fMultiply, float _fAdd)
{
    float fResult = _fMultiply * _fValue + _fAdd;
    if (fResult > 1.0f)
        fResult = 1.0f;
    if (fResult < 0.0f)
        fResult = 0.0f;
    return fResult;
}
} // namespace

Maths::CColor CColorTransformation::Apply(const Maths::CColor& _Color) const
{
    Maths::CColor result;
    result.a = Transform(_Color.a, m_MultiplyColor.a, m_AddColor.a);
    result.b = Transform(_Color.b, m_MultiplyColor.b, m_AddColor.b);
    result.g = Transform(_Color.g, m_MultiplyColor.g, m_AddColor.g);
    result.r = Transform(_Color.r, m_MultiplyColor.r, m_AddColor.r);
    return result;
}

bool CColorTransformation::Parse(const CString& _strText)
{
    std::vector<CString> parts;
    _strText.Split(parts, ";");
    // Tested before either member is written; parts after the second are ignored.
    if (parts.size() < 2)
        return false;
    m_AddColor = Maths::ConvertToColor(parts[0]);
    m_MultiplyColor = Maths::ConvertToColor(parts[1]);
    return true;
}

CString ConvertToString(const CColorTransformation& _Transformation)
{
    return Maths::ConvertToString(_Transformation.GetAddColor()) + ";" +
           Maths::ConvertToString(_Transformation.GetMultiplyColor());
}
} // namespace Base
