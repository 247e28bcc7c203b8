#pragma once

// Engine::CGeometryBufferManager: the few large dynamic vertex and index
// buffers into which the renderer copies a frame's geometry. Each entry is a
// device buffer with a system-memory copy of what the frame put into it; the
// copies are uploaded once per frame (Upload) and emptied at the next frame's
// start (ResetIndexBuffers, ResetVertexBuffers). Buffers are created lazily
// through the renderer and kept from frame to frame.
//
// Geometries of different strides may share a buffer: each append starts at a
// multiple of its own stride, so the first vertex number is exact (the bytes
// skipped are zero). A geometry larger than a standard buffer gets a buffer of
// its own size (logged once).
//
// Reserve is the append without the copy: the caller writes the elements
// straight into the system-memory copy (the renderer's quads do).

#include "foundation/Uncopyable.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace Engine
{
class CGeometryBuffer;
class CRenderer;

class CGeometryBufferManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CGeometryBufferManager, Base::IUncopyable)

    static constexpr uint32_t VertexBufferSize = 0x40000; // 262,144 bytes
    static constexpr uint32_t IndexBufferSize = 0x8000;   // 32,768 bytes: 8,192 indices

    // Where an append landed: the number of the first element (in units of the
    // element size) and the buffer index; buffer index -1 when nothing was taken.
    struct SAppendResult
    {
        uint32_t m_uFirst = 0;
        int32_t m_iBuffer = -1;
    };

    explicit CGeometryBufferManager(CRenderer& _Renderer);
    ~CGeometryBufferManager() override;

    // Appends _uCount elements of _uSize bytes each.
    SAppendResult AppendVertices(const void* _pData, uint32_t _uCount, uint32_t _uSize);
    SAppendResult AppendIndices(const void* _pData, uint32_t _uCount, uint32_t _uSize);
    // The same, but the caller writes the _uCount x _uSize bytes to the address
    // answered (null, with buffer -1 in _Result, when no buffer has room).
    uint8_t* ReserveVertices(uint32_t _uCount, uint32_t _uSize, SAppendResult& _Result)
    {
        return Reserve(m_VertexEntries, m_iCurrentVertexBuffer, Kind::Vertex, _uCount, _uSize, _Result);
    }
    uint8_t* ReserveIndices(uint32_t _uCount, uint32_t _uSize, SAppendResult& _Result)
    {
        return Reserve(m_IndexEntries, m_iCurrentIndexBuffer, Kind::Index, _uCount, _uSize, _Result);
    }

    // Copies every non-empty system-memory copy into its device buffer.
    void Upload();
    // Empty the copies of the buffers used this frame; buffer 0 becomes current.
    void ResetIndexBuffers();
    void ResetVertexBuffers();
    // Destroys every device buffer (index buffers first); the next append makes buffer 0 again.
    void ReleaseAll();
    // Start of a frame: nothing to do.
    void BeginFrame() {}

    uint32_t GetVertexBufferCount() const { return uint32_t(m_VertexEntries.size()); }
    uint32_t GetIndexBufferCount() const { return uint32_t(m_IndexEntries.size()); }
    CGeometryBuffer* GetVertexBuffer(uint32_t _uIndex) const;
    CGeometryBuffer* GetIndexBuffer(uint32_t _uIndex) const;
    // Bytes put into a buffer this frame (padding included).
    uint32_t GetVertexBytesUsed(uint32_t _uIndex) const;
    uint32_t GetIndexBytesUsed(uint32_t _uIndex) const;
    // This frame's bytes of a buffer (GetVertexBytesUsed of them), as written
    // so far: the device buffer gets them at Upload. Null past the last buffer.
    const uint8_t* GetVertexBytes(uint32_t _uIndex) const;
    const uint8_t* GetIndexBytes(uint32_t _uIndex) const;
    int32_t GetCurrentVertexBuffer() const { return m_iCurrentVertexBuffer; }
    int32_t GetCurrentIndexBuffer() const { return m_iCurrentIndexBuffer; }

private:
    struct SEntry
    {
        CGeometryBuffer* m_pBuffer = nullptr;
        // The system-memory copy: as large as the device buffer, of which the
        // first m_uUsed bytes hold this frame's data.
        std::unique_ptr<uint8_t[]> m_pCopy;
        uint32_t m_uSize = 0;
        uint32_t m_uUsed = 0;
    };
    enum class Kind
    {
        Vertex,
        Index
    };

    static uint32_t RoundUp(uint32_t _uValue, uint32_t _uMultiple)
    {
        const uint32_t uRest = _uValue % _uMultiple;
        return uRest == 0 ? _uValue : _uValue + (_uMultiple - uRest);
    }
    // The common case inline: room in the current buffer.
    uint8_t* Reserve(std::vector<SEntry*>& _List, int32_t _iCurrent, Kind _Kind, uint32_t _uCount,
                     uint32_t _uSize, SAppendResult& _Result)
    {
        if (_iCurrent >= 0 && _uSize != 0)
        {
            SEntry& Entry = *_List[size_t(_iCurrent)];
            const uint32_t uStart = RoundUp(Entry.m_uUsed, _uSize);
            const uint64_t uEnd = uint64_t(uStart) + uint64_t(_uCount) * _uSize;
            if (uEnd <= Entry.m_uSize)
            {
                if (uStart != Entry.m_uUsed)
                    std::memset(Entry.m_pCopy.get() + Entry.m_uUsed, 0, uStart - Entry.m_uUsed);
                Entry.m_uUsed = uint32_t(uEnd);
                _Result.m_uFirst = uStart / _uSize;
                _Result.m_iBuffer = _iCurrent;
                return Entry.m_pCopy.get() + uStart;
            }
        }
        return ReserveInNextBuffer(_Kind, _uCount, _uSize, _Result);
    }
    uint8_t* ReserveInNextBuffer(Kind _Kind, uint32_t _uCount, uint32_t _uSize, SAppendResult& _Result);
    SAppendResult Append(Kind _Kind, const void* _pData, uint32_t _uCount, uint32_t _uSize);
    bool TakeNextBuffer(Kind _Kind, uint32_t _uBytesNeeded);
    void Release(Kind _Kind);
    void Reset(Kind _Kind);
    std::vector<SEntry*>& Entries(Kind _Kind)
    {
        return _Kind == Kind::Vertex ? m_VertexEntries : m_IndexEntries;
    }
    int32_t& Current(Kind _Kind)
    {
        return _Kind == Kind::Vertex ? m_iCurrentVertexBuffer : m_iCurrentIndexBuffer;
    }

    std::vector<SEntry*> m_VertexEntries;
    std::vector<SEntry*> m_IndexEntries;
    int32_t m_iCurrentVertexBuffer = -1;
    int32_t m_iCurrentIndexBuffer = -1;
    CRenderer* m_pRenderer;
    bool m_bOversizeLogged = false;
};
} // namespace Engine
