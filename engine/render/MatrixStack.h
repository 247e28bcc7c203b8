#pragma once

// Engine::CMatrixStack: the model matrix stack, view and projection matrices
// that a renderer back end keeps, with the product model top x view x
// projection (row vectors: the model matrix applies first).

#include "foundation/Matrix4x4.h"

#include <cstdint>
#include <deque>

namespace Engine
{
class CMatrixStack
{
public:
    CMatrixStack();

    // Replaces the top (pushes when the stack is empty).
    void SetModel(const Maths::CMatrix4x4& _Matrix);
    // The top; the identity when the stack is empty.
    const Maths::CMatrix4x4& GetModel() const;
    void SetView(const Maths::CMatrix4x4& _Matrix) { m_View = _Matrix; }
    void SetProjection(const Maths::CMatrix4x4& _Matrix) { m_Projection = _Matrix; }
    const Maths::CMatrix4x4& GetView() const { return m_View; }
    const Maths::CMatrix4x4& GetProjection() const { return m_Projection; }
    void Push(const Maths::CMatrix4x4& _Matrix) { m_Models.push_back(_Matrix); }
    // Duplicates the top.
    void PushCopy() { m_Models.push_back(GetModel()); }
    // Removes the top when there is one.
    void Pop();
    uint32_t GetDepth() const { return uint32_t(m_Models.size()); }
    // Model top x view x projection.
    Maths::CMatrix4x4 GetProduct() const;

private:
    std::deque<Maths::CMatrix4x4> m_Models;
    Maths::CMatrix4x4 m_View;
    Maths::CMatrix4x4 m_Projection;
};
} // namespace Engine
