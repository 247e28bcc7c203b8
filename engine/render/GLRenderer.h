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
// The emulation has two programs: the general one above and, for the common
// state (a texture, colour and alpha modulated), one that only multiplies the
// texel by the vertex colour, which a software rasteriser shades faster; each
// in two forms, for a 2D texture and for a layer of a texture array. Each is
// compiled when a draw first needs it (a screen that is only cleared
// compiles no shader); one that fails to compile is logged and what needs it
// is not drawn.
// Device state is set only when it differs from what is set. Consecutive
// quads (triangle strips of the four indices 0, 1, 2, 3 on consecutive
// vertices) drawn with the same state become one draw of a triangle list
// without indices (the same two triangles each, copied to a buffer that
// frames take turns at by halves); other draws in a row with the same state
// become one multi-draw. A small texture set after a texture that drew at
// most four quads is drawn from a layer of a shared array (GLTexturePool.h),
// so quads whose textures keep changing stay one draw; once it has drawn
// more quads it is bound as itself again. CoverViewport is a clear of the
// viewport.
//
// Skipping unchanged frames (SetSkipUnchangedFrames, which the game turns on):
// at EndScene the frame is compared with the last one drawn (its batches,
// vertex and index bytes, matrices, the textures of its materials, the
// viewport and clear colours); when nothing differs, no texture's pixels
// changed and the window was not damaged, the frame is not replayed and
// Present only waits as a swap would (IGLContext::PresentUnchanged): an idle
// screen costs the game's update and the comparison, not a redraw.
// ReadBackBuffer replays a skipped frame before reading it (until the next
// Clear), so an offscreen frame reads back whole.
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
class CGLTexture;
class CGLTexturePool;

class CGLVertexDeclaration : public CVertexDeclaration
{
    ZK_DECLARE_TYPE(CGLVertexDeclaration, CVertexDeclaration)

    explicit CGLVertexDeclaration(const VertexElementList& _Elements) : CVertexDeclaration(_Elements) {}
};

