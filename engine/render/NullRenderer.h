#pragma once

// Engine::CNullRenderer: a renderer back end that accepts every call and keeps
// nothing. The front end runs as with a device (geometries are batched, the
// buffers filled and the batches replayed at EndScene), but the replay reaches
// no device and no call is recorded, so its memory stays flat however long it
// runs: the back end of the headless level runs and of the benchmarks. Buffers
// are memory arrays (the front end writes into them), textures keep their
// pixels in memory; the matrix stack (the front end's) is real because callers
// read it back.
// CRecordingRenderer builds on it and logs the calls.

#include "engine/render/Renderer.h"

namespace Engine
{
class CNullRenderer : public CRenderer
{
    ZK_DECLARE_TYPE(CNullRenderer, CRenderer)

    CNullRenderer() = default;
    ~CNullRenderer() override;

    bool Init(uint32_t _uWidth, uint32_t _uHeight) override;
    void Shutdown() override;
    void SetDefaultRenderStates() override {}
    void Clear(const CViewport& /*_Viewport*/) override { ResetBatches(); }
    void EndScene() override { FlushBatches(); }
    void Present() override {}
    CTexture* CreateTexture() override;
    void DestroyTexture(CTexture* _pTexture) override;
    CTextureData* CreateTextureData() override;
    void DestroyTextureData(CTextureData* _pTextureData) override;
    CFont* CreateFont() override { return nullptr; }
    void DestroyFont(CFont* /*_pFont*/) override {}
    CLibShaderWrap* CreateVertexShader(const Base::CString& /*_strCode*/) override { return nullptr; }
    CLibShaderWrap* CreatePixelShader(const Base::CString& /*_strCode*/) override { return nullptr; }
    void DestroyVertexShader(CLibShaderWrap* /*_pShader*/) override {}
    void DestroyPixelShader(CLibShaderWrap* /*_pShader*/) override {}
    void SetVertexShader(CLibShaderWrap* /*_pShader*/) override {}
    void SetPixelShader(CLibShaderWrap* /*_pShader*/) override {}
    void SetVertexShaderConstant(CShaderParameter* /*_pParameter*/, const float* /*_pData*/) override {}
    CShaderManager* CreateShaderManager() override { return nullptr; }
    bool CreateDevice() override { return true; }
    void ReleaseDevice() override {}
    CVertexDeclaration* CreateVertexDeclaration(const VertexElementList& _Elements) override;
    void DestroyVertexDeclaration(CVertexDeclaration* _pDeclaration) override;
    void DrawIndexedPrimitive(uint32_t /*_uPrimitiveType*/, int32_t /*_iFirstVertex*/, uint32_t /*_uLowestIndex*/,
                              uint32_t /*_uVertexCount*/, uint32_t /*_uFirstIndex*/,
                              uint32_t /*_uIndexCount*/) override
    {
    }
    void SetModelProjMatrix(const Maths::CMatrix4x4& /*_Matrix*/) override {}
    void SetMaterial(CMaterial* /*_pMaterial*/, const uint32_t* /*_pFlags*/) override {}
    void SetTexture(CTexture* /*_pTexture*/, uint32_t /*_uStage*/) override {}
    void SetStreamSource(CVertexBuffer* /*_pBuffer*/, uint32_t /*_uOffset*/, uint32_t /*_uStride*/) override {}
    void SetVertexDeclaration(CVertexDeclaration* /*_pDeclaration*/) override {}
    void SetIndices(CIndexBuffer* /*_pBuffer*/) override {}
    CVertexBuffer* CreateVertexBuffer(uint32_t _uSize) override;
    void DestroyVertexBuffer(CVertexBuffer* _pBuffer) override;
    CIndexBuffer* CreateIndexBuffer(uint32_t _uSize) override;
    void DestroyIndexBuffer(CIndexBuffer* _pBuffer) override;

protected:
    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;
};
} // namespace Engine
