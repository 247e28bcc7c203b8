#pragma once

// Vertex formats: Engine::CVertexElement (offset, type, usage) and
// Engine::CVertexDeclaration, an element list with its stride. The renderer
// keeps one declaration per distinct element list (CRenderer::
// GetVertexDeclarationIndex); back ends derive their own declaration class.

#include "foundation/TypeId.h"

#include <cstdint>
#include <vector>

namespace Engine
{
namespace VertexElementType
{
enum Type : uint32_t
{
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    Color = 4, // the packed 32-bit colour word (bytes B, G, R, A in memory)
    UInt32 = 5
};
}

namespace VertexElementUsage
{
enum Type : uint32_t
{
    Position = 0,
    Normal = 1,
    TexCoord = 2,
    Color = 3,
    BlendWeight = 4,
    TexCoord2 = 5
};
}

class CVertexElement
{
public:
    constexpr CVertexElement() = default;
    constexpr CVertexElement(uint32_t _uOffset, uint32_t _uType, uint32_t _uUsage)
        : m_uOffset(_uOffset), m_uType(_uType), m_uUsage(_uUsage)
    {
    }

    bool operator==(const CVertexElement& _Other) const = default;

    // Bytes taken by an element of the type: 4, 8, 12, 16, 4, 4; 0 for an unknown type.
    static uint32_t GetTypeSize(uint32_t _uType);
    uint32_t GetSize() const { return GetTypeSize(m_uType); }

    uint32_t m_uOffset = 0;
    uint32_t m_uType = 0;
    uint32_t m_uUsage = 0;
};

using VertexElementList = std::vector<CVertexElement>;

class CVertexDeclaration
{
    ZK_DECLARE_ROOT_TYPE(CVertexDeclaration)

    CVertexDeclaration() = default;
    // Copies the elements in order; the stride is the sum of their sizes.
    explicit CVertexDeclaration(const VertexElementList& _Elements);
    virtual ~CVertexDeclaration() = default;

    // Appends one element and adds its size to the stride.
    void AddElement(const CVertexElement& _Element);

    uint8_t GetStride() const { return m_uStride; }
    const VertexElementList& GetElements() const { return m_Elements; }

private:
    VertexElementList m_Elements;
    uint8_t m_uStride = 0;
};
} // namespace Engine
