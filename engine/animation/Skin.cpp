/*
 * Turns shared skin data into a mesh that belongs to one skin and follows that skin's own
 * skeleton. Setup runs once, at construction or when the data reports that it is loaded; it sizes
 * the mesh, copies the indices and finds for each vertex the joint to follow. Render then
 * recomputes positions and colours from the untouched data vertices, so errors do not build up
 * from frame to frame. The mesh pointer doubles as the ready state: Render and both rectangle
 * queries check it first.
 */
#include "engine/animation/Skin.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
namespace
{
constexpr uint32_t White = 0xFFFFFFFFu;

// Splits 0xAARRGGBB into channels from 0 to 1. For 0x80FF0000 red is 255 / 255 = 1, green and blue
// are 0, and alpha is 128 / 255, about 0.502.
Maths::CColor Unpack(uint32_t _uColor)
{
    return Maths::CColor(float((_uColor >> 16) & 0xFFu) / 255.0f, float((_uColor >> 8) & 0xFFu) / 255.0f,
                         float(_uColor & 0xFFu) / 255.0f, float(_uColor >> 24) / 255.0f);
}
} // namespace

CSkin::CSkin(const CTypedResourceHandle<CSkinData>& _Data)
    : CCompositeController(_Data), m_LoadedSubscriber(this, &CSkin::Setup), m_SkinData(_Data)
{
    if (!m_SkinData.IsValid())
        return;
    // Subscribed after the controller, so the skeleton copy exists at Setup.
    if (m_SkinData->IsLoaded())
        Setup();
    else
    {
        // Records that the subscriber is registered, so that it is unregistered exactly once: by
        // Setup when the data arrives, or by the destructor if it never does.
        m_bWaitingForData = true;
        m_SkinData->RegisterToEventLoaded(&m_LoadedSubscriber);
    }
}

CSkin::~CSkin()
{
    // The subscriber is a member of this skin, so the event must not keep a pointer to it after
    // the skin is gone.
    if (m_bWaitingForData)
        m_SkinData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    m_pGeometry.reset();
}

// Builds the mesh and the vertex to joint table, then applies the scale gathered so far. It needs
// the skeleton copy, which is why the constructor relies on the base class having subscribed to
// the loaded event first.
void CSkin::Setup()
{
    if (m_bWaitingForData)
    {
        m_bWaitingForData = false;
        m_SkinData->UnregisterFromEventLoaded(&m_LoadedSubscriber);
    }
    const CSkinData* pData = m_SkinData.Get();
    // An existing mesh ends the call, since a second run would multiply the scale into the root
    // again.
    if (!pData || !GetSkeleton() || m_pGeometry)
        return;

    // Only the index list is filtered. All vertices stay in the mesh, because removing some would
    // shift the numbers that the indices refer to.
    const std::vector<uint32_t>& Indices = pData->GetDrawableIndices();
    const std::vector<CSkinVertex>& Vertices = pData->GetVertices();
    m_pGeometry = std::make_unique<CGeometry>(CGeometryFormat(uint32_t(Vertices.size()), uint32_t(Indices.size()),
                                                              true, true, pData->UsesNormals(),
                                                              PrimitiveType::TriangleList));
    // An empty vector may return a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!Indices.empty())
        std::memcpy(m_pGeometry->GetIndices(), Indices.data(), Indices.size() * sizeof(uint32_t));

    CJoint* pRoot = GetSkeleton()->GetRoot();
    const bool bColors = pData->UsesVertexColor();
    const bool bUVs = pData->UsesUVs();
    // Every entry starts as the root, so the table never holds null and the drawing code can use
    // it without a check.
    m_VertexJoints.assign(Vertices.size(), pRoot);
    for (uint32_t i = 0; i < Vertices.size(); ++i)
    {
        const CSkinVertex& Vertex = Vertices[i];
        // The data's joint belongs to the data's skeleton, which this skin's track does not drive.
        // The joint of the same name in the skin's own copy is looked up instead; if none is
        // found, the vertex keeps the root.
        if (Vertex.m_pJoint)
            if (CJoint* pJoint = pRoot->FindDescendant(Vertex.m_pJoint->GetName()))
                m_VertexJoints[i] = pJoint;
        m_pGeometry->SetPosition(i, Vertex.m_vPosition.x, Vertex.m_vPosition.y, Vertex.m_vPosition.z);
        if (m_pGeometry->HasUVs())
            m_pGeometry->SetUV(i, bUVs ? Vertex.m_vUV.x : 0.0f, bUVs ? Vertex.m_vUV.y : 0.0f);
        if (m_pGeometry->HasColor())
            m_pGeometry->SetColor(i, bColors ? Vertex.m_uColor : White);
    }

    // Scale calls made while there was no skeleton only changed m_fScale, so their product is
    // applied here. After Scale(2) and Scale(3) the root is scaled by 6; without any call the
    // factor is 1 and changes nothing.
    Maths::CMatrix4x4& Root = pRoot->GetTransformationForChange();
    Root.ScaleX(m_fScale);
    Root.ScaleY(m_fScale);
}

