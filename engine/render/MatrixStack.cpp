/*
 * Keeps one view and one projection matrix beside a stack of model matrices, where an empty stack
 * counts as the identity.
 */
#include "engine/render/MatrixStack.h"

namespace Engine
{
CMatrixStack::CMatrixStack()
{
    m_View.SetIdentity();
    m_Projection.SetIdentity();
}

void CMatrixStack::SetModel(const Maths::CMatrix4x4& _Matrix)
{
    if (!m_Models.empty())
        m_Models.pop_back();
    m_Models.push_back(_Matrix);
}

const Maths::CMatrix4x4& CMatrixStack::GetModel() const
{
    return m_Models.empty() ? Maths::CMatrix4x4::GetIdentity() : m_Models.back();
}

void CMatrixStack::Pop()
{
    if (!m_Models.empty())
        m_Models.pop_back();
}

Maths::CMatrix4x4 CMatrixStack::GetProduct() const
{
    // With no model matrix pushed this comes to view x projection.
    return GetModel() * m_View * m_Projection;
}
} // namespace Engine
