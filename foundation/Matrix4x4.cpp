/*
 * Builds and combines 4 x 4 transforms. The Set functions start from the identity and overwrite
 * the elements that differ, so nothing of the former matrix survives. The Rotate functions build
 * such a matrix in a local and append it through MultiplyBy.
 */
#include "foundation/Matrix4x4.h"

#include <cmath>

namespace Maths
{
namespace
{
struct SSinCos
{
    float m_fSin;
    float m_fCos;
};

SSinCos SinCos(float _fAngle)
{
    const double dAngle = double(_fAngle);
    return {float(std::sin(dAngle)), float(std::cos(dAngle))};
}
} // namespace

const CMatrix4x4& CMatrix4x4::GetIdentity()
{
    // Initialised once, even if several threads make the first call; callers share this one
    // instance.
    static const CMatrix4x4 s_Identity = []
    {
        CMatrix4x4 m;
        m.SetIdentity();
        return m;
    }();
    return s_Identity;
}

void CMatrix4x4::SetIdentity()
{
    for (float& f : m_Data)
        f = 0.0f;
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
}

void CMatrix4x4::SetTranslation(const CFloat3& _vTranslation)
{
    SetIdentity();
    m_Data[12] = _vTranslation.x;
    m_Data[13] = _vTranslation.y;
    m_Data[14] = _vTranslation.z;
}

void CMatrix4x4::SetRotationX(float _fAngle)
{
    const SSinCos sc = SinCos(_fAngle);
    SetIdentity();
    // A quarter turn (sin 1, cos 0) takes the point (0, 1, 0) to (0, 0, 1).
    m_Data[5] = sc.m_fCos;
    m_Data[6] = sc.m_fSin;
    m_Data[9] = -sc.m_fSin;
    m_Data[10] = sc.m_fCos;
}

void CMatrix4x4::SetRotationY(float _fAngle)
{
    const SSinCos sc = SinCos(_fAngle);
    SetIdentity();
    m_Data[0] = sc.m_fCos;
    m_Data[2] = -sc.m_fSin;
    m_Data[8] = sc.m_fSin;
    m_Data[10] = sc.m_fCos;
}

void CMatrix4x4::SetRotationZ(float _fAngle)
{
    const SSinCos sc = SinCos(_fAngle);
    SetIdentity();
    m_Data[0] = sc.m_fCos;
    m_Data[1] = sc.m_fSin;
    m_Data[4] = -sc.m_fSin;
    m_Data[5] = sc.m_fCos;
}

void CMatrix4x4::SetOrthographic(float _fWidth, float _fHeight, float _fNear, float _fFar)
{
    SetIdentity();
    m_Data[0] = 2.0f / _fWidth;
    m_Data[5] = 2.0f / _fHeight;
    // With near 1 and far 5, m10 is 0.25 and m14 is -0.25, so z = 1 gives 0 and z = 5 gives 1.
    // Width and height must not be 0, and far must differ from near.
    m_Data[10] = 1.0f / (_fFar - _fNear);
    m_Data[14] = _fNear / (_fNear - _fFar);
}

void CMatrix4x4::RotateX(float _fAngle)
{
    CMatrix4x4 rotation;
    rotation.SetRotationX(_fAngle);
    MultiplyBy(rotation);
}

void CMatrix4x4::RotateY(float _fAngle)
{
    CMatrix4x4 rotation;
    rotation.SetRotationY(_fAngle);
    MultiplyBy(rotation);
}

void CMatrix4x4::RotateZ(float _fAngle)
{
    CMatrix4x4 rotation;
    rotation.SetRotationZ(_fAngle);
    MultiplyBy(rotation);
}

void CMatrix4x4::MultiplyBy(const CMatrix4x4& _Matrix)
{
    *this = *this * _Matrix;
}

CMatrix4x4 operator*(const CMatrix4x4& _a, const CMatrix4x4& _b)
{
    // A separate result keeps both operands intact while they are still being read, which
    // MultiplyBy relies on.
    CMatrix4x4 result;
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // Row i of _a times column j of _b: element 1 is a0 b1 + a1 b5 + a2 b9 + a3 b13.
            float fSum = 0.0f;
            for (int k = 0; k < 4; ++k)
                fSum += _a[i * 4 + k] * _b[k * 4 + j];
            result[i * 4 + j] = fSum;
        }
    }
    return result;
}

CFloat3 CMatrix4x4::TransformPoint(const CFloat3& _vPoint) const
{
    const float* m = m_Data;
    return CFloat3(_vPoint.x * m[0] + _vPoint.y * m[4] + _vPoint.z * m[8] + m[12],
                   _vPoint.x * m[1] + _vPoint.y * m[5] + _vPoint.z * m[9] + m[13],
                   _vPoint.x * m[2] + _vPoint.y * m[6] + _vPoint.z * m[10] + m[14]);
}
} // namespace Maths
