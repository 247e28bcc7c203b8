#pragma once

// Engine::CGLRenderer: the OpenGL 3.3 core back end of CRenderer, reproducing
// the fixed-function drawing the engine was made for:
// - per frame: depth test and culling off, alpha blending (SRC_ALPHA,
//   ONE_MINUS_SRC_ALPHA, add); textures of one level, clamped, linear;
// - materials: plain (colour and alpha = texture x vertex colour), colour add
//   (flag 2: colour = min(texture + vertex colour, 1)) and "Additive" (flag 1:
//   colour = texture x vertex colour, blend ONE/ONE); the alpha stays the
//   texture's alone until the first plain material of the run has been set
//   (the sticky alpha operation of the original stage states). A batch without
//   material draws untextured (white) with plain blending;
// - vertex colours as B, G, R, A bytes; the engine's row-major matrices
//   uploaded untransposed; pixel centres at integer coordinates (a half-pixel
//   shift), so a 1:1 textured quad with the half-texel UV offset samples texel
//   centres; 32-bit indices with a base vertex;
// - the letterbox: the whole back buffer cleared black, the viewport cleared
//   to the clear colour; the display mode (ComputeDisplayMode) is applied at
//   the next Present;
// - the shader switches stay off: shader programs are compiled and checked by
//   the driver, but no shader stage (GLShaderWrap.h) is made and the game
//   draws every batch with the emulation. With the switches on (a test hook)
//   stages are made and the bound ones draw, without the half-pixel shift.
//
// The context comes from an IGLContext: the game's SDL window (SDLGLContext.h)
// or EGL offscreen (GLContext.h), where the frame is drawn into a framebuffer
// object of the back-buffer size that ReadBackBuffer reads.
//
// Setting the environment variable QUILLMOOR_WINDOWED to a value other than
// "0" starts the renderer windowed instead of full screen.