void CSkin::Scale(float _fFactor)
{
    m_fScale *= _fFactor;
    if (!GetSkeleton())
        return;
    // Only the new factor goes to the root, as the accumulated one would count earlier calls
    // again: Scale(2) then Scale(3) multiplies by 2, then by 3, while m_fScale becomes 6.
    Maths::CMatrix4x4& Root = GetSkeleton()->GetRoot()->GetTransformationForChange();
    Root.ScaleX(_fFactor);
    Root.ScaleY(_fFactor);
}

const CTypedResourceHandle<CMaterial>& CSkin::GetMaterial() const
{
    // The method returns a reference, so the empty handle has to outlive the call.
    static const CTypedResourceHandle<CMaterial> s_Empty;
    return m_SkinData.IsValid() ? m_SkinData->GetMaterial() : s_Empty;
}

Maths::CRect CSkin::GetBoundingRect() const
{
    if (!m_pGeometry || m_pGeometry->GetVertexCount() == 0)
        return Maths::CRect(0.0f, 0.0f, 0.0f, 0.0f);
    CGeometry& Geometry = *m_pGeometry;
    float Position[3];
    std::memcpy(Position, Geometry.GetPosition(0), sizeof(Position));
    // Starts from the first vertex and not from zeros, which would stretch the rectangle to the
    // origin for a mesh lying away from it. The z value is copied but not used.
    Maths::CRect Rect(Position[0], Position[1], Position[0], Position[1]);
    for (uint32_t i = 1; i < Geometry.GetVertexCount(); ++i)
    {
        std::memcpy(Position, Geometry.GetPosition(i), sizeof(Position));
        Rect.m_Min.x = std::min(Rect.m_Min.x, Position[0]);
        Rect.m_Min.y = std::min(Rect.m_Min.y, Position[1]);
        Rect.m_Max.x = std::max(Rect.m_Max.x, Position[0]);
        Rect.m_Max.y = std::max(Rect.m_Max.y, Position[1]);
    }
    return Rect;
}

Maths::CRect CSkin::GetPoseRect() const
{
    // The smaller count keeps the index inside both the current data vertices and m_VertexJoints,
    // which was sized when the mesh was built. Without a mesh the count is 0 and the data is not
    // touched.
    const uint32_t uCount =
        m_pGeometry ? std::min(uint32_t(m_SkinData->GetVertices().size()), m_pGeometry->GetVertexCount()) : 0u;
    if (uCount == 0)
        return Maths::CRect(0.0f, 0.0f, 0.0f, 0.0f);
    const std::vector<CSkinVertex>& Vertices = m_SkinData->GetVertices();
    // Uses the same transformation as Render but leaves the mesh alone, so asking for the
    // rectangle has no effect on what is drawn.
    const auto Posed = [&](uint32_t _i)
    { return m_VertexJoints[_i]->GetWorldTransformation().TransformPoint(Vertices[_i].m_vPosition); };
    const Maths::CFloat3 First = Posed(0);
    Maths::CRect Rect(First.x, First.y, First.x, First.y);
    for (uint32_t i = 1; i < uCount; ++i)
    {
        const Maths::CFloat3 Position = Posed(i);
        Rect.m_Min.x = std::min(Rect.m_Min.x, Position.x);
        Rect.m_Min.y = std::min(Rect.m_Min.y, Position.y);
        Rect.m_Max.x = std::max(Rect.m_Max.x, Position.x);
        Rect.m_Max.y = std::max(Rect.m_Max.y, Position.y);
    }
    return Rect;
}

void CSkin::Render(CRenderer& _Renderer)
{
    if (!m_pGeometry)
        return;
    // This return comes before the base class call at the end, so imported elements stay hidden
    // too while the animation is missing or loading. A skin without a track goes on and draws its
    // current pose.
    if (const CAnimationTrack* pTrack = GetTrack())
    {
        const CAnimation* pAnimation = pTrack->GetAnimation().Get();
        if (!pAnimation || !pAnimation->IsLoaded())
            return;
    }
    const CSkinData* pData = m_SkinData.Get();
    const std::vector<CSkinVertex>& Vertices = pData->GetVertices();
    const bool bColors = pData->UsesVertexColor();
    const bool bWriteColor = m_pGeometry->HasColor();
    // The data's vertex list can be replaced after the mesh was built, so the loop stays within
    // the smaller of the two counts.
    const uint32_t uCount = std::min(uint32_t(Vertices.size()), m_pGeometry->GetVertexCount());
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const CSkinVertex& Vertex = Vertices[i];
        const CJoint* pJoint = m_VertexJoints[i];
        const Maths::CFloat3 Position = pJoint->GetWorldTransformation().TransformPoint(Vertex.m_vPosition);
        m_pGeometry->SetPosition(i, Position.x, Position.y, Position.z);
        if (bWriteColor)
        {
            const Maths::CColor Data = bColors ? Unpack(Vertex.m_uColor) : Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f);
            // The three colours are multiplied as floats and packed once, so rounding happens a
            // single time. A skin alpha of 0.5 with joint and data alpha 1 gives 127.5, stored as
            // 127.
            m_pGeometry->SetColor(i, CRenderer::PackColor(m_Color * (pJoint->GetWorldColor() * Data)));
        }
    }
    // Positions and colours are written even when there is no triangle to draw, so GetBoundingRect
    // still follows the pose.
    if (m_pGeometry->GetIndexCount() > 0)
        _Renderer.DrawGeometry(*m_pGeometry, pData->GetMaterial());
    CCompositeController::Render(_Renderer);
}
} // namespace Engine
