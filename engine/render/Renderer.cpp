/*
 * Collects the draws of a frame as batches and replays them to the device. The draw methods put
 * vertices and indices into the buffers of the geometry buffer manager and add a batch naming
 * those buffers, the material and the matrix. FlushBatches uploads the buffers, then walks the
 * list and sets most states only where they differ from the batch before. Materials and matrices
 * stay in frame lists, which the batches refer to, until ClearFrame empties them all together.
 * Init has to succeed first: without a buffer manager no batch is recorded.
 */
#include "engine/render/Renderer.h"

#include "engine/render/GeometryBuffer.h"
#include "engine/render/GeometryBufferManager.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Engine
{
namespace
{
// The renderer whose Init succeeded last. Shutdown and the destructor clear it only when it is
// their own renderer, so that ending one does not unset another.
CRenderer* s_pActiveRenderer = nullptr;

uint32_t PackChannel(float _fValue)
{
    // The result is truncated, not rounded: 0.5 gives 127.5 and so 127, while 1.0 gives 255.
    const float fScaled = _fValue * 255.0f;
    // Written as a negation because a comparison with NaN is false. The two tests leave only
    // values between 0 and 255, for which the conversion to an integer is defined.
    if (!(fScaled > 0.0f))
        return 0; // negative or NaN
    if (fScaled >= 255.0f)
        return 255;
    return uint32_t(fScaled); // truncated toward zero
}
} // namespace

CRenderer::CRenderer()
{
    m_ModelViewProjection.SetIdentity();
}

CRenderer::~CRenderer()
{
    if (s_pActiveRenderer == this)
        s_pActiveRenderer = nullptr;
}

CRenderer* CRenderer::GetActive()
{
    return s_pActiveRenderer;
}

bool CRenderer::Init(uint32_t _uWidth, uint32_t _uHeight)
{
    m_uReferenceWidth = _uWidth;
    m_uReferenceHeight = _uHeight;
    m_Viewport = CViewport(0, 0, int32_t(_uWidth), int32_t(_uHeight));
    m_pShaderManager = CreateShaderManager();
    // A refused device ends Init before the buffer manager exists and before this renderer becomes
    // active, so GetActive keeps its earlier answer.
    if (!CreateDevice())
        return false;
    m_pBufferManager = new CGeometryBufferManager(*this);
    s_pActiveRenderer = this;
    return true;
}

void CRenderer::Shutdown()
{
    // Whatever depends on the device goes before ReleaseDevice: the frame lists, the kept
    // geometries, the declarations, then the buffer manager. Both managers are set to null, so
    // that later draws return early and a repeated delete does nothing.
    ClearFrame();
    m_pQuadGeometry.reset();
    m_pQuadrilateralGeometry.reset();
    m_pLineGeometry.reset();
    for (CVertexDeclaration* pDeclaration : m_Declarations)
        DestroyVertexDeclaration(pDeclaration);
    m_Declarations.clear();
    m_DeclarationDescriptions.clear();
    delete m_pBufferManager;
    m_pBufferManager = nullptr;
    ReleaseDevice();
    delete m_pShaderManager;
    m_pShaderManager = nullptr;
    if (s_pActiveRenderer == this)
        s_pActiveRenderer = nullptr;
}

void CRenderer::SetModelMatrix(const Maths::CMatrix4x4& _Matrix)
{
    m_Matrices.SetModel(_Matrix);
    // AddBatch reads m_ModelViewProjection and not the matrix stack, so each change to the stack
    // has to be followed by this call, or the next batches would still use the earlier product.
    SetModelViewProjection(m_Matrices.GetProduct());
}

void CRenderer::SetViewMatrix(const Maths::CMatrix4x4& _Matrix)
{
    m_Matrices.SetView(_Matrix);
    SetModelViewProjection(m_Matrices.GetProduct());
}

void CRenderer::SetProjectionMatrix(const Maths::CMatrix4x4& _Matrix)
{
    m_Matrices.SetProjection(_Matrix);
    SetModelViewProjection(m_Matrices.GetProduct());
}

void CRenderer::PopModelMatrix()
{
    m_Matrices.Pop();
    SetModelViewProjection(m_Matrices.GetProduct());
}

void CRenderer::PushIdentityModelMatrix()
{
    m_Matrices.Push(Maths::CMatrix4x4::GetIdentity());
    SetModelViewProjection(m_Matrices.GetProduct());
}

void CRenderer::SetFullscreen(bool _bFullscreen)
{
    // Done before the early return, so that asking for fullscreen clears this flag even when the
    // mode is already set.
    if (_bFullscreen)
        m_bWindowedForRun = false;
    if (_bFullscreen == m_bFullscreen)
        return;
    m_bFullscreen = _bFullscreen;
    ApplyDisplayMode();
}

void CRenderer::BeginScene(const CViewport& /*_Viewport*/)
{
    if (m_pBufferManager)
        m_pBufferManager->BeginFrame();
}

void CRenderer::SetShaderProgram(CShaderProgram* _pProgram)
{
    // A null program, or one given while vertex shaders are off, leaves the current program in
    // place instead of clearing it.
    if (_pProgram && m_bVertexShaders)
        m_pShaderProgram = _pProgram;
}

uint32_t CRenderer::GetVertexDeclarationIndex(const VertexElementList& _Elements)
{
    // Geometries and batches keep the index returned here, so entries are only appended until
    // Shutdown; reordering them would make a kept index mean another declaration.
    for (size_t i = 0; i < m_DeclarationDescriptions.size(); ++i)
        if (m_DeclarationDescriptions[i] == _Elements)
            return uint32_t(i);
    // The two lists are parallel and must grow together. A null declaration is stored as well, so
    // a failed creation is not tried again for the same elements; FlushBatches gives it stride 0.
    m_Declarations.push_back(CreateVertexDeclaration(_Elements));
    m_DeclarationDescriptions.push_back(_Elements);
    return uint32_t(m_Declarations.size() - 1);
}

CVertexDeclaration* CRenderer::GetVertexDeclaration(uint32_t _uIndex) const
{
    return _uIndex < m_Declarations.size() ? m_Declarations[_uIndex] : nullptr;
}

void CRenderer::ResetBatches()
{
    // The batches name positions in these buffers, so the buffers and the batch list are reset
    // together.
    if (m_pBufferManager)
    {
        m_pBufferManager->ResetIndexBuffers();
        m_pBufferManager->ResetVertexBuffers();
    }
    ClearFrame();
    SetModelViewProjection(Maths::CMatrix4x4::GetIdentity());
}

void CRenderer::ClearFrame()
{
    m_Batches.clear();
    m_FrameMatrices.clear();
    // Has to fall together with the matrix list: if it stayed set, the next AddBatch would record
    // nothing and compute its matrix index as 0 - 1, which is 4294967295.
    m_bMatrixRecorded = false;
    m_FrameMaterials.clear();
    // A slot still naming a material would make HoldMaterial skip the handle, although the list of
    // handles is now empty.
    std::fill(std::begin(m_HeldMaterials), std::end(m_HeldMaterials), nullptr);
    m_bViewportCovered = false;
}

CMaterial* CRenderer::HoldMaterial(const CTypedResourceHandle<CMaterial>& _Material)
{
    // Batches carry a plain pointer, so a handle to the material is kept in m_FrameMaterials for
    // as long as the batches last.
    CMaterial* pMaterial = _Material.Get();
    if (!pMaterial)
        return nullptr;
    // A small cache indexed by address replaces a search of the list; the shift drops the low
    // bits, which alignment leaves mostly equal, so 0x1230 becomes 0x123 before the modulo. A
    // match means the handle is already held. Two materials falling on one slot displace each
    // other, which costs a duplicate handle but never loses one.
    CMaterial*& pSlot = m_HeldMaterials[(reinterpret_cast<uintptr_t>(pMaterial) >> 4) % HeldMaterialSlots];
    if (pSlot != pMaterial)
    {
        pSlot = pMaterial;
        m_FrameMaterials.push_back(_Material);
    }
    return pMaterial;
}

void CRenderer::AddBatch(int32_t _iDeclaration, uint32_t _uPrimitiveType, uint32_t _uVertexCount,
                         uint32_t _uIndexCount, const CGeometryBufferManager::SAppendResult& _Vertices,
                         const CGeometryBufferManager::SAppendResult& _Indices,
                         const CTypedResourceHandle<CMaterial>& _Material)
{
    // The matrix is stored with the first batch that needs it, not when it is set. While the flag
    // stays set, later batches share the last entry: three draws under one matrix store it once.
    if (!m_bMatrixRecorded)
    {
        m_FrameMatrices.push_back(m_ModelViewProjection);
        m_bMatrixRecorded = true;
    }
    CRenderBatch& Batch = m_Batches.emplace_back();
    Batch.m_iDeclaration = _iDeclaration;
    Batch.m_iVertexBuffer = _Vertices.m_iBuffer;
    Batch.m_iFirstVertex = int32_t(_Vertices.m_uFirst);
    Batch.m_uVertexCount = _uVertexCount;
    Batch.m_iIndexBuffer = _Indices.m_iBuffer;
    Batch.m_iFirstIndex = int32_t(_Indices.m_uFirst);
    Batch.m_uIndexCount = _uIndexCount;
    Batch.m_pMaterial = HoldMaterial(_Material);
    // The flags are copied now, so changing them on the material later in the frame does not alter
    // the batches already added.
    Batch.m_uMaterialFlags = Batch.m_pMaterial ? Batch.m_pMaterial->GetFlags() : 0;
    Batch.m_uPrimitiveType = _uPrimitiveType;
    Batch.m_uMatrix = uint32_t(m_FrameMatrices.size() - 1);
}

void CRenderer::DrawGeometry(const CGeometry& _Geometry, const CTypedResourceHandle<CMaterial>& _Material)
{
    if (!m_pBufferManager)
        return;
    // A geometry made before this renderer (or for another one) is matched by its elements.
    int32_t iDeclaration = _Geometry.GetDeclarationIndex();
    // The sign is tested before the cast, which would turn -1 into a huge index. Comparing the
    // elements as well catches an index that is in range but was given out by another renderer.
    if (iDeclaration < 0 || size_t(iDeclaration) >= m_DeclarationDescriptions.size() ||
        m_DeclarationDescriptions[size_t(iDeclaration)] != _Geometry.GetElements())
        iDeclaration = int32_t(GetVertexDeclarationIndex(_Geometry.GetElements()));
    const uint32_t uVertexCount = _Geometry.GetVertexCount();
    const uint32_t uIndexCount = _Geometry.GetIndexCount();
    const CGeometryBufferManager::SAppendResult Vertices = m_pBufferManager->AppendVertices(
        _Geometry.GetVertexData().GetData(), uVertexCount, _Geometry.GetStride());
    if (Vertices.m_iBuffer == -1)
        return;
    const CGeometryBufferManager::SAppendResult Indices =
        m_pBufferManager->AppendIndices(_Geometry.GetIndexData().GetData(), uIndexCount, 4);
    // The vertices appended above then stay unused in their buffer, since no batch refers to them.
    if (Indices.m_iBuffer == -1)
        return;
    AddBatch(iDeclaration, _Geometry.GetPrimitiveType(), uVertexCount, uIndexCount, Vertices, Indices,
             _Material);
}

void CRenderer::FlushBatches()
{
    if (!m_pBufferManager)
        return;
    // The gathered vertices and indices have to be uploaded before the first draw below reads
    // them.
    m_pBufferManager->Upload();
    // The state set so far is the previous batch's (the batches stay in the
    // list until the next frame's Clear); a default batch before the first.
    const CRenderBatch Default;
    const CRenderBatch* pPrevious = &Default;
    CVertexDeclaration* pDeclaration = nullptr;
    uint32_t uStride = 0;
    uint32_t uPreviousStride = 0;
    for (CRenderBatch& Batch : m_Batches)
    {
        if (Batch.m_iDeclaration != pPrevious->m_iDeclaration)
        {
            pDeclaration = m_Declarations[size_t(Batch.m_iDeclaration)];
            uStride = pDeclaration ? pDeclaration->GetStride() : 0;
            SetVertexDeclaration(pDeclaration);
        }
        // The stride is part of the stream source, so the same buffer is set again when only the
        // stride changes: going from 24 to 16 bytes sets it anew, while another declaration of 24
        // bytes leaves it alone.
        if (Batch.m_iVertexBuffer != pPrevious->m_iVertexBuffer || uStride != uPreviousStride)
            SetStreamSource(static_cast<CVertexBuffer*>(
                                m_pBufferManager->GetVertexBuffer(uint32_t(Batch.m_iVertexBuffer))),
                            0, uStride);
        if (Batch.m_iIndexBuffer != pPrevious->m_iIndexBuffer)
            SetIndices(
                static_cast<CIndexBuffer*>(m_pBufferManager->GetIndexBuffer(uint32_t(Batch.m_iIndexBuffer))));
        // The flags are compared too, because one material can appear in neighbouring batches with
        // different flags.
        if (Batch.m_pMaterial != pPrevious->m_pMaterial ||
            Batch.m_uMaterialFlags != pPrevious->m_uMaterialFlags)
            SetMaterial(Batch.m_pMaterial, &Batch.m_uMaterialFlags);
        SetModelProjMatrix(m_FrameMatrices[Batch.m_uMatrix]);
        // The indices of a batch count from its own first vertex, so the lowest is 0 and the
        // position in the buffer is passed apart: a quad stored at vertex 100 keeps the indices 0
        // to 3.
        DrawIndexedPrimitive(Batch.m_uPrimitiveType, Batch.m_iFirstVertex, 0, Batch.m_uVertexCount,
                             uint32_t(Batch.m_iFirstIndex), Batch.m_uIndexCount);
        pPrevious = &Batch;
        uPreviousStride = uStride;
    }
}

void CRenderer::CoverViewport(const Maths::CColor& _Color)
{
    if (m_pBufferManager)
    {
        // The cover hides what was drawn before it, so those batches and their buffer contents are
        // dropped instead of being replayed.
        m_pBufferManager->ResetIndexBuffers();
        m_pBufferManager->ResetVertexBuffers();
    }
    // The cached matrix stays: what follows in the frame is drawn with it.
    const Maths::CMatrix4x4 Matrix = m_ModelViewProjection;
    ClearFrame();
    SetModelViewProjection(Matrix);
    // Must follow ClearFrame, which resets this flag.
    m_bViewportCovered = true;
    // The alpha of the colour is ignored and forced to 255, so the cover is opaque: red with alpha
    // 0 becomes 0xFFFF0000.
    m_uViewportCoverColor = PackColor(_Color) | 0xFF000000u;
    FillViewport(m_uViewportCoverColor);
}

uint32_t CRenderer::PackColor(const Maths::CColor& _Color)
{
    // Alpha takes the top byte, then red, green and blue: r 1, g 0.5, b 0, a 1 gives 0xFFFF7F00.
    return (PackChannel(_Color.a) << 24) | (PackChannel(_Color.r) << 16) | (PackChannel(_Color.g) << 8) |
           PackChannel(_Color.b);
}

Maths::CFloat2 CRenderer::GetHalfTexel(const CMaterial* _pMaterial)
{
    const CTexture* pTexture = _pMaterial ? _pMaterial->GetTexture().Get() : nullptr;
    // The sizes are divisors below, so a texture without a size counts as none and gives no shift.
    // A 256 x 128 texture gives 1/512 and 1/256.
    if (!pTexture || pTexture->GetWidth() == 0 || pTexture->GetHeight() == 0)
        return Maths::CFloat2(0.0f, 0.0f);
    return Maths::CFloat2(0.5f / float(pTexture->GetWidth()), 0.5f / float(pTexture->GetHeight()));
}

void CRenderer::GetUVRect(const CMaterial* _pMaterial, Maths::CFloat2& _Min, Maths::CFloat2& _Max)
{
    if (!_pMaterial)
    {
        _Min = Maths::CFloat2(0.0f, 0.0f);
        _Max = Maths::CFloat2(0.0f, 0.0f);
        return;
    }
    _Min = _pMaterial->GetUVTopLeft();
    _Max = _pMaterial->GetUVBottomRight();
}

namespace
{
// One vertex of the quad operations: position, packed colour, texture
// coordinates (24 bytes, the layout of their geometries).
struct SQuadVertex
{
    float m_fX, m_fY, m_fZ;
    uint32_t m_uColor;
    float m_fU, m_fV;
};
// Quads are written through this struct but drawn with the stride of the declaration made for
// m_pQuadGeometry, so the two layouts have to agree. Five floats and one 32-bit colour make 6 x 4
// = 24 bytes, without padding.
static_assert(sizeof(SQuadVertex) == 24);
} // namespace

void CRenderer::DrawQuadGeometry(const Maths::CRect& _Positions, const Maths::CFloat2 (&_UVs)[4],
                                 const CTypedResourceHandle<CMaterial>& _Material,
                                 const Maths::CColor& _Color)
{
    // Made at the first quad and kept for its declaration index; the vertices of each quad go
    // straight into the reserved buffer space, not through this geometry.
    if (!m_pQuadGeometry)
    {
        m_pQuadGeometry = std::make_unique<CGeometry>(
            CGeometryFormat(4, 4, true, true, false, PrimitiveType::TriangleStrip), this);
        for (uint32_t i = 0; i < 4; ++i)
            m_pQuadGeometry->SetIndex(i, i);
    }
    if (!m_pBufferManager)
        return;
    CGeometryBufferManager::SAppendResult Vertices;
    uint8_t* pVertices = m_pBufferManager->ReserveVertices(4, sizeof(SQuadVertex), Vertices);
    if (!pVertices)
        return;
    CGeometryBufferManager::SAppendResult Indices;
    // As for the vertices, the count comes first and then the bytes per element; the indices are
    // 32-bit.
    uint8_t* pIndices = m_pBufferManager->ReserveIndices(4, 4, Indices);
    if (!pIndices)
        return;
    // Field by field into the buffer (a whole vertex built aside and copied
    // would be read back before its parts are stored).
    const uint32_t uColor = PackColor(_Color);
    // The corners run min/min, max/min, min/max, max/max. As a strip they form the triangles 0, 1,
    // 2 and 1, 2, 3, and _UVs must come in the same order.
    const float Xs[4] = {_Positions.m_Min.x, _Positions.m_Max.x, _Positions.m_Min.x, _Positions.m_Max.x};
    const float Ys[4] = {_Positions.m_Min.y, _Positions.m_Min.y, _Positions.m_Max.y, _Positions.m_Max.y};
    SQuadVertex* pQuad = reinterpret_cast<SQuadVertex*>(pVertices);
    for (uint32_t i = 0; i < 4; ++i)
    {
        pQuad[i].m_fX = Xs[i];
        pQuad[i].m_fY = Ys[i];
        pQuad[i].m_fZ = 0.0f;
        pQuad[i].m_uColor = uColor;
        pQuad[i].m_fU = _UVs[i].x;
        pQuad[i].m_fV = _UVs[i].y;
    }
    uint32_t* pQuadIndices = reinterpret_cast<uint32_t*>(pIndices);
    for (uint32_t i = 0; i < 4; ++i)
        pQuadIndices[i] = i;
    AddBatch(m_pQuadGeometry->GetDeclarationIndex(), PrimitiveType::TriangleStrip, 4, 4, Vertices, Indices,
             _Material);
}

void CRenderer::DrawQuad(const Maths::CRect& _Rect, const CTypedResourceHandle<CMaterial>& _Material,
                         const Maths::CColor& _Color)
{
    Maths::CFloat2 UVMin;
    Maths::CFloat2 UVMax;
    GetUVRect(_Material.Get(), UVMin, UVMax);
    const Maths::CFloat2 Half = GetHalfTexel(_Material.Get());
    // The half texel is added at both edges, so the texture rectangle is moved and not shrunk: 0
    // to 1 on 256 texels becomes 0.001953125 to 1.001953125.
    const Maths::CFloat2 UVs[4] = {Maths::CFloat2(UVMin.x + Half.x, UVMin.y + Half.y),
                                   Maths::CFloat2(UVMax.x + Half.x, UVMin.y + Half.y),
                                   Maths::CFloat2(UVMin.x + Half.x, UVMax.y + Half.y),
                                   Maths::CFloat2(UVMax.x + Half.x, UVMax.y + Half.y)};
    DrawQuadGeometry(_Rect, UVs, _Material, _Color);
}

void CRenderer::DrawQuadPart(const Maths::CRect& _Full, const Maths::CRect& _Part,
                             const CTypedResourceHandle<CMaterial>& _Material, const Maths::CColor& _Color)
{
    const float fWidth = _Full.m_Max.x - _Full.m_Min.x;
    const float fHeight = _Full.m_Max.y - _Full.m_Min.y;
    // The extents are divisors below, and an empty full rectangle gives no scale between positions
    // and texture coordinates.
    if (fWidth == 0.0f || fHeight == 0.0f)
        return;
    Maths::CFloat2 UVMin;
    Maths::CFloat2 UVMax;
    GetUVRect(_Material.Get(), UVMin, UVMax);
    const float fDu = UVMax.x - UVMin.x;
    const float fDv = UVMax.y - UVMin.y;
    // A is the share of the texture cut off at the min side and B the share at the max side. With
    // a full width of 0 to 100, a part from 25 to 50 and U from 0 to 1, A.x is 0.25 and B.x is
    // 0.5, so U runs from 0.25 to 0.5 before the half texel. Nothing is clamped: a part reaching
    // outside the full rectangle reads beyond the material's texture rectangle.
    const Maths::CFloat2 A((_Part.m_Min.x - _Full.m_Min.x) / fWidth * fDu,
                           (_Part.m_Min.y - _Full.m_Min.y) / fHeight * fDv);
    const Maths::CFloat2 B(fDu * (_Full.m_Max.x - _Part.m_Max.x) / fWidth,
                           fDv * (_Full.m_Max.y - _Part.m_Max.y) / fHeight);
    const Maths::CFloat2 Half = GetHalfTexel(_Material.Get());
    const Maths::CFloat2 UVs[4] = {Maths::CFloat2(UVMin.x + A.x + Half.x, UVMin.y + A.y + Half.y),
                                   Maths::CFloat2(UVMax.x - B.x + Half.x, UVMin.y + A.y + Half.y),
                                   Maths::CFloat2(UVMin.x + A.x + Half.x, UVMax.y - B.y + Half.y),
                                   Maths::CFloat2(UVMax.x - B.x + Half.x, UVMax.y - B.y + Half.y)};
    DrawQuadGeometry(_Part, UVs, _Material, _Color);
}

void CRenderer::DrawQuadrilateral(const Maths::CFloat2& _TopLeft, const Maths::CFloat2& _TopRight,
                                  const Maths::CFloat2& _BottomLeft, const Maths::CFloat2& _BottomRight,
                                  const CTypedResourceHandle<CMaterial>& _Material,
                                  const Maths::CColor& _Color)
{
    if (!m_pQuadrilateralGeometry)
    {
        m_pQuadrilateralGeometry = std::make_unique<CGeometry>(
            CGeometryFormat(4, 6, true, true, false, PrimitiveType::TriangleList), this);
        // Two separate triangles instead of a strip, with the corners in the order of the array
        // below; 1, 3, 2 turns the same way round as 0, 1, 2.
        const uint32_t Indices[6] = {0, 1, 2, 1, 3, 2};
        for (uint32_t i = 0; i < 6; ++i)
            m_pQuadrilateralGeometry->SetIndex(i, Indices[i]);
    }
    Maths::CFloat2 UVMin;
    Maths::CFloat2 UVMax;
    GetUVRect(_Material.Get(), UVMin, UVMax);
    // The one geometry is rewritten by each call. That does not disturb earlier quadrilaterals,
    // because DrawGeometry appends the data to the frame's buffers before it returns.
    CGeometry& Geometry = *m_pQuadrilateralGeometry;
    const Maths::CFloat2 Corners[4] = {_TopLeft, _TopRight, _BottomLeft, _BottomRight};
    // The material's corners are used as they are, without the half texel that DrawQuad adds.
    const Maths::CFloat2 UVs[4] = {UVMin, Maths::CFloat2(UVMax.x, UVMin.y), Maths::CFloat2(UVMin.x, UVMax.y),
                                   UVMax};
    const uint32_t uColor = PackColor(_Color);
    for (uint32_t i = 0; i < 4; ++i)
    {
        Geometry.SetPosition(i, Corners[i].x, Corners[i].y, 0.0f);
        Geometry.SetUV(i, UVs[i].x, UVs[i].y);
        Geometry.SetColor(i, uColor);
    }
    DrawGeometry(Geometry, _Material);
}

void CRenderer::DrawLine(const Maths::CFloat3& _From, const Maths::CFloat3& _To, const Maths::CColor& _Color)
{
    if (!m_pLineGeometry)
    {
        // Two vertices with a colour and no texture coordinates; like the quadrilateral, this
        // geometry is made once and refilled for each line.
        m_pLineGeometry = std::make_unique<CGeometry>(
            CGeometryFormat(2, 2, true, false, false, PrimitiveType::LineList), this);
        m_pLineGeometry->SetIndex(0, 0);
        m_pLineGeometry->SetIndex(1, 1);
    }
    CGeometry& Geometry = *m_pLineGeometry;
    Geometry.SetPosition(0, _From.x, _From.y, _From.z);
    Geometry.SetPosition(1, _To.x, _To.y, _To.z);
    const uint32_t uColor = PackColor(_Color);
    Geometry.SetColor(0, uColor);
    Geometry.SetColor(1, uColor);
    // The empty handle stands for no material, so the batch carries a null material and flags 0.
    DrawGeometry(Geometry, CTypedResourceHandle<CMaterial>());
}
} // namespace Engine