#include "engine/render/GLContext.h"
#include "engine/render/GLTexture.h"
#include "engine/render/GeometryBuffer.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace Engine
{
class CGLShaderWrap;

class CGLVertexDeclaration : public CVertexDeclaration
{
    ZK_DECLARE_TYPE(CGLVertexDeclaration, CVertexDeclaration)

    explicit CGLVertexDeclaration(const VertexElementList& _Elements) : CVertexDeclaration(_Elements) {}
};

// A GL buffer object with a system-memory staging copy: Lock returns the
// staging bytes, Unlock uploads the locked range.
template <class TBase> class CGLBuffer : public TBase
{
    ZK_DECLARE_TYPE(CGLBuffer, TBase)

    explicit CGLBuffer(uint32_t _uSize);
    ~CGLBuffer() override;
    void* Lock(uint32_t _uOffset, uint32_t _uSize, uint32_t _uFlags) override;
    void Unlock() override;
    uint32_t GetName() const { return m_uName; }

private:
    std::vector<uint8_t> m_Staging;
    uint32_t m_uName = 0;
    uint32_t m_uLockOffset = 0;
    uint32_t m_uLockSize = 0;
};

extern template class CGLBuffer<CVertexBuffer>;
extern template class CGLBuffer<CIndexBuffer>;
using CGLVertexBuffer = CGLBuffer<CVertexBuffer>;
using CGLIndexBuffer = CGLBuffer<CIndexBuffer>;

class CGLRenderer : public CRenderer
{
    ZK_DECLARE_TYPE(CGLRenderer, CRenderer)

    explicit CGLRenderer(std::unique_ptr<IGLContext> _pContext);
    ~CGLRenderer() override;

    bool Init(uint32_t _uWidth, uint32_t _uHeight) override;
    void Shutdown() override;
    void SetDefaultRenderStates() override;
    void Clear(const CViewport& _Viewport) override;
    void BeginScene(const CViewport& _Viewport) override;
    void EndScene() override;
    void Present() override;
    CTexture* CreateTexture() override;
    void DestroyTexture(CTexture* _pTexture) override;
    CTextureData* CreateTextureData() override;
    void DestroyTextureData(CTextureData* _pTextureData) override;
    CFont* CreateFont() override;
    void DestroyFont(CFont* _pFont) override;
    CLibShaderWrap* CreateVertexShader(const Base::CString& _strCode) override;
    CLibShaderWrap* CreatePixelShader(const Base::CString& _strCode) override;
    void DestroyVertexShader(CLibShaderWrap* _pShader) override;
    void DestroyPixelShader(CLibShaderWrap* _pShader) override;
    void SetVertexShader(CLibShaderWrap* _pShader) override;
    void SetPixelShader(CLibShaderWrap* _pShader) override;
    void SetVertexShaderConstant(CShaderParameter* _pParameter, const float* _pData) override;
    CShaderManager* CreateShaderManager() override;
    bool CreateDevice() override;
    void ReleaseDevice() override;
    CVertexDeclaration* CreateVertexDeclaration(const VertexElementList& _Elements) override;
    void DestroyVertexDeclaration(CVertexDeclaration* _pDeclaration) override;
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

    // The last presented (or current) frame: back-buffer rows top-down, R, G,
    // B, A bytes with alpha forced to 255. False without a device.
    bool ReadBackBuffer(Base::CBuffer& _Rgba, uint32_t& _uWidth, uint32_t& _uHeight);
    // ReadBackBuffer written as a PNG file.
    bool SaveScreenshot(const Base::CString& _strPath);

    // Test hook: switches both shader paths on or off (the game never does).
    // While on, SetVertexShader / SetPixelShader bind stages into the program
    // pipeline, a batch is drawn by the bound stages when both are bound, and
    // its matrix goes to the current shader program's "ModelProjMatrix".
    void SetShadersInUse(bool _bInUse) { SetShaderSwitches(_bInUse, _bInUse); }
    // The stage bound by SetVertexShader (true) or SetPixelShader (false).
    CGLShaderWrap* GetBoundShader(bool _bVertex) const { return _bVertex ? m_pVertexStage : m_pPixelStage; }

    // Device "loss" for tests: the next Present releases the dynamic buffers
    // and resets, as after a lost device.
    void SimulateDeviceLoss() { m_bDeviceLost = true; }
    // Number of resets performed (the first Present makes one).
    uint32_t GetResetCount() const { return m_uResetCount; }
    bool IsResetPending() const { return m_bResetPending; }
    IGLContext* GetContext() const { return m_pContext.get(); }

private:
    void ComputeAndStoreDisplayMode();
    void Reset();
    void BindFramebuffer();
    void BindAttributes();
    // Binds a stage (or none) into the program pipeline.
    void BindStage(bool _bVertex, CGLShaderWrap* _pShader);
    bool CompileProgram();
    // Sends the queued draws.
    void FlushDraws();

    std::unique_ptr<IGLContext> m_pContext;
    std::shared_ptr<CGLContextToken> m_pToken;
    bool m_bDeviceCreated = false;
    bool m_bInitialized = false;
    bool m_bResetPending = false;
    bool m_bDeviceLost = false;
    uint32_t m_uResetCount = 0;

    uint32_t m_uProgram = 0;
    // The program pipeline of the shader stages (made on the first binding).
    uint32_t m_uPipeline = 0;
    CGLShaderWrap* m_pVertexStage = nullptr;
    CGLShaderWrap* m_pPixelStage = nullptr;
    uint32_t m_uVertexArray = 0;
    uint32_t m_uFramebuffer = 0;
    uint32_t m_uColorBuffer = 0;
    uint32_t m_uFramebufferWidth = 0;
    uint32_t m_uFramebufferHeight = 0;
    int32_t m_iMVPLocation = -1;
    int32_t m_iPixelOffsetLocation = -1;
    int32_t m_iModeLocation = -1;
    int32_t m_iHasTextureLocation = -1;
    int32_t m_iAlphaModulateLocation = -1;
    int32_t m_iTextureLocation = -1;
    bool m_bAlphaModulate = false;
    // Device state as last set, to skip repeated calls.
    bool m_bAdditiveBlend = false;
    int m_iModeValue = 0;
    int m_iHasTextureValue = 0;
    int m_iAlphaModulateValue = 0;
    bool m_bMatrixUploaded = false;
    Maths::CMatrix4x4 m_UploadedMatrix;
    // Draws queued since the last state change (one multi-draw).
    uint32_t m_ePendingMode = 0;
    std::vector<int32_t> m_PendingCounts;
    std::vector<const void*> m_PendingOffsets;
    std::vector<int32_t> m_PendingBaseVertices;

    CGLVertexDeclaration* m_pDeclaration = nullptr;
    CGLVertexBuffer* m_pVertexBuffer = nullptr;
    uint32_t m_uStride = 0;
    bool m_bAttributesDirty = true;
};
} // namespace Engine
