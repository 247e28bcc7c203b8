#pragma once

// Engine::CRenderer: the engine's drawing service, platform-neutral and
// abstract. Between BeginScene and EndScene nothing is drawn: DrawGeometry
// copies each geometry into the shared dynamic buffers and records one batch;
// EndScene replays the batches against the device, setting a state only when
// it differs from the previous batch's. The renderer also keeps the vertex
// declaration registry, the matrix stack and the cached
// model-view-projection matrix, the viewport, the reference size and the full-screen switch, and offers the
// immediate quad and line operations.
//
// A frame: SetDefaultRenderStates, Clear, BeginScene, the cameras' Apply,
// Render calls that end in DrawGeometry or the quad operations, EndScene,
// Present. Each batch keeps its own copy of the matrix, so a matrix change
// between two submissions affects the later one only.
//
// Back ends: CGLRenderer (OpenGL 3.3) and CRecordingRenderer (no device).

#include "engine/render/Geometry.h"
#include "engine/render/GeometryBufferManager.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/Viewport.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/2DVector.h"
#include "foundation/Color.h"
#include "foundation/Float3.h"
#include "foundation/Matrix4x4.h"
#include "foundation/Rect.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class CFont;
class CGeometryBufferManager;
class CIndexBuffer;
class CLibShaderWrap;
class CMaterial;
class CShaderManager;
class CShaderParameter;
class CShaderProgram;
class CTexture;
class CTextureData;
class CVertexBuffer;

// One DrawGeometry call, replayed at EndScene. A default batch (-1 indices, no
// material) is the "nothing set yet" state of the replay. The batch names its
// material by address (the frame holds one handle to each material its
// batches use, until the next Clear) and its model-view-projection matrix by
// its number in the frame's list of matrices.
class CRenderBatch
{
public:
    int32_t m_iDeclaration = -1;
    int32_t m_iVertexBuffer = -1;
    int32_t m_iFirstVertex = -1;
    uint32_t m_uVertexCount = 0;
    int32_t m_iIndexBuffer = -1;
    int32_t m_iFirstIndex = -1;
    uint32_t m_uIndexCount = 0;
    uint32_t m_uMaterialFlags = 0;
    CMaterial* m_pMaterial = nullptr;
    uint32_t m_uPrimitiveType = 0;
    uint32_t m_uMatrix = 0;
};

