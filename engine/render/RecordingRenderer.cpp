/*
 * Notes the calls made to a renderer instead of drawing. The overrides that set state or draw pass
 * their arguments to Record, which appends one entry to m_Calls, and GetCalls and CountCalls read
 * the list back by kind. Creating and destroying buffers and declarations is not logged but
 * counted, then left to the null renderer. Entries hold plain pointers, which can be compared at
 * any time but followed only while the object lives.
 */
#include "engine/render/RecordingRenderer.h"

#include "engine/render/Material.h"

namespace Engine
{
// Shut down here rather than in the null renderer's destructor, so that the
// buffers and declarations released by the shutdown still reach this class.
CRecordingRenderer::~CRecordingRenderer()
{
    if (IsInitialized())
        Shutdown();
}

void CRecordingRenderer::Record(Call _eCall, std::vector<int64_t> _Args, const void* _pObject)
{
    CCall Entry;
    Entry.m_eCall = _eCall;
    Entry.m_Args = std::move(_Args);
    Entry.m_pObject = _pObject;
    // Kinds without a matrix show the identity; SetModelProjMatrix overwrites it once the entry is
    // in the list.
    Entry.m_Matrix.SetIdentity();
    m_Calls.push_back(std::move(Entry));
}

// The result holds copies, so it outlives ClearCalls and further recording, unlike the reference
// returned by the overload without arguments.
std::vector<CRecordingRenderer::CCall> CRecordingRenderer::GetCalls(Call _eCall) const
{
    std::vector<CCall> Result;
    for (const CCall& Entry : m_Calls)
        if (Entry.m_eCall == _eCall)
            Result.push_back(Entry);
    return Result;
}

size_t CRecordingRenderer::CountCalls(Call _eCall) const
{
    size_t uCount = 0;
    for (const CCall& Entry : m_Calls)
        uCount += Entry.m_eCall == _eCall ? 1 : 0;
    return uCount;
}

void CRecordingRenderer::SetDefaultRenderStates()
{
    Record(Call::SetDefaultRenderStates);
}

void CRecordingRenderer::Clear(const CViewport& _Viewport)
{
    CNullRenderer::Clear(_Viewport);
    // The colour is widened from 32 unsigned bits, so opaque black is logged as 4278190080 and not
    // as a negative number. The viewport is not logged.
    Record(Call::Clear, {int64_t(PackColor(GetClearColor()))});
}

void CRecordingRenderer::Present()
{
    Record(Call::Present);
}

CVertexDeclaration* CRecordingRenderer::CreateVertexDeclaration(const VertexElementList& _Elements)
{
    // CRenderer asks once for each distinct element list until its shutdown, so this count shows
    // whether geometries shared their declarations.
    ++m_uCreatedDeclarations;
    return CNullRenderer::CreateVertexDeclaration(_Elements);
}

void CRecordingRenderer::DrawIndexedPrimitive(uint32_t _uPrimitiveType, int32_t _iFirstVertex,
                                              uint32_t _uLowestIndex, uint32_t _uVertexCount,
                                              uint32_t _uFirstIndex, uint32_t _uIndexCount)
{
    // int64_t holds both the signed first vertex and the unsigned counts without changing their
    // values.
    Record(Call::DrawIndexedPrimitive,
           {_uPrimitiveType, _iFirstVertex, _uLowestIndex, _uVertexCount, _uFirstIndex, _uIndexCount});
}

void CRecordingRenderer::SetModelProjMatrix(const Maths::CMatrix4x4& _Matrix)
{
    Record(Call::SetModelProjMatrix);
    m_Calls.back().m_Matrix = _Matrix;
}

void CRecordingRenderer::ApplyDisplayMode()
{
    Record(Call::ApplyDisplayMode, {IsFullscreen() ? 1 : 0});
}

void CRecordingRenderer::SetMaterial(CMaterial* _pMaterial, const uint32_t* _pFlags)
{
    Record(Call::SetMaterial, {_pFlags ? int64_t(*_pFlags) : 0});
    // The entry must be completed before SetTexture runs, because that call appends an entry of
    // its own and back() would then be the wrong one. One SetMaterial thus logs two entries, the
    // second with a null object when there is no material.
    m_Calls.back().m_pMaterial = _pMaterial;
    SetTexture(_pMaterial ? _pMaterial->GetTexture().Get() : nullptr, 0);
}

void CRecordingRenderer::SetTexture(CTexture* _pTexture, uint32_t _uStage)
{
    Record(Call::SetTexture, {_uStage}, _pTexture);
}

void CRecordingRenderer::SetStreamSource(CVertexBuffer* _pBuffer, uint32_t _uOffset, uint32_t _uStride)
{
    Record(Call::SetStreamSource, {_uOffset, _uStride}, _pBuffer);
}

void CRecordingRenderer::SetVertexDeclaration(CVertexDeclaration* _pDeclaration)
{
    Record(Call::SetVertexDeclaration, {_pDeclaration ? _pDeclaration->GetStride() : 0}, _pDeclaration);
}

void CRecordingRenderer::SetIndices(CIndexBuffer* _pBuffer)
{
    Record(Call::SetIndices, {}, _pBuffer);
}

CVertexBuffer* CRecordingRenderer::CreateVertexBuffer(uint32_t _uSize)
{
    // A refusal comes before the counters, so they hold only the requests passed on to the null
    // renderer.
    if (!m_bBufferCreationAllowed)
        return nullptr;
    ++m_uCreatedVertexBuffers;
    ++m_uLiveBuffers;
    return CNullRenderer::CreateVertexBuffer(_uSize);
}

void CRecordingRenderer::DestroyVertexBuffer(CVertexBuffer* _pBuffer)
{
    // The counter is shared by vertex and index buffers and is unsigned: counting a null pointer
    // as a release could wrap it from 0 to 4294967295.
    if (_pBuffer)
        --m_uLiveBuffers;
    CNullRenderer::DestroyVertexBuffer(_pBuffer);
}

CIndexBuffer* CRecordingRenderer::CreateIndexBuffer(uint32_t _uSize)
{
    if (!m_bBufferCreationAllowed)
        return nullptr;
    ++m_uCreatedIndexBuffers;
    ++m_uLiveBuffers;
    return CNullRenderer::CreateIndexBuffer(_uSize);
}

void CRecordingRenderer::DestroyIndexBuffer(CIndexBuffer* _pBuffer)
{
    if (_pBuffer)
        --m_uLiveBuffers;
    CNullRenderer::DestroyIndexBuffer(_pBuffer);
}
} // namespace Engine
