/*
 * Keeps position, angles and scale as separate values and builds a matrix from them only when one
 * is asked for. Each mutator writes its component and clears m_bMatrixValid; GetMatrix rebuilds
 * when the flag is clear and sets it again. A run of changes therefore costs a single rebuild. A
 * new mutator must clear the flag as well, or GetMatrix goes on answering the old matrix.
 */
#include "foundation/Transformation.h"

namespace Maths
{
CTransformation::CTransformation()
    : m_vPosition(0.0f, 0.0f, 0.0f), m_vRotation(0.0f, 0.0f, 0.0f), m_vScale(1.0f, 1.0f, 1.0f),
      m_Matrix(CMatrix4x4::GetIdentity()), m_bMatrixValid(true)
{
}

void CTransformation::SetPosition(const CFloat3& _vPosition)
{
    m_vPosition = _vPosition;
    m_bMatrixValid = false;
}

void CTransformation::Translate(const CFloat3& _vOffset)
{
    m_vPosition += _vOffset;
    m_bMatrixValid = false;
}

void CTransformation::SetRotationX(float _fAngle)
{
    m_vRotation.x = _fAngle;
    m_bMatrixValid = false;
}

void CTransformation::SetRotationY(float _fAngle)
{
    m_vRotation.y = _fAngle;
    m_bMatrixValid = false;
}

void CTransformation::SetRotationZ(float _fAngle)
{
    m_vRotation.z = _fAngle;
    m_bMatrixValid = false;
}

// The angle is summed without wrapping. This does not turn the finished orientation further about
// X: the new sum is still applied before Y and Z.
void CTransformation::AddRotationX(float _fAngle)
{
    m_vRotation.x += _fAngle;
    m_bMatrixValid = false;
}

void CTransformation::AddRotationY(float _fAngle)
{
    m_vRotation.y += _fAngle;
    m_bMatrixValid = false;
}

void CTransformation::AddRotationZ(float _fAngle)
{
    m_vRotation.z += _fAngle;
    m_bMatrixValid = false;
}

void CTransformation::SetScaleX(float _fFactor)
{
    m_vScale.x = _fFactor;
    m_bMatrixValid = false;
}

void CTransformation::SetScaleY(float _fFactor)
{
    m_vScale.y = _fFactor;
    m_bMatrixValid = false;
}

void CTransformation::SetScaleZ(float _fFactor)
{
    m_vScale.z = _fFactor;
    m_bMatrixValid = false;
}

void CTransformation::MultiplyScaleX(float _fFactor)
{
    m_vScale.x *= _fFactor;
    m_bMatrixValid = false;
}

void CTransformation::MultiplyScaleY(float _fFactor)
{
    m_vScale.y *= _fFactor;
    m_bMatrixValid = false;
}

void CTransformation::MultiplyScaleZ(float _fFactor)
{
    m_vScale.z *= _fFactor;
    m_bMatrixValid = false;
}

void CTransformation::FlipScaleX()
{
    m_vScale.x = -m_vScale.x;
    m_bMatrixValid = false;
}

void CTransformation::FlipScaleY()
{
    m_vScale.y = -m_vScale.y;
    m_bMatrixValid = false;
}

void CTransformation::FlipScaleZ()
{
    m_vScale.z = -m_vScale.z;
    m_bMatrixValid = false;
}

// The reference names the cache itself, so a caller that holds on to it sees the content change at
// the next rebuild.
const CMatrix4x4& CTransformation::GetMatrix() const
{
    if (!m_bMatrixValid)
    {
        CMatrix4x4 matrix;
        matrix.SetIdentity();
        matrix.RotateX(m_vRotation.x);
        matrix.RotateY(m_vRotation.y);
        matrix.RotateZ(m_vRotation.z);
        // With 60 degrees about Z alone and an X scale of 2, element 0 becomes 0.5 * 2 = 1, while
        // elements 1 and 4 keep their magnitude of about 0.866.
        matrix[0] *= m_vScale.x;
        matrix[5] *= m_vScale.y;
        matrix[10] *= m_vScale.z;
        matrix[12] += m_vPosition.x;
        matrix[13] += m_vPosition.y;
        matrix[14] += m_vPosition.z;
        m_Matrix = matrix;
        m_bMatrixValid = true;
    }
    return m_Matrix;
}
} // namespace Maths