class CRenderer : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CRenderer, Base::IUncopyable)

    CRenderer();
    ~CRenderer() override;

    // 3: reference size and viewport, shader manager, device, buffer manager.
    virtual bool Init(uint32_t _uWidth, uint32_t _uHeight);
    // 4: batches, declarations, buffer manager, device, shader manager.
    virtual void Shutdown();
    // 5: stores the value and calls ApplyDisplayMode when it differs.
    virtual void SetFullscreen(bool _bFullscreen);
    virtual void SetDefaultRenderStates() = 0;
    // Back ends start Clear with ResetBatches.
    virtual void Clear(const CViewport& _Viewport) = 0;
    virtual void BeginScene(const CViewport& _Viewport);
    // Back ends start EndScene with FlushBatches.
    virtual void EndScene() = 0;
    virtual void Present() = 0;
    // False while a frame presented now would come sooner than the display
    // takes frames (its pacing would wait): the application then skips
    // drawing the frames of a busy loop. True by default.
    virtual bool IsFrameDue() const { return true; }
    virtual CTexture* CreateTexture() = 0;
    virtual void DestroyTexture(CTexture* _pTexture) = 0;
    virtual CTextureData* CreateTextureData() = 0;
    virtual void DestroyTextureData(CTextureData* _pTextureData) = 0;
    virtual CFont* CreateFont() = 0;
    virtual void DestroyFont(CFont* _pFont) = 0;
    // The model matrix stack, view and projection. Every change but a push
    // refreshes the cached model-view-projection matrix.
    virtual void SetModelMatrix(const Maths::CMatrix4x4& _Matrix);
    virtual Maths::CMatrix4x4 GetModelMatrix() const { return m_Matrices.GetModel(); }
    virtual void SetViewMatrix(const Maths::CMatrix4x4& _Matrix);
    virtual const Maths::CMatrix4x4& GetModelViewProjectionMatrix() const { return m_ModelViewProjection; }
    virtual void SetProjectionMatrix(const Maths::CMatrix4x4& _Matrix);
    virtual void PushModelMatrix() { m_Matrices.PushCopy(); }
    virtual void PopModelMatrix();
    // 24: records one batch (see the file comment).
    virtual void DrawGeometry(const CGeometry& _Geometry, const CTypedResourceHandle<CMaterial>& _Material);
    virtual CLibShaderWrap* CreateVertexShader(const Base::CString& _strCode) = 0;
    virtual CLibShaderWrap* CreatePixelShader(const Base::CString& _strCode) = 0;
    virtual void DestroyVertexShader(CLibShaderWrap* _pShader) = 0;
    virtual void DestroyPixelShader(CLibShaderWrap* _pShader) = 0;
    virtual void SetVertexShader(CLibShaderWrap* _pShader) = 0;
    virtual void SetPixelShader(CLibShaderWrap* _pShader) = 0;
    virtual void SetVertexShaderConstant(CShaderParameter* _pParameter, const float* _pData) = 0;
    virtual CShaderManager* CreateShaderManager() = 0;
    virtual bool CreateDevice() = 0;
    virtual void ReleaseDevice() = 0;
    virtual CVertexDeclaration* CreateVertexDeclaration(const VertexElementList& _Elements) = 0;
    virtual void DestroyVertexDeclaration(CVertexDeclaration* _pDeclaration) = 0;
    virtual void DrawIndexedPrimitive(uint32_t _uPrimitiveType, int32_t _iFirstVertex, uint32_t _uLowestIndex,
                                      uint32_t _uVertexCount, uint32_t _uFirstIndex,
                                      uint32_t _uIndexCount) = 0;
    virtual void SetModelProjMatrix(const Maths::CMatrix4x4& _Matrix) = 0;
    // 39: nothing in the front end; back ends re-apply the full-screen flag.
    virtual void ApplyDisplayMode() {}
    // 40: a null material draws untextured (white) with plain blending.
    virtual void SetMaterial(CMaterial* _pMaterial, const uint32_t* _pFlags) = 0;
    // 41: a null texture unbinds.
    virtual void SetTexture(CTexture* _pTexture, uint32_t _uStage) = 0;
    virtual void SetStreamSource(CVertexBuffer* _pBuffer, uint32_t _uOffset, uint32_t _uStride) = 0;
    virtual void SetVertexDeclaration(CVertexDeclaration* _pDeclaration) = 0;
    virtual void SetIndices(CIndexBuffer* _pBuffer) = 0;
    virtual CVertexBuffer* CreateVertexBuffer(uint32_t _uSize) = 0;
    virtual void DestroyVertexBuffer(CVertexBuffer* _pBuffer) = 0;
    virtual CIndexBuffer* CreateIndexBuffer(uint32_t _uSize) = 0;
    virtual void DestroyIndexBuffer(CIndexBuffer* _pBuffer) = 0;

    bool IsFullscreen() const { return m_bFullscreen; }
    void SetClearColor(const Maths::CColor& _Color) { m_ClearColor = _Color; }
    const Maths::CColor& GetClearColor() const { return m_ClearColor; }
    CShaderManager* GetShaderManager() const { return m_pShaderManager; }
    // Stored only when not null and vertex shaders are in use.
    void SetShaderProgram(CShaderProgram* _pProgram);
    CShaderProgram* GetShaderProgram() const { return m_pShaderProgram; }
    bool UsesVertexShaders() const { return m_bVertexShaders; }
    bool UsesPixelShaders() const { return m_bPixelShaders; }

    // The index of the registered declaration equal to the list, registering it when new.
    uint32_t GetVertexDeclarationIndex(const VertexElementList& _Elements);
    uint32_t GetVertexDeclarationCount() const { return uint32_t(m_Declarations.size()); }
    CVertexDeclaration* GetVertexDeclaration(uint32_t _uIndex) const;

    // Start of a frame: buffers emptied, batches dropped, cached matrix identity.
    void ResetBatches();
    // Uploads the buffers and replays the batches.
    void FlushBatches();
    const std::vector<CRenderBatch>& GetBatches() const { return m_Batches; }
    CGeometryBufferManager* GetGeometryBufferManager() const { return m_pBufferManager; }

    // Immediate drawing. The quad operations write their four vertices and
    // indices straight into the frame's buffers and record their batch as
    // DrawGeometry would (they do not go through it); DrawLine rewrites a
    // geometry of this renderer and calls DrawGeometry.
    void DrawQuad(const Maths::CRect& _Rect, const CTypedResourceHandle<CMaterial>& _Material,
                  const Maths::CColor& _Color);
    void DrawQuadPart(const Maths::CRect& _Full, const Maths::CRect& _Part,
                      const CTypedResourceHandle<CMaterial>& _Material, const Maths::CColor& _Color);
    // Corners: top-left, top-right, bottom-left, bottom-right.
    void DrawQuadrilateral(const Maths::CFloat2& _TopLeft, const Maths::CFloat2& _TopRight,
                           const Maths::CFloat2& _BottomLeft, const Maths::CFloat2& _BottomRight,
                           const CTypedResourceHandle<CMaterial>& _Material, const Maths::CColor& _Color);
    void DrawLine(const Maths::CFloat3& _From, const Maths::CFloat3& _To, const Maths::CColor& _Color);

    // Covers the whole viewport with one colour (opaque, as its alpha is
    // ignored): the batches recorded so far in the frame would be hidden, so
    // they are dropped, and the back end fills the viewport with the colour as
    // a clear instead of shading a quad over it (FillViewport). What is drawn
    // later in the frame goes over it.
    void CoverViewport(const Maths::CColor& _Color);
    // Whether CoverViewport was called since the frame's Clear, and the packed
    // colour it was given.
    bool IsViewportCovered() const { return m_bViewportCovered; }
    uint32_t GetViewportCoverColor() const { return m_uViewportCoverColor; }

    // The 32-bit vertex colour ((A x 256 + R) x 256 + G) x 256 + B, each channel
    // x 255 truncated and clamped to 0..255.
    static uint32_t PackColor(const Maths::CColor& _Color);

    const CViewport& GetViewport() const { return m_Viewport; }
    uint32_t GetReferenceWidth() const { return m_uReferenceWidth; }
    uint32_t GetReferenceHeight() const { return m_uReferenceHeight; }
    uint32_t GetBackBufferWidth() const { return m_uBackBufferWidth; }
    uint32_t GetBackBufferHeight() const { return m_uBackBufferHeight; }

    // The renderer that last succeeded in Init and is not shut down: the one
    // geometries and cameras use when they are given none.
    static CRenderer* GetActive();

