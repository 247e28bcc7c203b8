/*
 * Works out the byte size of vertex elements and gathers them into a declaration whose stride
 * grows with each element added.
 */
#include "engine/render/VertexDeclaration.h"

namespace Engine
{
uint32_t CVertexElement::GetTypeSize(uint32_t _uType)
{
    switch (_uType)
    {
    case VertexElementType::Float1:
        return 4;
    case VertexElementType::Float2:
        return 8;
    case VertexElementType::Float3:
        return 12;
    case VertexElementType::Float4:
        return 16;
    case VertexElementType::Color:
    case VertexElementType::UInt32:
        return 4;
    default:
        return 0;
    }
}

CVertexDeclaration::CVertexDeclaration(const VertexElementList& _Elements)
{
    for (const CVertexElement& Element : _Elements)
        AddElement(Element);
}

void CVertexDeclaration::AddElement(const CVertexElement& _Element)
{
    m_Elements.push_back(_Element);
    // Element sizes must add up to at most 255, since the stride is kept in 8 bits: sixteen Float4
    // make 256, stored as 0.
    m_uStride = uint8_t(m_uStride + _Element.GetSize());
}
} // namespace Engine
