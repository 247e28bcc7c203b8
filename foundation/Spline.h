#pragma once

// Maths::CSpline: a path through 2D keys, measured by the distance travelled
// along it from the first key. Maths::CLinearSpline joins the keys with straight
// segments. The map's paths are such splines: creeps ask them for the point and
// the direction at a distance.
//
// The distance of each key from the first and the total length are computed on
// demand and cached; AddKey and Clear drop the cache. CopyKeys replaces the
// keys only and keeps the cache as it was (it is meant for new splines).

#include "foundation/2DVector.h"
#include "foundation/TypeId.h"

#include <cstdint>
#include <vector>

namespace Maths
{
class CSpline
{
    ZK_DECLARE_ROOT_TYPE(CSpline)

    virtual ~CSpline() = default;

    // The distance along the path at which _vPoint lies, or -1 when it is not
    // on the path.
    virtual float GetDistanceOfPoint(const CFloat2& _vPoint) const = 0;
    // The point at distance _fDistance: the first key at 0 or below, the last
    // key at or beyond the length.
    virtual CFloat2 GetPointAt(float _fDistance) const = 0;
    // The unit direction of the path at _fDistance; the null vector at or
    // beyond the length.
    virtual CFloat2 GetDirectionAt(float _fDistance) const = 0;
    // Fills the distance of every key and returns the total length.
    virtual float ComputeLength() const = 0;

    CSpline() = default;
    CSpline(const CSpline&) = default;
    CSpline& operator=(const CSpline&) = default;

    // Appends a key; the length is computed anew on the next query.
    void AddKey(const CFloat2& _vKey);
    // Appends every key of _Other in order, as AddKey does.
    void AppendKeys(const CSpline& _Other);
    // Replaces the keys with a copy of _Other's; distances and length are kept.
    void CopyKeys(const CSpline& _Other);
    // Removes every key and distance.
    void Clear();

    uint32_t GetKeyCount() const { return uint32_t(m_Keys.size()); }
    // The key at _uIndex, which must be below the key count.
    const CFloat2& GetKey(uint32_t _uIndex) const;

    // The total length, computed once and cached.
    float GetLength() const;
    // The distance of the key at _uIndex from the first key along the path
    // (the index must be below the key count).
    float GetDistanceOf(uint32_t _uIndex) const;
    void UpdateLength() const { GetLength(); }

    // The index i of the segment from key i to key i + 1 that holds
    // _fDistance: the smallest i with _fDistance <= distance(i + 1); the key
    // count minus 1 at or beyond the length; 0 for a single key.
    uint32_t FindSegment(float _fDistance) const;

    // Appends to _Out the point at _fStart, then every key whose distance lies
    // in (_fStart, _fStart + _fLength]; a negative length (-1) runs to the end
    // of the path. Nothing when _fStart is at or beyond the length.
    void GetSubSpline(CSpline& _Out, float _fStart, float _fLength = -1.0f) const;

protected:
    // Keys that have a measured distance (fewer than the keys only after
    // CopyKeys over a spline that was measured before).
    uint32_t GetMeasuredCount() const;

    std::vector<CFloat2> m_Keys;
    mutable std::vector<float> m_Distances;
    mutable float m_fLength = -1.0f;
};

class CLinearSpline : public CSpline
{
    ZK_DECLARE_TYPE(CLinearSpline, CSpline)

    float GetDistanceOfPoint(const CFloat2& _vPoint) const override;
    CFloat2 GetPointAt(float _fDistance) const override;
    CFloat2 GetDirectionAt(float _fDistance) const override;
    float ComputeLength() const override;
};
} // namespace Maths
