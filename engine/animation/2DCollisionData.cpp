/*
 * Answers whether a point, rectangle or disk touches a set of rectangles and disks. Adding a shape
 * marks the cached bounding box stale and the next query rebuilds it, so even a const query may
 * write to the object. Each query first rejects against that box, then tests the disks and then
 * the rectangles, stopping at the first hit. In the comparisons written out here, touching edges
 * count as a hit.
 */
#include "engine/animation/2DCollisionData.h"

#include "foundation/Assert.h"

namespace Engine
{
namespace
{
float AreaOf(const Maths::CRect& _Rect)
{
    return (_Rect.m_Max.x - _Rect.m_Min.x) * (_Rect.m_Max.y - _Rect.m_Min.y);
}

// The first rectangle, widened by every further one whose area is not 0;
// (0, 0, 0, 0) for none.
Maths::CRect BoundRects(const std::vector<Maths::CRect>& _Rects)
{
    if (_Rects.empty())
        return Maths::CRect(0.0f, 0.0f, 0.0f, 0.0f);
    Maths::CRect Box = _Rects.front();
    for (size_t i = 1; i < _Rects.size(); ++i)
    {
        const Maths::CRect& Rect = _Rects[i];
        // An empty list comes in as (0, 0, 0, 0), and skipping it keeps the origin out: (5, 5, 10,
        // 10) with no disks stays (5, 5, 10, 10).
        if (AreaOf(Rect) == 0.0f)
            continue;
        if (Rect.m_Min.x < Box.m_Min.x)
            Box.m_Min.x = Rect.m_Min.x;
        if (Rect.m_Max.x > Box.m_Max.x)
            Box.m_Max.x = Rect.m_Max.x;
        if (Rect.m_Min.y < Box.m_Min.y)
            Box.m_Min.y = Rect.m_Min.y;
        if (Rect.m_Max.y > Box.m_Max.y)
            Box.m_Max.y = Rect.m_Max.y;
    }
    return Box;
}

bool DiskHitsBox(const CCollisionDisk& _Disk, const Maths::CRect& _Box)
{
    return Maths::CircleIntersectsBox(_Disk.m_Center.x, _Disk.m_Center.y, _Disk.m_fRadius, _Box);
}
} // namespace

void C2DCollisionData::AddRect(const CCollisionRect& _Rect)
{
    m_Rects.push_back(_Rect);
    m_bBoundsValid = false;
}

void C2DCollisionData::AddDisk(const CCollisionDisk& _Disk)
{
    m_Disks.push_back(_Disk);
    m_bBoundsValid = false;
}

// The reference points into the vector, so a later AddRect may invalidate it.
const CCollisionRect& C2DCollisionData::GetRect(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Rects.size(), "Collision rectangle index out of range");
    return m_Rects[_uIndex];
}

const CCollisionDisk& C2DCollisionData::GetDisk(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Disks.size(), "Collision disk index out of range");
    return m_Disks[_uIndex];
}

void C2DCollisionData::ComputeBounds() const
{
    const std::vector<Maths::CRect> Rects(m_Rects.begin(), m_Rects.end());
    std::vector<Maths::CRect> Squares;
    Squares.reserve(m_Disks.size());
    for (const CCollisionDisk& Disk : m_Disks)
        Squares.emplace_back(Disk.m_Center.x - Disk.m_fRadius, Disk.m_Center.y - Disk.m_fRadius,
                             Disk.m_Center.x + Disk.m_fRadius, Disk.m_Center.y + Disk.m_fRadius);
    // The rectangles' box is the starting one. Without rectangles it is (0, 0, 0, 0), so a lone
    // disk at (10, 10) of radius 2 gives (0, 0, 12, 12), not (8, 8, 12, 12). The larger box only
    // lets more queries through to the exact tests.
    m_BoundingBox = BoundRects({BoundRects(Rects), BoundRects(Squares)});
    m_bBoundsValid = true;
}

const Maths::CRect& C2DCollisionData::GetBoundingBox() const
{
    if (!m_bBoundsValid)
        ComputeBounds();
    return m_BoundingBox;
}

bool C2DCollisionData::ContainsPoint(const Maths::CFloat2& _vPoint) const
{
    const Maths::CRect& Box = GetBoundingBox();
    if (_vPoint.x < Box.m_Min.x || _vPoint.x > Box.m_Max.x || _vPoint.y < Box.m_Min.y ||
        _vPoint.y > Box.m_Max.y)
        return false;
    for (const CCollisionDisk& Disk : m_Disks)
    {
        const float fDx = Disk.m_Center.x - _vPoint.x;
        const float fDy = Disk.m_Center.y - _vPoint.y;
        // Comparing squares saves the root: with radius 5 at (0, 0), the point (3, 4) gives 25 <=
        // 25 and is inside.
        if (fDx * fDx + fDy * fDy <= Disk.m_fRadius * Disk.m_fRadius)
            return true;
    }
    for (const CCollisionRect& Rect : m_Rects)
    {
        if (Rect.m_Min.x <= _vPoint.x && _vPoint.x <= Rect.m_Max.x && Rect.m_Min.y <= _vPoint.y &&
            _vPoint.y <= Rect.m_Max.y)
            return true;
    }
    return false;
}

bool C2DCollisionData::IntersectsRect(const Maths::CRect& _Rect) const
{
    const Maths::CRect& Box = GetBoundingBox();
    // A gap on one axis is enough to rule out an overlap. The strict comparisons let a rectangle
    // that starts at x = 10 pass a box that ends there.
    if (_Rect.m_Max.x < Box.m_Min.x || _Rect.m_Min.x > Box.m_Max.x || _Rect.m_Max.y < Box.m_Min.y ||
        _Rect.m_Min.y > Box.m_Max.y)
        return false;
    for (const CCollisionDisk& Disk : m_Disks)
        if (DiskHitsBox(Disk, _Rect))
            return true;
    for (const CCollisionRect& Rect : m_Rects)
    {
        if (_Rect.m_Max.x >= Rect.m_Min.x && _Rect.m_Min.x <= Rect.m_Max.x && _Rect.m_Max.y >= Rect.m_Min.y &&
            _Rect.m_Min.y <= Rect.m_Max.y)
            return true;
    }
    return false;
}

bool C2DCollisionData::IntersectsDisk(const CCollisionDisk& _Disk) const
{
    if (!DiskHitsBox(_Disk, GetBoundingBox()))
        return false;
    for (const CCollisionDisk& Disk : m_Disks)
    {
        const float fDx = Disk.m_Center.x - _Disk.m_Center.x;
        const float fDy = Disk.m_Center.y - _Disk.m_Center.y;
        // Two disks meet when their centres are no further apart than both radii together: radii 2
        // and 3 with centres 5 apart still touch.
        const float fReach = Disk.m_fRadius + _Disk.m_fRadius;
        if (fDx * fDx + fDy * fDy <= fReach * fReach)
            return true;
    }
    for (const CCollisionRect& Rect : m_Rects)
        if (DiskHitsBox(_Disk, Rect))
            return true;
    return false;
}
} // namespace Engine
