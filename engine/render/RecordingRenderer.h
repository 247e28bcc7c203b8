#pragma once

// Engine::CRecordingRenderer: a renderer without a device. It is the null
// renderer (memory buffers and textures, a real matrix stack) with every
// device call of the replay appended to a call log (declarations, stream
// sources with their stride, index buffers, materials with their flags,
// matrices and draws). It serves unit tests of everything that draws, and
// tools that need a renderer but no picture.

#include "engine/render/GeometryBuffer.h"
#include "engine/render/NullRenderer.h"

#include <vector>

namespace Engine
{
// A buffer of memory; Unlock has nothing to do.
template <class TBase> class CRecordingBuffer : public TBase
{
    ZK_DECLARE_TYPE(CRecordingBuffer, TBase)

    explicit CRecordingBuffer(uint32_t _uSize) : TBase(_uSize), m_Bytes(_uSize) {}
    void* Lock(uint32_t _uOffset, uint32_t _uSize, uint32_t /*_uFlags*/) override
    {
        return CGeometryBuffer::LockBytes(m_Bytes, _uOffset, _uSize);
    }
    void Unlock() override {}
    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

using CRecordingVertexBuffer = CRecordingBuffer<CVertexBuffer>;
using CRecordingIndexBuffer = CRecordingBuffer<CIndexBuffer>;

class CRecordingRenderer : public CNullRenderer
{
    ZK_DECLARE_TYPE(CRecordingRenderer, CNullRenderer)

    enum class Call
    {
        SetVertexDeclaration, // object: the declaration; args: stride
        SetStreamSource,      // object: the buffer; args: offset, stride
        SetIndices,           // object: the buffer
        SetMaterial,          // material; args: flags (0 when no flag word)
        SetTexture,           // object: the texture; args: stage
        SetModelProjMatrix,   // matrix
        DrawIndexedPrimitive, // args: type, first vertex, lowest index, vertex count, first index, index
                              // count
        Clear,
        Present,
        ApplyDisplayMode,
        SetDefaultRenderStates
    };

    class CCall
    {
    public:
        Call m_eCall;
        std::vector<int64_t> m_Args;
        const void* m_pObject = nullptr;
        CMaterial* m_pMaterial = nullptr;
        Maths::CMatrix4x4 m_Matrix;
    };

    CRecordingRenderer() = default;
    ~CRecordingRenderer() override;

    void SetDefaultRenderStates() override;
    void Clear(const CViewport& _Viewport) override;
    void Present() override;
    bool CreateDevice() override { return m_bDeviceAvailable; }
    CVertexDeclaration* CreateVertexDeclaration(const VertexElementList& _Elements) override;
    void DrawIndexedPrimitive(uint32_t _uPrimitiveType, int32_t _iFirstVertex, uint32_t _uLowestIndex,
                              uint32_t _uVertexCount, uint32_t _uFirstIndex, uint32_t _uIndexCount) override;
    void SetModelProjMatrix(const Maths::CMatrix4x4& _Matrix) override;
    void ApplyDisplayMode() override;
    void SetMaterial(CMaterial* _pMaterial, const uint32_t* _pFlags) override;
    void SetTexture(CTexture* _pTexture, uint32_t _uStage) override;
    void SetStreamSource(CVertexBuffer* _pBuffer, uint32_t _uOffset, uint32_t _uStride) override;
    void SetVertexDeclaration(CVertexDeclaration* _pDeclaration) override;
    void SetIndices(CIndexBuffer* _pBuffer) override;
    CVertexBuffer* CreateVertexBuffer(uint32_t _uSize) override;
    void DestroyVertexBuffer(CVertexBuffer* _pBuffer) override;
    CIndexBuffer* CreateIndexBuffer(uint32_t _uSize) override;
    void DestroyIndexBuffer(CIndexBuffer* _pBuffer) override;

    const std::vector<CCall>& GetCalls() const { return m_Calls; }
    // The calls of one kind, in order.
    std::vector<CCall> GetCalls(Call _eCall) const;
    size_t CountCalls(Call _eCall) const;
    void ClearCalls() { m_Calls.clear(); }

    // Test hooks: a refused device makes Init fail; refused buffer creation
    // makes the buffer manager answer "no buffer".
    void SetDeviceAvailable(bool _bAvailable) { m_bDeviceAvailable = _bAvailable; }
    void SetBufferCreationAllowed(bool _bAllowed) { m_bBufferCreationAllowed = _bAllowed; }
    uint32_t GetCreatedVertexBufferCount() const { return m_uCreatedVertexBuffers; }
    uint32_t GetCreatedIndexBufferCount() const { return m_uCreatedIndexBuffers; }
    uint32_t GetLiveBufferCount() const { return m_uLiveBuffers; }
    uint32_t GetCreatedDeclarationCount() const { return m_uCreatedDeclarations; }

private:
    void Record(Call _eCall, std::vector<int64_t> _Args = {}, const void* _pObject = nullptr);

    std::vector<CCall> m_Calls;
    bool m_bDeviceAvailable = true;
    bool m_bBufferCreationAllowed = true;
    uint32_t m_uCreatedVertexBuffers = 0;
    uint32_t m_uCreatedIndexBuffers = 0;
    uint32_t m_uLiveBuffers = 0;
    uint32_t m_uCreatedDeclarations = 0;
};
} // namespace Engine
