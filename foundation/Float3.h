#pragma once

// Maths::CFloat3: the engine's 3D float vector ("CFloat3" in scripts). A plain
// value: trivially copyable, no virtual function, single-precision arithmetic.

#include <cmath>
#include <type_traits>

namespace Maths
{
class CFloat3
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr CFloat3() = default;
    constexpr CFloat3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}

    CFloat3 operator+(const CFloat3& _v) const { return CFloat3(x + _v.x, y + _v.y, z + _v.z); }
    CFloat3 operator-(const CFloat3& _v) const { return CFloat3(x - _v.x, y - _v.y, z - _v.z); }
    CFloat3 operator*(float _fFactor) const { return CFloat3(x * _fFactor, y * _fFactor, z * _fFactor); }
    // Dot product.
    float operator*(const CFloat3& _v) const { return x * _v.x + y * _v.y + z * _v.z; }
    // Components times the float reciprocal of the divisor (IEEE rules for 0).
    CFloat3 operator/(float _fDivisor) const
    {
        const float fInverse = 1.0f / _fDivisor;
        return CFloat3(x * fInverse, y * fInverse, z * fInverse);
    }
    CFloat3 operator-() const { return CFloat3(-x, -y, -z); }

    CFloat3& operator+=(const CFloat3& _v)
    {
        x += _v.x;
        y += _v.y;
        z += _v.z;
        return *this;
    }
    CFloat3& operator-=(const CFloat3& _v)
    {
        x -= _v.x;
        y -= _v.y;
        z -= _v.z;
        return *this;
    }
    CFloat3& operator*=(float _fFactor)
    {
        x *= _fFactor;
        y *= _fFactor;
        z *= _fFactor;
        return *this;
    }
    CFloat3& operator/=(float _fDivisor)
    {
        const float fInverse = 1.0f / _fDivisor;
        x *= fInverse;
        y *= fInverse;
        z *= fInverse;
        return *this;
    }

    float GetNorm2() const { return x * x + y * y + z * z; }
    // The length; 0 for the null vector.
    float GetNorm() const
    {
        const float fNorm2 = GetNorm2();
        return fNorm2 > 0.0f ? std::sqrt(fNorm2) : 0.0f;
    }
    // Scales the vector to unit length; a null vector is left alone.
    const CFloat3& Normalize()
    {
        const float fNorm2 = GetNorm2();
        if (fNorm2 > 0.0f)
            *this *= 1.0f / std::sqrt(fNorm2);
        return *this;
    }
    // True when the squared length is exactly 0.
    bool IsNull() const { return GetNorm2() == 0.0f; }
};

inline CFloat3 operator*(float _fFactor, const CFloat3& _v)
{
    return _v * _fFactor;
}

static_assert(std::is_trivially_copyable_v<CFloat3> && sizeof(CFloat3) == 12);

// The engine's constant 3D vectors, built on first use.
const CFloat3& float3_Null();
const CFloat3& float3_XAxis();
const CFloat3& float3_YAxis();
const CFloat3& float3_ZAxis();
} // namespace Maths