protected:
    void SetCachedModelViewProjection(const Maths::CMatrix4x4& _Matrix) { SetModelViewProjection(_Matrix); }
    const Maths::CMatrix4x4& GetCachedModelViewProjection() const { return m_ModelViewProjection; }
    // Back ends start the stack with an identity model matrix at Init and
    // drop it at Shutdown.
    void PushIdentityModelMatrix();
    void DropModelMatrix() { m_Matrices.Pop(); }
    // The frame's matrices, which batches name by number.
    const std::vector<Maths::CMatrix4x4>& GetFrameMatrices() const { return m_FrameMatrices; }
    void SetViewport(const CViewport& _Viewport) { m_Viewport = _Viewport; }
    void SetBackBufferSize(uint32_t _uWidth, uint32_t _uHeight)
    {
        m_uBackBufferWidth = _uWidth;
        m_uBackBufferHeight = _uHeight;
    }
    void SetShaderSwitches(bool _bVertexShaders, bool _bPixelShaders)
    {
        m_bVertexShaders = _bVertexShaders;
        m_bPixelShaders = _bPixelShaders;
    }
    // The back end's part of CoverViewport: fill the viewport with the packed
    // colour now (every batch of the frame so far has been dropped). Nothing
    // by default.
    virtual void FillViewport(uint32_t /*_uPackedColor*/) {}

