#include "foundation/MathsFunctions.h"

#include <bit>
#include <cmath>

namespace Maths
{
float Floor(float _fValue)
{
    return std::floor(_fValue);
}

float Ceil(float _fValue)
{
    return std::ceil(_fValue);
}

float Trunc(float _fValue)
{
    return std::trunc(_fValue);
}

float Round(float _fValue)
{
    // Halves away from zero, like trunc(x + 0.5) for x >= 0 and trunc(x - 0.5)
    // below, but without the float sum's own rounding (which would take
    // 0.49999997 to 1 and 8388609 to 8388610).
    return std::round(_fValue);
}

float Sqrt(float _fValue)
{
    return float(std::sqrt(double(_fValue)));
}

float Cos(float _fAngle)
{
    return float(std::cos(double(_fAngle)));
}

float Sin(float _fAngle)
{
    return float(std::sin(double(_fAngle)));
}

float ACos(float _fValue)
{
    double dValue = double(_fValue);
    if (dValue > 1.0)
        dValue = 1.0;
    else if (dValue < -1.0)
        dValue = -1.0;
    return float(std::acos(dValue));
}

bool IsPowerOf2(int _iValue)
{
    return _iValue > 0 && (_iValue & (_iValue - 1)) == 0;
}

float FastInvSqrt(float _fValue)
{
    uint32_t uBits = std::bit_cast<uint32_t>(_fValue);
    uBits = 0x5F3759DFu - (uBits >> 1);
    const float fEstimate = std::bit_cast<float>(uBits);
    return fEstimate * (1.5f - 0.5f * _fValue * fEstimate * fEstimate);
}
} // namespace Maths
