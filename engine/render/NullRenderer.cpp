/*
 * Creates and deletes the memory-backed textures, texture data, vertex declarations and buffers
 * that the front end works on. Whoever creates an object gives it back through the matching
 * destroy method. Init pushes one identity model matrix and Shutdown drops it, with m_bInitialized
 * keeping the two in balance.
 */
#include "engine/render/NullRenderer.h"

#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureData.h"

namespace Engine
{
CNullRenderer::~CNullRenderer()
{
    // Inside a destructor the virtual call stops at this class, so a derived class's Shutdown does
    // not run from here.
    if (m_bInitialized)
        Shutdown();
}

bool CNullRenderer::Init(uint32_t _uWidth, uint32_t _uHeight)
{
    if (!CRenderer::Init(_uWidth, _uHeight))
        return false;
    SetBackBufferSize(_uWidth, _uHeight);
    PushIdentityModelMatrix();
    m_bInitialized = true;
    return true;
}

void CNullRenderer::Shutdown()
{
    // Without this test, a second Shutdown or one after a failed Init would drop a matrix that
    // Init never pushed.
    if (m_bInitialized)
        DropModelMatrix();
    CRenderer::Shutdown();
    m_bInitialized = false;
}

CTexture* CNullRenderer::CreateTexture()
{
    return new CMemoryTexture();
}

void CNullRenderer::DestroyTexture(CTexture* _pTexture)
{
    delete _pTexture;
}

CTextureData* CNullRenderer::CreateTextureData()
{
    return new CMemoryTextureData();
}

void CNullRenderer::DestroyTextureData(CTextureData* _pTextureData)
{
    delete _pTextureData;
}

CVertexDeclaration* CNullRenderer::CreateVertexDeclaration(const VertexElementList& _Elements)
{
    return new CVertexDeclaration(_Elements);
}

void CNullRenderer::DestroyVertexDeclaration(CVertexDeclaration* _pDeclaration)
{
    delete _pDeclaration;
}

// The front end writes its vertices and indices into these.
CVertexBuffer* CNullRenderer::CreateVertexBuffer(uint32_t _uSize)
{
    return new CRecordingVertexBuffer(_uSize);
}

void CNullRenderer::DestroyVertexBuffer(CVertexBuffer* _pBuffer)
{
    delete _pBuffer;
}

CIndexBuffer* CNullRenderer::CreateIndexBuffer(uint32_t _uSize)
{
    return new CRecordingIndexBuffer(_uSize);
}

void CNullRenderer::DestroyIndexBuffer(CIndexBuffer* _pBuffer)
{
    delete _pBuffer;
}
} // namespace Engine
