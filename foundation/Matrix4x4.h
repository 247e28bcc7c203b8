#pragma once

// Maths::CMatrix4x4: a 4 x 4 float matrix for row vectors.
//
// Element i * 4 + j is row i, column j. A point is a row vector multiplied on
// the left, p' = p x M, so the translation lies in elements 12, 13 and 14, and
// A x B applies A first. Angles are radians; sines and cosines are taken in
// double precision of the float angle and stored as floats.

#include "foundation/Float3.h"

#include <type_traits>

namespace Maths
{
class CMatrix4x4
{
public:
    // All elements 0.
    CMatrix4x4() = default;

    // The identity, built on first use.
    static const CMatrix4x4& GetIdentity();

    float& operator[](int _iIndex) { return m_Data[_iIndex]; }
    float operator[](int _iIndex) const { return m_Data[_iIndex]; }
    // The 16 elements in storage order (handed to shaders as constants).
    float* GetData() { return m_Data; }
    const float* GetData() const { return m_Data; }

    void SetIdentity();
    // The identity with elements 12, 13 and 14 set to _vTranslation.
    void SetTranslation(const CFloat3& _vTranslation);
    // The identity with m5 = cos, m6 = sin, m9 = -sin, m10 = cos.
    void SetRotationX(float _fAngle);
    // The identity with m0 = cos, m2 = -sin, m8 = sin, m10 = cos.
    void SetRotationY(float _fAngle);
    // The identity with m0 = cos, m1 = sin, m4 = -sin, m5 = cos.
    void SetRotationZ(float _fAngle);
    // The orthographic projection of the 2D camera: the identity with
    // m0 = 2 / width, m5 = 2 / height, m10 = 1 / (far - near) and
    // m14 = near / (near - far), so z from near to far maps to 0 to 1. A
    // negative height turns the y axis downwards.
    void SetOrthographic(float _fWidth, float _fHeight, float _fNear, float _fFar);

    // this = this x the rotation matrix.
    void RotateX(float _fAngle);
    void RotateY(float _fAngle);
    void RotateZ(float _fAngle);

    // this = this x _Matrix (every input is read before any element is written,
    // so _Matrix may be this matrix itself).
    void MultiplyBy(const CMatrix4x4& _Matrix);

    // _vPoint x M, with w = 1; element 15 and the fourth column are not used.
    CFloat3 TransformPoint(const CFloat3& _vPoint) const;

    // m0, m5 or m10 (that element alone) multiplied by the factor or negated.
    void ScaleX(float _fFactor) { m_Data[0] *= _fFactor; }
    void ScaleY(float _fFactor) { m_Data[5] *= _fFactor; }
    void ScaleZ(float _fFactor) { m_Data[10] *= _fFactor; }
    void FlipX() { m_Data[0] = -m_Data[0]; }
    void FlipY() { m_Data[5] = -m_Data[5]; }
    void FlipZ() { m_Data[10] = -m_Data[10]; }

    // Adds to elements 12, 13 and 14.
    void Translate(float _fX, float _fY, float _fZ)
    {
        m_Data[12] += _fX;
        m_Data[13] += _fY;
        m_Data[14] += _fZ;
    }
    // Elements 12, 13, 14 = 0 and element 15 = 1.
    void ClearTranslation()
    {
        m_Data[12] = m_Data[13] = m_Data[14] = 0.0f;
        m_Data[15] = 1.0f;
    }
    CFloat3 GetTranslation() const { return CFloat3(m_Data[12], m_Data[13], m_Data[14]); }
    // (m0, m5, m10).
    CFloat3 GetScale() const { return CFloat3(m_Data[0], m_Data[5], m_Data[10]); }

private:
    float m_Data[16] = {};
};

// The product _a x _b (applies _a first).
CMatrix4x4 operator*(const CMatrix4x4& _a, const CMatrix4x4& _b);

static_assert(std::is_trivially_copyable_v<CMatrix4x4> && sizeof(CMatrix4x4) == 64);
} // namespace Maths
