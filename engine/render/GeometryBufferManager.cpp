#include "engine/render/GeometryBufferManager.h"

#include "engine/render/GeometryBuffer.h"
#include "engine/render/Renderer.h"
#include "foundation/Logger.h"

#include <cstring>

namespace Engine
{
namespace
{
uint32_t RoundUp(uint32_t _uValue, uint32_t _uMultiple)
{
    const uint32_t uRest = _uValue % _uMultiple;
    return uRest == 0 ? _uValue : _uValue + (_uMultiple - uRest);
}
} // namespace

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
    if (_uSize == 0)
        return Result;
    const uint64_t uBytes64 = uint64_t(_uCount) * _uSize;
    if (uBytes64 > 0x7FFFFFFFu)
        return Result;
    const uint32_t uBytes = uint32_t(uBytes64);

    std::vector<SEntry*>& List = Entries(_Kind);
    int32_t& iCurrent = Current(_Kind);
    bool bHasRoom = false;
    if (iCurrent != -1)
    {
        const SEntry& Entry = *List[size_t(iCurrent)];
        const uint64_t uStart = RoundUp(Entry.m_Copy.GetSize(), _uSize);
        bHasRoom = uStart + uBytes <= Entry.m_pBuffer->GetSize();
    }
    if (!bHasRoom && !TakeNextBuffer(_Kind, uBytes))
        return Result;

    SEntry& Entry = *List[size_t(iCurrent)];
    const uint32_t uStart = RoundUp(Entry.m_Copy.GetSize(), _uSize);
    Entry.m_Copy.Resize(uStart);
    if (uBytes > 0)
        Entry.m_Copy.Append(_pData, uBytes);
    Result.m_uFirst = uStart / _uSize;
    Result.m_iBuffer = iCurrent;
    return Result;
}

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
            if (List[size_t(iCurrent)]->m_pBuffer->GetSize() >= _uBytesNeeded)
                return true;
            continue;
        }
        uint32_t uSize = uStandardSize;
        if (_uBytesNeeded > uStandardSize)
        {
            uSize = _uBytesNeeded;
            if (!m_bOversizeLogged)
            {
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
            --iCurrent;
            return false;
        }
        SEntry* pEntry = new SEntry;
        pEntry->m_pBuffer = pBuffer;
        List.push_back(pEntry);
        return true;
    }
}

void CGeometryBufferManager::Upload()
{
    for (std::vector<SEntry*>* pList : {&m_VertexEntries, &m_IndexEntries})
        for (SEntry* pEntry : *pList)
            if (!pEntry->m_Copy.IsEmpty())
                pEntry->m_pBuffer->Write(pEntry->m_Copy, 0);
}

void CGeometryBufferManager::Reset(Kind _Kind)
{
    int32_t& iCurrent = Current(_Kind);
    if (iCurrent == -1)
        return;
    std::vector<SEntry*>& List = Entries(_Kind);
    for (int32_t i = 0; i <= iCurrent && size_t(i) < List.size(); ++i)
        List[size_t(i)]->m_Copy.Clear();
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
    Current(_Kind) = -1;
}

void CGeometryBufferManager::ReleaseAll()
{
    Release(Kind::Index);
    Release(Kind::Vertex);
}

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
    return _uIndex < m_VertexEntries.size() ? m_VertexEntries[_uIndex]->m_Copy.GetSize() : 0;
}

uint32_t CGeometryBufferManager::GetIndexBytesUsed(uint32_t _uIndex) const
{
    return _uIndex < m_IndexEntries.size() ? m_IndexEntries[_uIndex]->m_Copy.GetSize() : 0;
}
} // namespace Engine
