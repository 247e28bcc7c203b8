#pragma once

// Maths::C2DVector: the engine's 2D vector ("CFloat2" in scripts for floats).
// A plain value: trivially copyable, no virtual function. Equality is tolerant:
// two float vectors are equal when each component differs by less than 1e-6.
// Screen y grows downwards, so float2_Up is (0, -1).

#include <cmath>
#include <type_traits>

namespace Maths
{
template <class T> class C2DVector
{
public:
    T x{};
    T y{};

    constexpr C2DVector() = default;
    constexpr C2DVector(T _x, T _y) : x(_x), y(_y) {}

    // A shared null vector, built on first use.
    static const C2DVector& Null()
    {
        static const C2DVector s_Null(T(0), T(0));
        return s_Null;
    }

    C2DVector operator+(const C2DVector& _v) const { return C2DVector(x + _v.x, y + _v.y); }
    C2DVector operator-(const C2DVector& _v) const { return C2DVector(x - _v.x, y - _v.y); }
    C2DVector operator*(T _Factor) const { return C2DVector(x * _Factor, y * _Factor); }
    // Dot product.
    T operator*(const C2DVector& _v) const { return x * _v.x + y * _v.y; }
    // Both components times the reciprocal of the divisor, taken once. A zero
    // divisor follows IEEE rules (infinities), as for any float division.
    C2DVector operator/(T _Divisor) const
    {
        const T fInverse = T(1) / _Divisor;
        return C2DVector(x * fInverse, y * fInverse);
    }
    C2DVector operator-() const { return C2DVector(-x, -y); }

    C2DVector& operator+=(const C2DVector& _v)
    {
        x += _v.x;
        y += _v.y;
        return *this;
    }
    C2DVector& operator-=(const C2DVector& _v)
    {
        x -= _v.x;
        y -= _v.y;
        return *this;
    }
    C2DVector& operator*=(T _Factor)
    {
        x *= _Factor;
        y *= _Factor;
        return *this;
    }
    C2DVector& operator/=(T _Divisor)
    {
        const T fInverse = T(1) / _Divisor;
        x *= fInverse;
        y *= fInverse;
        return *this;
    }

    // Floating-point vectors compare with a tolerance of 1e-6 per component;
    // other component types compare exactly.
    bool operator==(const C2DVector& _v) const
    {
        if constexpr (std::is_floating_point_v<T>)
            return std::fabs(x - _v.x) < T(1e-6f) && std::fabs(y - _v.y) < T(1e-6f);
        else
            return x == _v.x && y == _v.y;
    }
    bool operator!=(const C2DVector& _v) const { return !(*this == _v); }

    T GetNorm2() const { return x * x + y * y; }
    T GetNorm() const { return T(std::sqrt(x * x + y * y)); }
    // Scales the vector to unit length; a null vector is left alone.
    const C2DVector& Normalize()
    {
        const T fNorm2 = x * x + y * y;
        if (fNorm2 > T(0))
        {
            const T fInverse = T(1) / T(std::sqrt(fNorm2));
            x *= fInverse;
            y *= fInverse;
        }
        return *this;
    }
};

template <class T> C2DVector<T> operator*(T _Factor, const C2DVector<T>& _v)
{
    return _v * _Factor;
}

using CFloat2 = C2DVector<float>;

static_assert(std::is_trivially_copyable_v<CFloat2> && sizeof(CFloat2) == 8);

// The engine's constant 2D vectors, built on first use. They are stored as
// ordinary objects: the script layer exposes them as writable globals.
const CFloat2& float2_Null();
const CFloat2& float2_XAxis();
const CFloat2& float2_YAxis();
const CFloat2& float2_Up();
const CFloat2& float2_Down();
const CFloat2& float2_Left();
const CFloat2& float2_Right();

// A size of two floats ("CSize2f" in scripts).
class CSize2f
{
public:
    float width = 0.0f;
    float height = 0.0f;

    constexpr CSize2f() = default;
    constexpr CSize2f(float _fWidth, float _fHeight) : width(_fWidth), height(_fHeight) {}
};

static_assert(std::is_trivially_copyable_v<CSize2f> && sizeof(CSize2f) == 8);
} // namespace Maths