private:
    // The half-texel offset (0.5 / size) of the material's texture; zero when
    // there is no texture with a size.
    static Maths::CFloat2 GetHalfTexel(const CMaterial* _pMaterial);
    static void GetUVRect(const CMaterial* _pMaterial, Maths::CFloat2& _Min, Maths::CFloat2& _Max);
    // Writes one quad (positions of _Positions, z 0; texture coordinates
    // _UVs[0..3] for the corners top-left, top-right, bottom-left,
    // bottom-right) into the frame's buffers and records its batch.
    void DrawQuadGeometry(const Maths::CRect& _Positions, const Maths::CFloat2 (&_UVs)[4],
                          const CTypedResourceHandle<CMaterial>& _Material, const Maths::CColor& _Color);
    // Records the batch of a geometry whose vertices and indices were placed.
    void AddBatch(int32_t _iDeclaration, uint32_t _uPrimitiveType, uint32_t _uVertexCount,
                  uint32_t _uIndexCount, const CGeometryBufferManager::SAppendResult& _Vertices,
                  const CGeometryBufferManager::SAppendResult& _Indices,
                  const CTypedResourceHandle<CMaterial>& _Material);
    // The material of a batch; the frame keeps a handle to it until the next Clear.
    CMaterial* HoldMaterial(const CTypedResourceHandle<CMaterial>& _Material);
    void SetModelViewProjection(const Maths::CMatrix4x4& _Matrix)
    {
        m_ModelViewProjection = _Matrix;
        m_bMatrixRecorded = false;
    }
    void ClearFrame();

    CShaderManager* m_pShaderManager = nullptr;
    Maths::CColor m_ClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    CShaderProgram* m_pShaderProgram = nullptr;
    Maths::CMatrix4x4 m_ModelViewProjection;
    CMatrixStack m_Matrices;
    CGeometryBufferManager* m_pBufferManager = nullptr;
    CViewport m_Viewport;
    uint32_t m_uReferenceWidth = 0;
    uint32_t m_uReferenceHeight = 0;
    uint32_t m_uBackBufferWidth = 0;
    uint32_t m_uBackBufferHeight = 0;
    bool m_bFullscreen = true;
    bool m_bVertexShaders = false;
    bool m_bPixelShaders = false;
    std::vector<CRenderBatch> m_Batches;
    std::vector<VertexElementList> m_DeclarationDescriptions;
    std::vector<CVertexDeclaration*> m_Declarations;
    // The geometries of the immediate operations, made on first use. They are
    // per renderer (not process-wide) because they carry this renderer's
    // declaration index.
    std::unique_ptr<CGeometry> m_pQuadGeometry;
    std::unique_ptr<CGeometry> m_pQuadrilateralGeometry;
    std::unique_ptr<CGeometry> m_pLineGeometry;

    // The frame's matrices (the batches refer to them by number); the cached
    // matrix is the last one once a batch took it.
    std::vector<Maths::CMatrix4x4> m_FrameMatrices;
    bool m_bMatrixRecorded = false;
    // One handle to each material the frame's batches use; a small table of
    // the addresses already held saves a handle per batch.
    static constexpr size_t HeldMaterialSlots = 64;
    std::vector<CTypedResourceHandle<CMaterial>> m_FrameMaterials;
    CMaterial* m_HeldMaterials[HeldMaterialSlots] = {};
    bool m_bViewportCovered = false;
    uint32_t m_uViewportCoverColor = 0;
};
} // namespace Engine
