#pragma once

// Engine::CGeometry: interleaved vertices and 32-bit indices handed to
// CRenderer::DrawGeometry. A vertex holds its position (three floats) at
// offset 0, then, when wanted, the packed colour (4 bytes), the texture
// coordinates (two floats) and the normal (three floats), in that order:
// position + colour + UV is 24 bytes (colour at 12, UV at 16). Indices are
// relative to the geometry's first vertex. The vertex format is registered
// with the renderer once, at construction.

#include "engine/render/VertexDeclaration.h"
#include "foundation/Buffer.h"

#include <cstdint>

namespace Engine
{
class CRenderer;

namespace PrimitiveType
{
enum Type : uint32_t
{
    TriangleList = 1,
    TriangleStrip = 2,
    PointList = 3,
    LineList = 4
};
}

class CGeometryFormat
{
public:
    CGeometryFormat(uint32_t _uVertexCount, uint32_t _uIndexCount, bool _bColor, bool _bUVs, bool _bNormals,
                    uint32_t _uPrimitiveType)
        : m_uVertexCount(_uVertexCount), m_uIndexCount(_uIndexCount), m_bColor(_bColor), m_bUVs(_bUVs),
          m_bNormals(_bNormals), m_uPrimitiveType(_uPrimitiveType)
    {
    }

    uint32_t m_uVertexCount;
    uint32_t m_uIndexCount;
    bool m_bColor;
    bool m_bUVs;
    bool m_bNormals;
    uint32_t m_uPrimitiveType;
};

class CGeometry
{
public:
    static constexpr uint32_t HasColorFlag = 1;
    static constexpr uint32_t HasUVsFlag = 2;
    static constexpr uint32_t HasNormalsFlag = 4;

    // Registers the vertex format with _pRenderer; without a renderer (null
    // and none active) the declaration index stays -1.
    explicit CGeometry(const CGeometryFormat& _Format, CRenderer* _pRenderer = nullptr);
    CGeometry(const CGeometry&) = default;
    CGeometry& operator=(const CGeometry&) = default;
    ~CGeometry() = default;

    uint32_t GetVertexCount() const { return m_VertexData.GetSize() / m_uStride; }
    uint32_t GetIndexCount() const { return m_IndexData.GetSize() / 4; }
    uint32_t GetIndexSize() const { return 4; }
    uint32_t GetStride() const { return m_uStride; }
    uint32_t GetPrimitiveType() const { return m_uPrimitiveType; }
    int32_t GetDeclarationIndex() const { return m_iDeclarationIndex; }
    const VertexElementList& GetElements() const { return m_Elements; }

    bool HasColor() const { return (m_uFlags & HasColorFlag) != 0; }
    bool HasUVs() const { return (m_uFlags & HasUVsFlag) != 0; }
    bool HasNormals() const { return (m_uFlags & HasNormalsFlag) != 0; }

    Base::CBuffer& GetVertexData() { return m_VertexData; }
    const Base::CBuffer& GetVertexData() const { return m_VertexData; }
    Base::CBuffer& GetIndexData() { return m_IndexData; }
    const Base::CBuffer& GetIndexData() const { return m_IndexData; }

    // Resizes both byte buffers (new bytes are 0).
    void SetSize(uint32_t _uVertexCount, uint32_t _uIndexCount);

    // Address of vertex _uIndex's position, colour or texture coordinates. The
    // vertex must exist, and the colour and UVs only when the format has them.
    float* GetPosition(uint32_t _uIndex);
    uint32_t* GetColor(uint32_t _uIndex);
    float* GetUV(uint32_t _uIndex);
    float* GetNormal(uint32_t _uIndex);
    uint32_t* GetIndices();

    // Convenience writers over the addresses above (unaligned-safe).
    void SetPosition(uint32_t _uIndex, float _fX, float _fY, float _fZ);
    void SetColor(uint32_t _uIndex, uint32_t _uPackedColor);
    void SetUV(uint32_t _uIndex, float _fU, float _fV);
    void SetNormal(uint32_t _uIndex, float _fX, float _fY, float _fZ);
    void SetIndex(uint32_t _uIndex, uint32_t _uValue);

private:
    uint8_t* VertexByte(uint32_t _uIndex, uint32_t _uOffset);

    Base::CBuffer m_VertexData;
    Base::CBuffer m_IndexData;
    int32_t m_iDeclarationIndex = -1;
    uint32_t m_uFlags = 0;
    uint8_t m_uColorOffset = 0;
    uint8_t m_uUVOffset = 0;
    uint8_t m_uNormalOffset = 0;
    uint32_t m_uStride = 0;
    uint32_t m_uPrimitiveType = 0;
    VertexElementList m_Elements;
};
} // namespace Engine
