/*
 * Turns vectors, matrices and colours into blank-separated text and back. Each pair of functions
 * passes its components to WriteFloats or ReadFloats as one float array, so the order of that
 * array is the text format and must stay the same in both directions.
 */
#include "foundation/MathsConversions.h"

#include <vector>

namespace Maths
{
namespace
{
// Reads the first _uCount words of _strText into _pValues; missing words give 0.
void ReadFloats(const Base::CString& _strText, float* _pValues, uint32_t _uCount)
{
    std::vector<Base::CString> words;
    _strText.Split(words, " ");
    // Words past _uCount are ignored, and every output is written: "1 2" read as three floats
    // gives 1, 2, 0.
    for (uint32_t u = 0; u < _uCount; ++u)
        _pValues[u] = u < words.size() ? Base::ConvertToFloat(words[u]) : 0.0f;
}

Base::CString WriteFloats(const float* _pValues, uint32_t _uCount)
{
    Base::CString strText;
    for (uint32_t u = 0; u < _uCount; ++u)
    {
        // The blank goes before each value but the first, so none trails at the end.
        if (u > 0)
            strText += ' ';
        strText += Base::ConvertToString(_pValues[u]);
    }
    return strText;
}
} // namespace

template <> Base::CString ToString<CFloat2>(const CFloat2& _vValue)
{
    const float values[2] = {_vValue.x, _vValue.y};
    return WriteFloats(values, 2);
}

template <> CFloat2 FromString<CFloat2>(const Base::CString& _strText)
{
    float values[2];
    ReadFloats(_strText, values, 2);
    return CFloat2(values[0], values[1]);
}

Base::CString ConvertToString(const CFloat3& _vValue)
{
    const float values[3] = {_vValue.x, _vValue.y, _vValue.z};
    return WriteFloats(values, 3);
}

CFloat3 ConvertToFloat3(const Base::CString& _strText)
{
    float values[3];
    ReadFloats(_strText, values, 3);
    return CFloat3(values[0], values[1], values[2]);
}

Base::CString ConvertToString(const CMatrix4x4& _Matrix)
{
    return WriteFloats(_Matrix.GetData(), 16);
}

CMatrix4x4 ConvertToMatrix(const Base::CString& _strText)
{
    CMatrix4x4 matrix;
    // Fills the matrix's own storage, so element 12 comes from the thirteenth word.
    ReadFloats(_strText, matrix.GetData(), 16);
    return matrix;
}

Base::CString ConvertToString(const CColor& _Color)
{
    const float values[4] = {_Color.r, _Color.g, _Color.b, _Color.a};
    return WriteFloats(values, 4);
}

CColor ConvertToColor(const Base::CString& _strText)
{
    float values[4];
    ReadFloats(_strText, values, 4);
    return CColor(values[0], values[1], values[2], values[3]);
}
} // namespace Maths
