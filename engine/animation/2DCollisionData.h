#pragma once

// Engine::C2DCollisionData: the hit shape of a figure in its own coordinates,
// a set of axis-aligned rectangles and disks (the "tvk2dcollision" format, or
// the SWF importer, fills it) with a bounding box computed on the first query
// after the last addition.
//
// Every test is inclusive (touching counts as hitting), first against the
// bounding box, then disks before rectangles, in insertion order. The box is
// built as the game has always built it:
// - the rectangles' box starts from the first rectangle, whatever its area, and
//   takes in each further rectangle whose area is not 0 (a zero-area rectangle
//   after the first widens nothing, and a point on it outside the box is not
//   found);
// - the disks' box is built the same way from their bounding squares;
// - the result is the rectangles' box widened by the disks' box when the
//   latter's area is not 0, so a set without rectangles has a box that also
//   spans the origin (the rectangles' box is then (0, 0, 0, 0)).

#include "engine/resources/Resource.h"

#include "foundation/2DVector.h"
#include "foundation/Rect.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// Min x, min y, max x, max y.
class CCollisionRect : public Maths::CRect
{
public:
    using Maths::CRect::CRect;
    constexpr CCollisionRect() = default;
    constexpr CCollisionRect(const Maths::CRect& _Rect) : Maths::CRect(_Rect) {}
};

// Centre x, centre y, radius.
class CCollisionDisk
{
public:
    Maths::CFloat2 m_Center;
    float m_fRadius = 0.0f;

    constexpr CCollisionDisk() = default;
    constexpr CCollisionDisk(float _fX, float _fY, float _fRadius) : m_Center(_fX, _fY), m_fRadius(_fRadius)
    {
    }
};

class C2DCollisionData : public IResource
{
    ZK_DECLARE_TYPE(C2DCollisionData, IResource)

    C2DCollisionData() = default;
    ~C2DCollisionData() override = default;

    // A new, empty instance (for the loader registry).
    static C2DCollisionData* CreateResource() { return new C2DCollisionData(); }

    // Appends the shape; the box is recomputed on the next query.
    void AddRect(const CCollisionRect& _Rect);
    void AddDisk(const CCollisionDisk& _Disk);

    uint32_t GetRectCount() const { return uint32_t(m_Rects.size()); }
    uint32_t GetDiskCount() const { return uint32_t(m_Disks.size()); }
    // The shape at the index, which must be below the count.
    const CCollisionRect& GetRect(uint32_t _uIndex) const;
    const CCollisionDisk& GetDisk(uint32_t _uIndex) const;

    const Maths::CRect& GetBoundingBox() const;

    bool ContainsPoint(const Maths::CFloat2& _vPoint) const;
    bool IntersectsRect(const Maths::CRect& _Rect) const;
    bool IntersectsDisk(const CCollisionDisk& _Disk) const;

private:
    void ComputeBounds() const;

    std::vector<CCollisionRect> m_Rects;
    std::vector<CCollisionDisk> m_Disks;
    mutable Maths::CRect m_BoundingBox;
    mutable bool m_bBoundsValid = false;
};
} // namespace Engine
