/*
 * Replays the call log as a small state machine: state calls only overwrite local variables, and
 * each draw call copies what they hold at that moment into a new record. The log refers to buffers
 * and declarations by pointer, so vertices and indices are fetched from those objects while
 * decoding. A draw with missing state or short data is still recorded, only marked incomplete, so
 * tests should look at that flag before relying on the geometry.
 */
#pragma once

// Decodes the call log of a recording renderer into its draws: for each
// DrawIndexedPrimitive in order, the material then set (and its resource
// name and flags), the primitive type, the matrix of the last
// SetModelProjMatrix, and the vertices and indices read from the bound
// buffers through the bound vertex declaration.
//
// Decode after EndScene and before the next Clear: the buffers hold the
// frame's geometry until then.

#include "engine/render/Material.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/VertexDeclaration.h"
#include "foundation/2DVector.h"
#include "foundation/Float3.h"
#include "foundation/Matrix4x4.h"
#include "foundation/Rect.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace RenderTest
{
// The two flags tell a value that was read from one that the declaration did not provide; without
// them a colour of 0 would be ambiguous.
class CRecordedVertex
{
public:
    Maths::CFloat3 m_Position;
    Maths::CFloat2 m_UV;
    // The packed colour 0xAARRGGBB.
    uint32_t m_uColor = 0;
    bool m_bHasUV = false;
    bool m_bHasColor = false;
};

// The record does not own the material. The name is copied as a string, so it stays readable even
// if the material goes away.
class CRecordedDraw
{
public:
    // The material set for the draw (null: none) and its resource name.
    const Engine::CMaterial* m_pMaterial = nullptr;
    std::string m_strMaterialName;
    uint32_t m_uMaterialFlags = 0;
    uint32_t m_uPrimitiveType = 0;
    // The identity when no matrix was set before the draw.
    Maths::CMatrix4x4 m_ModelProj;
    // The draw's vertices, from its first one; the indices refer to them.
    std::vector<CRecordedVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    // False when a buffer or the declaration was missing or too short.
    bool m_bComplete = true;

    // The smallest rectangle holding every vertex position (x, y).
    Maths::CRect GetBounds() const
    {
        if (m_Vertices.empty())
            return Maths::CRect();
        // Starts from the first vertex, not from an empty rectangle, which would pull the origin
        // into the result: corners (10, 20) and (30, 36) must give exactly those bounds.
        Maths::CRect Bounds(m_Vertices[0].m_Position.x, m_Vertices[0].m_Position.y,
                            m_Vertices[0].m_Position.x, m_Vertices[0].m_Position.y);
        for (const CRecordedVertex& Vertex : m_Vertices)
        {
            Bounds.m_Min.x = std::min(Bounds.m_Min.x, Vertex.m_Position.x);
            Bounds.m_Min.y = std::min(Bounds.m_Min.y, Vertex.m_Position.y);
            Bounds.m_Max.x = std::max(Bounds.m_Max.x, Vertex.m_Position.x);
            Bounds.m_Max.y = std::max(Bounds.m_Max.y, Vertex.m_Position.y);
        }
        return Bounds;
    }
};

namespace RecordedDrawsDetail
{
// The log keeps an untyped pointer, so the caller must say which kind it is: the static_cast has
// to name the right base class before the dynamic_cast can test for the recording one. Null for a
// null object or another buffer class.
inline const std::vector<uint8_t>* BufferBytes(const void* _pObject, bool _bVertex)
{
    if (!_pObject)
        return nullptr;
    if (_bVertex)
    {
        const auto* pBuffer = dynamic_cast<const Engine::CRecordingVertexBuffer*>(
            static_cast<const Engine::CVertexBuffer*>(_pObject));
        return pBuffer ? &pBuffer->GetBytes() : nullptr;
    }
    const auto* pBuffer = dynamic_cast<const Engine::CRecordingIndexBuffer*>(
        static_cast<const Engine::CIndexBuffer*>(_pObject));
    return pBuffer ? &pBuffer->GetBytes() : nullptr;
}

// Leaves the output untouched when the range does not fit.
inline bool Read(const std::vector<uint8_t>& _Bytes, size_t _uOffset, void* _pOut, size_t _uSize)
{
    // The offset is tested first because the subtraction is unsigned: with 10 bytes and offset 12,
    // 10 - 12 would wrap to a huge size and let the copy through.
    if (_uOffset > _Bytes.size() || _Bytes.size() - _uOffset < _uSize)
        return false;
    std::memcpy(_pOut, _Bytes.data() + _uOffset, _uSize);
    return true;
}
} // namespace RecordedDrawsDetail

inline std::vector<CRecordedDraw> DecodeRecordedDraws(const Engine::CRecordingRenderer& _Renderer)
{
    using Call = Engine::CRecordingRenderer::Call;
    using namespace RecordedDrawsDetail;

    std::vector<CRecordedDraw> Draws;
    const Engine::CVertexDeclaration* pDeclaration = nullptr;
    const std::vector<uint8_t>* pVertices = nullptr;
    const std::vector<uint8_t>* pIndices = nullptr;
    int64_t iStreamOffset = 0;
    int64_t iStride = 0;
    const Engine::CMaterial* pMaterial = nullptr;
    uint32_t uFlags = 0;
    Maths::CMatrix4x4 Matrix;
    Matrix.SetIdentity();

    for (const Engine::CRecordingRenderer::CCall& Entry : _Renderer.GetCalls())
    {
        switch (Entry.m_eCall)
        {
        case Call::SetVertexDeclaration:
            pDeclaration = static_cast<const Engine::CVertexDeclaration*>(Entry.m_pObject);
            break;
        case Call::SetStreamSource:
            pVertices = BufferBytes(Entry.m_pObject, true);
            // Byte offset, then stride. A missing stride becomes 0, which the draw case treats as
            // incomplete.
            iStreamOffset = Entry.m_Args.size() > 0 ? Entry.m_Args[0] : 0;
            iStride = Entry.m_Args.size() > 1 ? Entry.m_Args[1] : 0;
            break;
        case Call::SetIndices:
            pIndices = BufferBytes(Entry.m_pObject, false);
            break;
        case Call::SetMaterial:
            pMaterial = Entry.m_pMaterial;
            uFlags = Entry.m_Args.empty() ? 0 : uint32_t(Entry.m_Args[0]);
            break;
        case Call::SetModelProjMatrix:
            Matrix = Entry.m_Matrix;
            break;
        case Call::DrawIndexedPrimitive:
        {
            CRecordedDraw Draw;
            Draw.m_pMaterial = pMaterial;
            Draw.m_strMaterialName = pMaterial ? std::string(pMaterial->GetName()) : std::string();
            Draw.m_uMaterialFlags = uFlags;
            Draw.m_ModelProj = Matrix;
            const std::vector<int64_t>& Args = Entry.m_Args;
            // Needs all six arguments: primitive type, base vertex, first vertex, vertex count,
            // first index, index count. Pushing the incomplete draw keeps the result in step with
            // the draw calls of the log.
            if (Args.size() < 6 || !pDeclaration || !pVertices || iStride <= 0)
            {
                Draw.m_bComplete = false;
                Draws.push_back(std::move(Draw));
                break;
            }
            Draw.m_uPrimitiveType = uint32_t(Args[0]);
            // For arguments {2, 4, 0, 4, 4, 4} this is vertex 4, at byte 96 with a stride of 24.
            const int64_t iFirstVertex = Args[1] + Args[2];
            for (int64_t i = 0; i < Args[3]; ++i)
            {
                const size_t uBase = size_t(iStreamOffset + (iFirstVertex + i) * iStride);
                CRecordedVertex Vertex;
                for (const Engine::CVertexElement& Element : pDeclaration->GetElements())
                {
                    const size_t uAt = uBase + Element.m_uOffset;
                    bool bRead = true;
                    if (Element.m_uUsage == Engine::VertexElementUsage::Position)
                    {
                        float Position[3] = {};
                        // Copies at most three floats; a shorter position element leaves the
                        // remaining components at 0.
                        bRead = Read(*pVertices, uAt, Position,
                                     std::min<size_t>(Element.GetSize(), sizeof(Position)));
                        Vertex.m_Position = Maths::CFloat3(Position[0], Position[1], Position[2]);
                    }
                    else if (Element.m_uUsage == Engine::VertexElementUsage::TexCoord)
                        bRead = Vertex.m_bHasUV = Read(*pVertices, uAt, &Vertex.m_UV, sizeof(Vertex.m_UV));
                    else if (Element.m_uUsage == Engine::VertexElementUsage::Color)
                        bRead = Vertex.m_bHasColor =
                            Read(*pVertices, uAt, &Vertex.m_uColor, sizeof(uint32_t));
                    // One failed read marks the whole draw for good. Elements of other usages are
                    // skipped and count as read.
                    Draw.m_bComplete = Draw.m_bComplete && bRead;
                }
                // Added even after a failed read, so that the indices still point at the right
                // entries.
                Draw.m_Vertices.push_back(Vertex);
            }
            for (int64_t i = 0; i < Args[5]; ++i)
            {
                uint32_t uIndex = 0;
                // The first index counts 4-byte indices, not bytes: index 4 is at byte 16. A
                // missing index buffer is caught here, as the check above does not cover it.
                if (!pIndices || !Read(*pIndices, size_t(Args[4] + i) * 4, &uIndex, 4))
                {
                    Draw.m_bComplete = false;
                    break;
                }
                Draw.m_Indices.push_back(uIndex);
            }
            Draws.push_back(std::move(Draw));
            break;
        }
        default:
            break;
        }
    }
    return Draws;
}
} // namespace RenderTest
