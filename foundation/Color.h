#pragma once

// Maths::CColor: a colour of four floats r, g, b, a (components in 0..1). A
// plain value: trivially copyable, no virtual function; a new colour is all 0.

#include <type_traits>

namespace Maths
{
class CColor
{
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr CColor() = default;
    constexpr CColor(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}

    // Component-wise product (tinting one colour by another).
    CColor operator*(const CColor& _c) const { return CColor(r * _c.r, g * _c.g, b * _c.b, a * _c.a); }
    CColor& operator*=(const CColor& _c)
    {
        r *= _c.r;
        g *= _c.g;
        b *= _c.b;
        a *= _c.a;
        return *this;
    }

    // Exact comparison of the four components.
    bool operator==(const CColor& _c) const { return r == _c.r && g == _c.g && b == _c.b && a == _c.a; }
    bool operator!=(const CColor& _c) const { return !(*this == _c); }
};

static_assert(std::is_trivially_copyable_v<CColor> && sizeof(CColor) == 16);

// The engine's constant colours, built on first use. They are stored as
// ordinary objects: the script layer exposes them as writable globals.
const CColor& colorWhite();
const CColor& colorBlack();
const CColor& colorRed();
const CColor& colorGreen();
const CColor& colorBlue();
} // namespace Maths
