/*
 * Gathers a frame's geometry in memory copies of dynamic buffers and sends the used part to the
 * device in Upload. Vertices and indices have separate lists and current positions, picked by
 * Kind, so the same code serves both. Append copies data to the address Reserve gives, while
 * ReserveInNextBuffer moves on to a further buffer through TakeNextBuffer. Appended data reaches
 * the device buffers only with Upload, so that comes before drawing from them; resets keep the
 * buffers for reuse, and Release hands them back to the renderer.
 */
#include "engine/render/GeometryBufferManager.h"

#include "engine/render/GeometryBuffer.h"
#include "engine/render/Renderer.h"
#include "foundation/Logger.h"

namespace Engine
{
CGeometryBufferManager::CGeometryBufferManager(CRenderer& _Renderer) : m_pRenderer(&_Renderer) {}

CGeometryBufferManager::~CGeometryBufferManager()
{
    ReleaseAll();
}

CGeometryBufferManager::SAppendResult
CGeometryBufferManager::AppendVertices(const void* _pData, uint32_t _uCount, uint32_t _uSize)
{
    return Append(Kind::Vertex, _pData, _uCount, _uSize);
}

CGeometryBufferManager::SAppendResult CGeometryBufferManager::AppendIndices(const void* _pData,
                                                                            uint32_t _uCount, uint32_t _uSize)
{
    return Append(Kind::Index, _pData, _uCount, _uSize);
}

CGeometryBufferManager::SAppendResult CGeometryBufferManager::Append(Kind _Kind, const void* _pData,
                                                                     uint32_t _uCount, uint32_t _uSize)
{
    SAppendResult Result;
    uint8_t* pBytes = Reserve(Entries(_Kind), Current(_Kind), _Kind, _uCount, _uSize, Result);
    // When no room could be reserved nothing is copied, and the caller gets the result as Reserve
    // left it.
    if (pBytes && _uCount > 0)
        std::memcpy(pBytes, _pData, size_t(_uCount) * _uSize);
    return Result;
}

uint8_t* CGeometryBufferManager::ReserveInNextBuffer(Kind _Kind, uint32_t _uCount, uint32_t _uSize,
                                                     SAppendResult& _Result)
{
    // Cleared first, so each early return leaves a default result and no values from an earlier
    // attempt.
    _Result = SAppendResult();
    if (_uSize == 0)
        return nullptr;
    const uint64_t uBytes64 = uint64_t(_uCount) * _uSize;
    // The product is formed in 64 bits because it could wrap: 0x20000000 items of 16 bytes would
    // come out as 0 in 32 bits and pass as a tiny request.
    if (uBytes64 > 0x7FFFFFFFu)
        return nullptr;
    if (!TakeNextBuffer(_Kind, uint32_t(uBytes64)))
        return nullptr;
    // The buffer taken has room from its start.
    return Reserve(Entries(_Kind), Current(_Kind), _Kind, _uCount, _uSize, _Result);
}

// Moves the current position forward to a buffer of at least the needed size, making one at the
// end of the list if none fits. With two standard buffers and the current one at 0, an oversized
// request passes over buffer 1 and becomes buffer 2.
bool CGeometryBufferManager::TakeNextBuffer(Kind _Kind, uint32_t _uBytesNeeded)
{
    std::vector<SEntry*>& List = Entries(_Kind);
    int32_t& iCurrent = Current(_Kind);
    const uint32_t uStandardSize = _Kind == Kind::Vertex ? VertexBufferSize : IndexBufferSize;
    for (;;)
    {
        ++iCurrent;
        if (size_t(iCurrent) < List.size())
        {
            // An existing buffer is reused as it is; one too small for this
            // geometry stays empty this frame.
            if (List[size_t(iCurrent)]->m_uSize >= _uBytesNeeded)
                return true;
            continue;
        }
        uint32_t uSize = uStandardSize;
        if (_uBytesNeeded > uStandardSize)
        {
            uSize = _uBytesNeeded;
            if (!m_bOversizeLogged)
            {
                // Set once and not cleared here, so later oversized buffers do not log again.
                m_bOversizeLogged = true;
                Base::CLogger::GetInstance().Log(
                    Base::CString("Geometry larger than a dynamic buffer: a buffer of ") +
                        Base::CString(std::to_string(uSize)) + " bytes is made for it",
                    Base::LogLevel::Warning);
            }
        }
        CGeometryBuffer* pBuffer = nullptr;
        if (_Kind == Kind::Vertex)
            pBuffer = m_pRenderer->CreateVertexBuffer(uSize);
        else
            pBuffer = m_pRenderer->CreateIndexBuffer(uSize);
        if (!pBuffer)
        {
            // The position had run one past the list; stepping back leaves it on the last existing
            // entry, or at -1 when the list is empty.
            --iCurrent;
            return false;
        }
        SEntry* pEntry = new SEntry;
        pEntry->m_pBuffer = pBuffer;
        // Taken from the buffer itself, so the memory copy is as large as what the back end made.
        pEntry->m_uSize = pBuffer->GetSize();
        // Not filled: only the bytes a frame writes are touched.
        pEntry->m_pCopy.reset(new uint8_t[pEntry->m_uSize]);
        List.push_back(pEntry);
        return true;
    }
}

// Writes from offset 0 up to the used size, so unused buffers and unwritten tails cost nothing.
// The used sizes are left as they are; clearing them is the resets' work.
void CGeometryBufferManager::Upload()
{
    for (std::vector<SEntry*>* pList : {&m_VertexEntries, &m_IndexEntries})
        for (SEntry* pEntry : *pList)
            if (pEntry->m_uUsed > 0)
                pEntry->m_pBuffer->Write(pEntry->m_pCopy.get(), pEntry->m_uUsed, 0);
}

void CGeometryBufferManager::Reset(Kind _Kind)
{
    int32_t& iCurrent = Current(_Kind);
    // At -1 no buffer has been taken, so there is nothing to clear and the position must not
    // become 0.
    if (iCurrent == -1)
        return;
    std::vector<SEntry*>& List = Entries(_Kind);
    // The current position only moves forward in TakeNextBuffer, so entries after it are left
    // alone.
    for (int32_t i = 0; i <= iCurrent && size_t(i) < List.size(); ++i)
        List[size_t(i)]->m_uUsed = 0;
    iCurrent = 0;
}

void CGeometryBufferManager::ResetIndexBuffers()
{
    Reset(Kind::Index);
}

void CGeometryBufferManager::ResetVertexBuffers()
{
    Reset(Kind::Vertex);
}

// The renderer destroys the device buffers, so it must still be usable when this runs, also from
// the destructor. The casts hold because TakeNextBuffer fills each list with buffers of its own
// kind.
void CGeometryBufferManager::Release(Kind _Kind)
{
    for (SEntry* pEntry : Entries(_Kind))
    {
        if (_Kind == Kind::Vertex)
            m_pRenderer->DestroyVertexBuffer(static_cast<CVertexBuffer*>(pEntry->m_pBuffer));
        else
            m_pRenderer->DestroyIndexBuffer(static_cast<CIndexBuffer*>(pEntry->m_pBuffer));
        delete pEntry;
    }
    Entries(_Kind).clear();
    // Back to the state before the first buffer, so the manager can be filled again after a
    // release.
    Current(_Kind) = -1;
}

void CGeometryBufferManager::ReleaseAll()
{
    Release(Kind::Index);
    Release(Kind::Vertex);
}

// This getter and those below accept an index past the list and answer null, or 0 for the byte
// counts, so callers can probe without knowing how many buffers exist.
CGeometryBuffer* CGeometryBufferManager::GetVertexBuffer(uint32_t _uIndex) const
{
    return _uIndex < m_VertexEntries.size() ? m_VertexEntries[_uIndex]->m_pBuffer : nullptr;
}

CGeometryBuffer* CGeometryBufferManager::GetIndexBuffer(uint32_t _uIndex) const
{
    return _uIndex < m_IndexEntries.size() ? m_IndexEntries[_uIndex]->m_pBuffer : nullptr;
}

uint32_t CGeometryBufferManager::GetVertexBytesUsed(uint32_t _uIndex) const
{
    return _uIndex < m_VertexEntries.size() ? m_VertexEntries[_uIndex]->m_uUsed : 0;
}

uint32_t CGeometryBufferManager::GetIndexBytesUsed(uint32_t _uIndex) const
{
    return _uIndex < m_IndexEntries.size() ? m_IndexEntries[_uIndex]->m_uUsed : 0;
}

// The memory copy, not the device buffer: it shows appended data even before Upload. The pointer
// is valid until the entry is released.
const uint8_t* CGeometryBufferManager::GetVertexBytes(uint32_t _uIndex) const
{
    return _uIndex < m_VertexEntries.size() ? m_VertexEntries[_uIndex]->m_pCopy.get() : nullptr;
}

const uint8_t* CGeometryBufferManager::GetIndexBytes(uint32_t _uIndex) const
{
    return _uIndex < m_IndexEntries.size() ? m_IndexEntries[_uIndex]->m_pCopy.get() : nullptr;
}
} // namespace Engine
