/*
 * Intersects axis-aligned rectangles and tests circles against them, contact counting as a hit.
 */
#include "foundation/Rect.h"

#include <algorithm>

namespace Maths
{
bool CRect::Intersect(const CRect& _a, const CRect& _b, CRect& _Out)
{
    if (_b.m_Max.x < _a.m_Min.x || _b.m_Min.x > _a.m_Max.x || _b.m_Max.y < _a.m_Min.y ||
        _b.m_Min.y > _a.m_Max.y)
        return false;
    // The larger minimum and the smaller maximum bound the common part: x spans 0..4 and 3..9 give
    // 3..4.
    _Out = CRect(std::max(_a.m_Min.x, _b.m_Min.x), std::max(_a.m_Min.y, _b.m_Min.y),
                 std::min(_a.m_Max.x, _b.m_Max.x), std::min(_a.m_Max.y, _b.m_Max.y));
    return true;
}

bool CircleIntersectsBox(float _fX, float _fY, float _fRadius, const CRect& _Rect)
{
    // Clamping the centre to the rectangle gives its nearest point; a centre inside stays put, at
    // distance 0.
    float fNearestX = _fX;
    if (_fX < _Rect.m_Min.x)
        fNearestX = _Rect.m_Min.x;
    else if (_fX > _Rect.m_Max.x)
        fNearestX = _Rect.m_Max.x;
    float fNearestY = _fY;
    if (_fY < _Rect.m_Min.y)
        fNearestY = _Rect.m_Min.y;
    else if (_fY > _Rect.m_Max.y)
        fNearestY = _Rect.m_Max.y;
    const float fDx = _fX - fNearestX;
    const float fDy = _fY - fNearestY;
    return fDx * fDx + fDy * fDy <= _fRadius * _fRadius;
}
} // namespace Maths
