#pragma once

// Maths::CTransformation: a position, a rotation (radians about X, Y and Z) and
// a scale, with the matrix they make cached until one of them changes.
//
// The matrix is Rx x Ry x Rz (a point turns about X first, then Y, then Z),
// then only its diagonal elements 0, 5 and 10 are multiplied by the scale, and
// the position is added to elements 12, 13 and 14. With a rotation about Z the
// elements 1 and 4 therefore keep the unscaled sine. Stored skins and
// animations rely on exactly this matrix: keep it.

#include "foundation/Float3.h"
#include "foundation/Matrix4x4.h"

#include <type_traits>

namespace Maths
{
class CTransformation
{
public:
    // Position (0, 0, 0), rotation (0, 0, 0), scale (1, 1, 1); the matrix is the
    // identity.
    CTransformation();

    void SetPosition(const CFloat3& _vPosition);
    // Adds _vOffset to the position.
    void Translate(const CFloat3& _vOffset);

    void SetRotationX(float _fAngle);
    void SetRotationY(float _fAngle);
    void SetRotationZ(float _fAngle);
    void AddRotationX(float _fAngle);
    void AddRotationY(float _fAngle);
    void AddRotationZ(float _fAngle);

    void SetScaleX(float _fFactor);
    void SetScaleY(float _fFactor);
    void SetScaleZ(float _fFactor);
    void MultiplyScaleX(float _fFactor);
    void MultiplyScaleY(float _fFactor);
    void MultiplyScaleZ(float _fFactor);
    // Negate one scale component.
    void FlipScaleX();
    void FlipScaleY();
    void FlipScaleZ();

    const CFloat3& GetPosition() const { return m_vPosition; }
    const CFloat3& GetScale() const { return m_vScale; }

    // The matrix, rebuilt first when a setter ran since the last call.
    const CMatrix4x4& GetMatrix() const;

private:
    CFloat3 m_vPosition;
    CFloat3 m_vRotation;
    CFloat3 m_vScale;
    mutable CMatrix4x4 m_Matrix;
    mutable bool m_bMatrixValid;
};

static_assert(std::is_trivially_copyable_v<CTransformation>);
} // namespace Maths
