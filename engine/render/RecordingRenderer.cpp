#include "engine/render/RecordingRenderer.h"

#include "engine/render/Material.h"
#include "engine/render/TextureData.h"

namespace Engine
{
CRecordingRenderer::~CRecordingRenderer()
{
    if (m_bInitialized)
        Shutdown();
}

bool CRecordingRenderer::Init(uint32_t _uWidth, uint32_t _uHeight)
{
    if (!CRenderer::Init(_uWidth, _uHeight))
        return false;
    SetBackBufferSize(_uWidth, _uHeight);
    m_Matrices.Push(Maths::CMatrix4x4::GetIdentity());
    SetCachedModelViewProjection(m_Matrices.GetProduct());
    m_bInitialized = true;
    return true;
}

void CRecordingRenderer::Shutdown()
{
    m_Matrices.Pop();
    CRenderer::Shutdown();
    m_bInitialized = false;
}

void CRecordingRenderer::Record(Call _eCall, std::vector<int64_t> _Args, const void* _pObject)
{
    CCall Entry;
    Entry.m_eCall = _eCall;
    Entry.m_Args = std::move(_Args);
    Entry.m_pObject = _pObject;
    Entry.m_Matrix.SetIdentity();
    m_Calls.push_back(std::move(Entry));
}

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

void CRecordingRenderer::Clear(const CViewport& /*_Viewport*/)
{
    ResetBatches();
    Record(Call::Clear, {int64_t(PackColor(GetClearColor()))});
}

void CRecordingRenderer::EndScene()
{
    FlushBatches();
}

void CRecordingRenderer::Present()
{
    Record(Call::Present);
}

CTexture* CRecordingRenderer::CreateTexture()
{
    return new CMemoryTexture();
}

void CRecordingRenderer::DestroyTexture(CTexture* _pTexture)
{
    delete _pTexture;
}

CTextureData* CRecordingRenderer::CreateTextureData()
{
    return new CMemoryTextureData();
}

void CRecordingRenderer::DestroyTextureData(CTextureData* _pTextureData)
{
    delete _pTextureData;
}

void CRecordingRenderer::SetModelMatrix(const Maths::CMatrix4x4& _Matrix)
{
    m_Matrices.SetModel(_Matrix);
    SetCachedModelViewProjection(m_Matrices.GetProduct());
}

void CRecordingRenderer::SetViewMatrix(const Maths::CMatrix4x4& _Matrix)
{
    m_Matrices.SetView(_Matrix);
    SetCachedModelViewProjection(m_Matrices.GetProduct());
}

void CRecordingRenderer::SetProjectionMatrix(const Maths::CMatrix4x4& _Matrix)
{
    m_Matrices.SetProjection(_Matrix);
    SetCachedModelViewProjection(m_Matrices.GetProduct());
}

void CRecordingRenderer::PopModelMatrix()
{
    m_Matrices.Pop();
    SetCachedModelViewProjection(m_Matrices.GetProduct());
}

CVertexDeclaration* CRecordingRenderer::CreateVertexDeclaration(const VertexElementList& _Elements)
{
    ++m_uCreatedDeclarations;
    return new CVertexDeclaration(_Elements);
}

void CRecordingRenderer::DrawIndexedPrimitive(uint32_t _uPrimitiveType, int32_t _iFirstVertex,
                                              uint32_t _uLowestIndex, uint32_t _uVertexCount,
                                              uint32_t _uFirstIndex, uint32_t _uIndexCount)
{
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
    if (!m_bBufferCreationAllowed)
        return nullptr;
    ++m_uCreatedVertexBuffers;
    ++m_uLiveBuffers;
    return new CRecordingVertexBuffer(_uSize);
}

void CRecordingRenderer::DestroyVertexBuffer(CVertexBuffer* _pBuffer)
{
    if (_pBuffer)
        --m_uLiveBuffers;
    delete _pBuffer;
}

CIndexBuffer* CRecordingRenderer::CreateIndexBuffer(uint32_t _uSize)
{
    if (!m_bBufferCreationAllowed)
        return nullptr;
    ++m_uCreatedIndexBuffers;
    ++m_uLiveBuffers;
    return new CRecordingIndexBuffer(_uSize);
}

void CRecordingRenderer::DestroyIndexBuffer(CIndexBuffer* _pBuffer)
{
    if (_pBuffer)
        --m_uLiveBuffers;
    delete _pBuffer;
}
} // namespace Engine
