#pragma once

// Maths::CRect: an axis-aligned float rectangle given by its minimum corner
// (x0, y0) and its maximum corner (x1, y1); y grows downwards on screen.

#include "foundation/2DVector.h"

#include <type_traits>

namespace Maths
{
class CRect
{
public:
    CFloat2 m_Min;
    CFloat2 m_Max;

    constexpr CRect() = default;
    constexpr CRect(const CFloat2& _Min, const CFloat2& _Max) : m_Min(_Min), m_Max(_Max) {}
    constexpr CRect(float _fX0, float _fY0, float _fX1, float _fY1) : m_Min(_fX0, _fY0), m_Max(_fX1, _fY1) {}

    // Both corners moved by _v (TranslateBack: by -_v).
    CRect Translate(const CFloat2& _v) const { return CRect(m_Min + _v, m_Max + _v); }
    CRect TranslateBack(const CFloat2& _v) const { return CRect(m_Min - _v, m_Max - _v); }
    // The maximum corner minus the minimum corner.
    CFloat2 GetSize() const { return m_Max - m_Min; }

    // False when _a and _b are apart; rectangles that only touch do intersect
    // (the result then has a zero width or height). Otherwise writes the
    // common part to _Out and returns true.
    static bool Intersect(const CRect& _a, const CRect& _b, CRect& _Out);
};

static_assert(std::is_trivially_copyable_v<CRect> && sizeof(CRect) == 16);

// True when the circle of centre (_fX, _fY) and radius _fRadius meets the
// rectangle: the point of the rectangle nearest to the centre is no farther
// than the radius.
bool CircleIntersectsBox(float _fX, float _fY, float _fRadius, const CRect& _Rect);
} // namespace Maths
