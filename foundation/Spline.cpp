/*
 * Keeps a path as keys and answers queries by the distance travelled along it. Code that reads
 * m_Distances calls GetLength first: when the cached length is −1, that runs the derived
 * ComputeLength, which fills the distances too. Loops over distances stop at GetMeasuredCount,
 * because the key and distance lists can differ in size.
 */
#include "foundation/Spline.h"

#include "foundation/Assert.h"

#include <algorithm>
#include <cmath>

namespace Maths
{
void CSpline::AddKey(const CFloat2& _vKey)
{
    m_Keys.push_back(_vKey);
    // The old distances stay in place until the next GetLength refills them.
    m_fLength = -1.0f;
}

void CSpline::AppendKeys(const CSpline& _Other)
{
    const std::vector<CFloat2> keys = _Other.m_Keys; // _Other may be this spline
    for (const CFloat2& vKey : keys)
        AddKey(vKey);
}

void CSpline::CopyKeys(const CSpline& _Other)
{
    m_Keys = _Other.m_Keys;
}

void CSpline::Clear()
{
    m_Keys.clear();
    m_Distances.clear();
    m_fLength = -1.0f;
}

const CFloat2& CSpline::GetKey(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Keys.size(), "Spline key index out of range");
    return m_Keys[_uIndex];
}

float CSpline::GetLength() const
{
    // A length is a sum of norms and so not negative, which leaves −1 free to mark it as unknown.
    if (m_fLength == -1.0f)
        m_fLength = ComputeLength();
    return m_fLength;
}

float CSpline::GetDistanceOf(uint32_t _uIndex) const
{
    // Called for its side effect of filling m_Distances.
    GetLength();
    ZK_CHECK(_uIndex < GetMeasuredCount(), "Spline key index out of range");
    return _uIndex < GetMeasuredCount() ? m_Distances[_uIndex] : 0.0f;
}

uint32_t CSpline::GetMeasuredCount() const
{
    return uint32_t(std::min(m_Keys.size(), m_Distances.size()));
}

uint32_t CSpline::FindSegment(float _fDistance) const
{
    ZK_CHECK(!m_Keys.empty(), "Spline has no key");
    const uint32_t uKeyCount = GetKeyCount();
    if (_fDistance >= GetLength())
        return uKeyCount - 1;
    // A freshly measured lone key has length 0, so only a negative distance gets this far.
    if (uKeyCount == 1)
        return 0;
    const uint32_t uMeasured = GetMeasuredCount();
    for (uint32_t i = 0; i + 1 < uMeasured; ++i)
    {
        // A key belongs to the segment that ends at it: with distances 0, 10, 25, a query of 10
        // gives 0 and 10.5 gives 1.
        if (_fDistance <= m_Distances[i + 1])
            return i;
    }
    return uKeyCount - 1;
}

void CSpline::GetSubSpline(CSpline& _Out, float _fStart, float _fLength) const
{
    const float fTotal = GetLength();
    if (_fStart >= fTotal)
        return;
    const float fEnd = _fLength < 0.0f ? fTotal : _fStart + _fLength;
    // Gathered first, so that _Out may be this spline.
    std::vector<CFloat2> keys{GetPointAt(_fStart)};
    const uint32_t uMeasured = GetMeasuredCount();
    for (uint32_t i = 0; i < uMeasured; ++i)
    {
        // The strict lower bound keeps a key exactly at _fStart from coming twice, as the start
        // point is already in. No point is made at fEnd: with distances 0, 10, 25, a start of 5
        // and a length of 10 give the point at 5 and the key at 10.
        if (m_Distances[i] > _fStart && m_Distances[i] <= fEnd)
            keys.push_back(m_Keys[i]);
    }
    for (const CFloat2& vKey : keys)
        _Out.AddKey(vKey);
}

float CLinearSpline::ComputeLength() const
{
    m_Distances.assign(m_Keys.size(), 0.0f);
    for (size_t i = 1; i < m_Keys.size(); ++i)
        m_Distances[i] = m_Distances[i - 1] + (m_Keys[i] - m_Keys[i - 1]).GetNorm();
    return m_Distances.empty() ? 0.0f : m_Distances.back();
}

CFloat2 CLinearSpline::GetPointAt(float _fDistance) const
{
    ZK_CHECK(!m_Keys.empty(), "Spline has no key");
    if (GetLength() <= _fDistance)
        return m_Keys.back();
    if (_fDistance <= 0.0f)
        return m_Keys.front();
    const uint32_t uMeasured = GetMeasuredCount();
    uint32_t i = 0;
    while (i + 1 < uMeasured && _fDistance > m_Distances[i])
        ++i;
    if (i == 0)
        return m_Keys.front();
    CFloat2 vDirection = m_Keys[i] - m_Keys[i - 1];
    vDirection.Normalize();
    // Counts back from the segment's end key: for 12 on distances 0, 10, 25, i is 2 and the offset
    // is −13.
    return m_Keys[i] + vDirection * (_fDistance - m_Distances[i]);
}

CFloat2 CLinearSpline::GetDirectionAt(float _fDistance) const
{
    ZK_CHECK(!m_Keys.empty(), "Spline has no key");
    if (GetLength() <= _fDistance)
        return CFloat2(0.0f, 0.0f);
    // Without this the loop would stop at i = 0 and give the null vector instead of the first
    // segment's direction.
    if (_fDistance < 0.0f)
        _fDistance = 0.0f;
    const uint32_t uMeasured = GetMeasuredCount();
    uint32_t i = 0;
    // A query exactly on a key takes the segment after it, unlike in GetPointAt. This also passes
    // over repeated keys, whose zero-length segments have no direction.
    while (i < uMeasured && _fDistance >= m_Distances[i])
        ++i;
    if (i == 0 || i >= uMeasured)
        return CFloat2(0.0f, 0.0f);
    CFloat2 vDirection = m_Keys[i] - m_Keys[i - 1];
    vDirection.Normalize();
    return vDirection;
}

float CLinearSpline::GetDistanceOfPoint(const CFloat2& _vPoint) const
{
    if (m_Keys.empty())
        return -1.0f;
    if (_vPoint == m_Keys.front())
        return 0.0f;
    GetLength();
    const CFloat2 vNull(0.0f, 0.0f);
    const uint32_t uMeasured = GetMeasuredCount();
    for (uint32_t i = 1; i < uMeasured; ++i)
    {
        CFloat2 u = m_Keys[i - 1] - _vPoint;
        CFloat2 v = m_Keys[i] - _vPoint;
        // Points on a key are settled first, since a null vector has no direction to normalise.
        if (u == vNull)
            return m_Distances[i - 1];
        if (v == vNull)
            return m_Distances[i];
        const float fNormU2 = u.GetNorm2();
        const float fNormV2 = v.GetNorm2();
        const float fSegment2 = (m_Keys[i] - m_Keys[i - 1]).GetNorm2();
        const float fDistanceToStart = u.GetNorm();
        u.Normalize();
        v.Normalize();
        // On the segment when the directions to both ends are parallel and neither end is farther
        // away than the segment is long; the length tests reject points on the same line beyond
        // the ends. Where the path crosses itself, the earliest segment wins.
        if (std::fabs(std::fabs(u * v) - 1.0f) < 1e-6f && fNormU2 <= fSegment2 && fNormV2 <= fSegment2)
            return m_Distances[i - 1] + fDistanceToStart;
    }
    return -1.0f;
}
} // namespace Maths
