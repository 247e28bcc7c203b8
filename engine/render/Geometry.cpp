/*
 * Builds a vertex layout from the format's switches and gives typed access to the interleaved
 * bytes. The constructor fixes offsets, flags and stride, then sizes the buffers and registers the
 * element list with a renderer. The vertex accessors all meet in VertexByte, and the vertex
 * setters write through them, so they share its range check.
 */
#include "engine/render/Geometry.h"

#include "engine/render/Renderer.h"
#include "foundation/Assert.h"

#include <cstring>

namespace Engine
{
CGeometry::CGeometry(const CGeometryFormat& _Format, CRenderer* _pRenderer)
    : m_uPrimitiveType(_Format.m_uPrimitiveType)
{
    m_Elements.emplace_back(0, VertexElementType::Float3, VertexElementUsage::Position);
    // Running offset, starting after the position. With all three parts colour is at 12, UV at 16,
    // normal at 24 and the stride is 36; a part left out moves the later ones down, so UV without
    // colour starts at 12.
    uint32_t uOffset = 12;
    if (_Format.m_bColor)
    {
        m_uFlags |= HasColorFlag;
        m_uColorOffset = uint8_t(uOffset);
        m_Elements.emplace_back(uOffset, VertexElementType::Color, VertexElementUsage::Color);
        uOffset += 4;
    }
    if (_Format.m_bUVs)
    {
        m_uFlags |= HasUVsFlag;
        m_uUVOffset = uint8_t(uOffset);
        m_Elements.emplace_back(uOffset, VertexElementType::Float2, VertexElementUsage::TexCoord);
        uOffset += 8;
    }
    if (_Format.m_bNormals)
    {
        m_uFlags |= HasNormalsFlag;
        m_uNormalOffset = uint8_t(uOffset);
        m_Elements.emplace_back(uOffset, VertexElementType::Float3, VertexElementUsage::Normal);
        uOffset += 12;
    }
    // SetSize multiplies by the stride, so the stride must be set first.
    m_uStride = uOffset;
    SetSize(_Format.m_uVertexCount, _Format.m_uIndexCount);

    CRenderer* pRenderer = _pRenderer ? _pRenderer : CRenderer::GetActive();
    if (pRenderer)
        m_iDeclarationIndex = int32_t(pRenderer->GetVertexDeclarationIndex(m_Elements));
}

// The counts are not stored but worked out from the byte sizes: 96 bytes at stride 24 are 4
// vertices. Fetch addresses again afterwards, as resizing may move the bytes.
void CGeometry::SetSize(uint32_t _uVertexCount, uint32_t _uIndexCount)
{
    m_VertexData.Resize(m_uStride * _uVertexCount);
    m_IndexData.Resize(4 * _uIndexCount);
}

uint8_t* CGeometry::VertexByte(uint32_t _uIndex, uint32_t _uOffset)
{
    ZK_CHECK(_uIndex < GetVertexCount(), "Vertex index out of range");
    return m_VertexData.GetData() + size_t(_uIndex) * m_uStride + _uOffset;
}

float* CGeometry::GetPosition(uint32_t _uIndex)
{
    return reinterpret_cast<float*>(VertexByte(_uIndex, 0));
}

uint32_t* CGeometry::GetColor(uint32_t _uIndex)
{
    // Without colour the offset stays 0, which would address the position instead.
    ZK_CHECK(HasColor(), "The geometry has no vertex colour");
    return reinterpret_cast<uint32_t*>(VertexByte(_uIndex, m_uColorOffset));
}

float* CGeometry::GetUV(uint32_t _uIndex)
{
    ZK_CHECK(HasUVs(), "The geometry has no texture coordinates");
    return reinterpret_cast<float*>(VertexByte(_uIndex, m_uUVOffset));
}

float* CGeometry::GetNormal(uint32_t _uIndex)
{
    ZK_CHECK(HasNormals(), "The geometry has no normals");
    return reinterpret_cast<float*>(VertexByte(_uIndex, m_uNormalOffset));
}

uint32_t* CGeometry::GetIndices()
{
    return reinterpret_cast<uint32_t*>(m_IndexData.GetData());
}

void CGeometry::SetPosition(uint32_t _uIndex, float _fX, float _fY, float _fZ)
{
    const float Values[3] = {_fX, _fY, _fZ};
    std::memcpy(GetPosition(_uIndex), Values, sizeof(Values));
}

void CGeometry::SetColor(uint32_t _uIndex, uint32_t _uPackedColor)
{
    std::memcpy(GetColor(_uIndex), &_uPackedColor, 4);
}

void CGeometry::SetUV(uint32_t _uIndex, float _fU, float _fV)
{
    const float Values[2] = {_fU, _fV};
    std::memcpy(GetUV(_uIndex), Values, sizeof(Values));
}

void CGeometry::SetNormal(uint32_t _uIndex, float _fX, float _fY, float _fZ)
{
    const float Values[3] = {_fX, _fY, _fZ};
    std::memcpy(GetNormal(_uIndex), Values, sizeof(Values));
}

void CGeometry::SetIndex(uint32_t _uIndex, uint32_t _uValue)
{
    // The check covers the slot only; keeping the value below the vertex count is up to the
    // caller.
    ZK_CHECK(_uIndex < GetIndexCount(), "Index out of range");
    std::memcpy(m_IndexData.GetData() + size_t(_uIndex) * 4, &_uValue, 4);
}
} // namespace Engine