// A GL buffer object with a system-memory staging copy: Lock returns the
// staging bytes; what was written goes to the GL buffer when a draw first
// reads it there (Upload: runs of quads are drawn from the staging copy, so
// a frame of quads uploads nothing).
template <class TBase> class CGLBuffer : public TBase
{
    ZK_DECLARE_TYPE(CGLBuffer, TBase)

    explicit CGLBuffer(uint32_t _uSize);
    ~CGLBuffer() override;
    void* Lock(uint32_t _uOffset, uint32_t _uSize, uint32_t _uFlags) override;
    void Unlock() override;
    // Uploads the bytes written since the last upload; a write from the
    // start first gives the buffer new storage, so the upload need not wait
    // for the draws of the last frame.
    void Upload();
    uint32_t GetName() const { return m_uName; }
    // The bytes last written through Lock (the buffer's contents).
    const uint8_t* GetBytes() const { return m_Staging.data(); }

private:
    std::vector<uint8_t> m_Staging;
    uint32_t m_uName = 0;
    uint32_t m_uLockOffset = 0;
    uint32_t m_uLockSize = 0;
    // The bytes written and not uploaded yet (none when begin == end).
    uint32_t m_uDirtyBegin = 0;
    uint32_t m_uDirtyEnd = 0;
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
    // The context's (always due before the device exists).
    bool IsFrameDue() const override;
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
    void FillViewport(uint32_t _uPackedColor) override;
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

    // See the file comment. Off by default.
    void SetSkipUnchangedFrames(bool _bSkip)
    {
        m_bSkipUnchanged = _bSkip;
        m_bKeptFrameValid = false;
    }
    bool IsSkippingUnchangedFrames() const { return m_bSkipUnchanged; }
    // Frames not drawn again since the renderer was made.
    uint64_t GetSkippedFrameCount() const { return m_uSkippedFrames; }
    // The next frame is drawn even when it equals the last one.
    void InvalidateFrame() { m_bKeptFrameValid = false; }

    // Device "loss" for tests: the next Present releases the dynamic buffers
    // and resets, as after a lost device.
    void SimulateDeviceLoss() { m_bDeviceLost = true; }
    // Number of resets performed (the first Present makes one).
    uint32_t GetResetCount() const { return m_uResetCount; }
    bool IsResetPending() const { return m_bResetPending; }
    IGLContext* GetContext() const { return m_pContext.get(); }
    // The arrays that small textures are drawn from (null without a device).
    const CGLTexturePool* GetTexturePool() const { return m_pTexturePool.get(); }

private:
    // One of the emulation's programs, with its uniforms as last set.
    struct SProgram
    {
        uint32_t m_uName = 0;
        int32_t m_iMVPLocation = -1;
        int32_t m_iPixelOffsetLocation = -1;
        int32_t m_iModeLocation = -1;
        int32_t m_iHasTextureLocation = -1;
        int32_t m_iAlphaModulateLocation = -1;
        int m_iMode = 0;
        int m_iHasTexture = 0;
        int m_iAlphaModulate = 0;
        bool m_bMatrixSet = false;
        Maths::CMatrix4x4 m_Matrix;
        float m_PixelOffset[2] = {0.0f, 0.0f};
        bool m_bPixelOffsetSet = false;
        // Its compilation failed: draws that need it are skipped.
        bool m_bFailed = false;
    };
    // The general and the plain program, each for a 2D texture and for a
    // layer of a texture array.
    enum ProgramKind : uint32_t
    {
        GeneralProgram = 0,
        PlainProgram = 1,
        GeneralLayeredProgram = 2,
        PlainLayeredProgram = 3,
        ProgramCount = 4,
        NoProgram = ~0u
    };

    void ComputeAndStoreDisplayMode();
    void Reset();
    void BindFramebuffer();
    // Points the vertex attributes at the buffer, with the declaration's
    // layout and the stream's stride (with a texture layer after each vertex
    // when _bLayers), unless they point there already.
    void UseAttributes(uint32_t _uBuffer, bool _bLayers);
    // Binds a stage (or none) into the program pipeline.
    void BindStage(bool _bVertex, CGLShaderWrap* _pShader);
    bool CompileProgram(SProgram& _Program, const char* _pFragmentSource, bool _bLayered);
    // The program made (on first use); false when it cannot be.
    bool EnsureProgram(uint32_t _uKind);
    void DeletePrograms();
    // Makes the program for the wanted state current with the wanted uniforms
    // (sending the queued draws first when anything changes); false when
    // there is no such program.
    bool ApplyProgramState();
    // Forgets what is bound, so that the next draw binds it again (after GL
    // calls made outside the replay).
    void ForgetBindings();
    void BindElementBuffer(uint32_t _uName);
    // Binds the texture last set as a 2D texture (none when null).
    void BindOwnTexture();
    // True when the draw is one quad: a strip of the four indices 0, 1, 2, 3.
    bool IsQuad(uint32_t _uPrimitiveType, uint32_t _uFirstIndex, uint32_t _uIndexCount) const;
    void DrawQuadRun();
    // True when the run of quads (its vertices) covers what is under it
    // whatever the blending: an R, G, B texture (alpha one), normal blending,
    // and the alpha left as the texture's or every vertex's alpha 255. Drawn
    // without blending, such quads give the same pixels at less cost to a
    // software rasteriser.
    bool IsOpaqueRun(const uint8_t* _pVertices, uint32_t _uVertexCount) const;
    // Switches blending on or off (sending nothing queued: called just before a draw).
    void SetBlending(bool _bOn);
    // The buffers the current draws read, uploaded.
    void UploadSources();
    // A frame's turn at a half of the buffer of quad runs: waits until the
    // device is done with its last use; the end puts a fence after the
    // frame's draws.
    void BeginExpandFrame();
    void EndExpandFrame();
    void DropExpandFences();
    // Sends the queued draws.
    void FlushDraws();
    // Draws the frame's batches.
    void ReplayBatches();
    // Describes the frame into m_FrameBytes; true when it equals the kept
    // description of the last frame drawn (which it replaces otherwise).
    bool IsFrameUnchanged();
    // The viewport in GL's window coordinates (origin at the bottom left).
    void ClearViewport(uint32_t _uPackedColor);

    std::unique_ptr<IGLContext> m_pContext;
    std::shared_ptr<CGLContextToken> m_pToken;
    bool m_bDeviceCreated = false;
    bool m_bInitialized = false;
    bool m_bResetPending = false;
    bool m_bDeviceLost = false;
    uint32_t m_uResetCount = 0;

    SProgram m_Programs[ProgramCount];
    uint32_t m_uCurrentProgram = NoProgram;
    // The program pipeline of the shader stages (made on the first binding).
    uint32_t m_uPipeline = 0;
    CGLShaderWrap* m_pVertexStage = nullptr;
    CGLShaderWrap* m_pPixelStage = nullptr;
    uint32_t m_uVertexArray = 0;
    uint32_t m_uFramebuffer = 0;
    uint32_t m_uColorBuffer = 0;
    uint32_t m_uFramebufferWidth = 0;
    uint32_t m_uFramebufferHeight = 0;
    bool m_bAlphaModulate = false;
    // The state the next draw wants (the programs' uniforms follow it).
    int m_iMode = 0;
    bool m_bHasTexture = false;
    // The texture last set, and the quads drawn since.
    CGLTexture* m_pTexture = nullptr;
    uint32_t m_uTextureQuads = ~0u;
    // The texture is a layer of an array (m_fLayer).
    bool m_bLayered = false;
    float m_fLayer = 0.0f;
    // The queued run of quads draws an R, G, B texture with normal blending;
    // the run's alpha operation.
    bool m_bQuadRunOpaqueTexture = false;
    bool m_bQuadRunAlphaModulate = false;
    Maths::CMatrix4x4 m_Matrix;
    float m_PixelOffset[2] = {0.0f, 0.0f};
    // Device state as last set, to skip repeated calls.
    bool m_bAdditiveBlend = false;
    bool m_bBlending = true;
    uint32_t m_uBoundTexture = ~0u;
    uint32_t m_uBoundArray = ~0u;
    std::unique_ptr<CGLTexturePool> m_pTexturePool;
    uint32_t m_uIndexBufferName = 0;
    uint32_t m_uBoundElementBuffer = ~0u;
    // The viewport holds nothing but a clear of this colour since the frame's Clear.
    bool m_bViewportClearOnly = false;
    uint32_t m_uViewportClearColor = 0;
    // Draws queued since the last state change: a run of quads, or one multi-draw.
    uint32_t m_uExpandBuffer = 0;
    uint32_t m_uExpandCapacity = 0;
    uint32_t m_uExpandUsed = 0;
    // The end of the half of the buffer this frame writes to (m_uExpandHalf),
    // and the fence after the last frame's draws from each half.
    uint32_t m_uExpandEnd = 0;
    uint32_t m_uExpandHalf = 0;
    void* m_ExpandFences[2] = {nullptr, nullptr};
    int32_t m_iQuadRunFirstVertex = 0;
    uint32_t m_uQuadRunLength = 0;
    // The texture layer of each quad of the run.
    std::vector<float> m_QuadRunLayers;
    uint32_t m_ePendingMode = 0;
    std::vector<int32_t> m_PendingCounts;
    std::vector<const void*> m_PendingOffsets;
    std::vector<int32_t> m_PendingBaseVertices;

    CGLVertexDeclaration* m_pDeclaration = nullptr;
    CGLVertexBuffer* m_pVertexBuffer = nullptr;
    CGLIndexBuffer* m_pIndexBuffer = nullptr;
    uint32_t m_uStride = 0;
    // The buffer the vertex attributes read (0: to be pointed again).
    uint32_t m_uAttributeBuffer = 0;

    // Skipping unchanged frames: the description of this frame and of the
    // last one drawn (valid while nothing since asks for a redraw), the
    // texture changes counted when it was drawn, and whether this frame's
    // replay was skipped.
    bool m_bSkipUnchanged = false;
    bool m_bKeptFrameValid = false;
    bool m_bReplayPending = false;
    uint64_t m_uSkippedFrames = 0;
    std::vector<uint8_t> m_FrameBytes;
    std::vector<uint8_t> m_KeptFrameBytes;
};
} // namespace Engine
