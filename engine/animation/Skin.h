#pragma once

// Engine::CSkin: one drawn instance of skin data. It is a composite controller
// (its own skeleton copy, one animation track, imported elements) that also
// draws the data's mesh: every Render rewrites each vertex's position (the
// data position through its joint's world matrix) and colour (skin colour x
// joint world colour x data colour, each channel truncated to 8 bits) and
// hands the mesh to DrawGeometry with the data's material, then renders the
// imported elements.
//
// Until the data is loaded, and while the track waits for its animation, the
// skin draws nothing (not even its rest pose). Each vertex's joint is
// resolved once, when the data is loaded; a vertex whose data joint is null
// follows the root joint. The mesh always has colour and texture coordinates:
// data without vertex colours draws them white (the skin and joint colours
// still tint), data without texture coordinates draws them at (0, 0). Only
// whole triangles with every index below the vertex count are drawn
// (CSkinData::GetDrawableIndices).

#include "engine/animation/CompositeController.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Geometry.h"

#include "foundation/Color.h"
#include "foundation/Rect.h"

#include <memory>
#include <vector>

namespace Engine
{
class CJoint;

class CSkin : public CCompositeController
{
    ZK_DECLARE_TYPE(CSkin, CCompositeController)

    // Builds the mesh now when the data is loaded, else when it loads.
    explicit CSkin(const CTypedResourceHandle<CSkinData>& _Data);
    ~CSkin() override;

    void Render(CRenderer& _Renderer) override;

    // scale := scale x factor; with a skeleton the root's local matrix
    // elements 0 and 5 are multiplied by the factor (a scale set before the
    // data is loaded is applied when it loads).
    void Scale(float _fFactor);
    float GetScale() const { return m_fScale; }
    void SetColor(const Maths::CColor& _Color) { m_Color = _Color; }
    const Maths::CColor& GetColor() const { return m_Color; }
    const CTypedResourceHandle<CSkinData>& GetSkinData() const { return m_SkinData; }
    // The data's material (an empty handle without data).
    const CTypedResourceHandle<CMaterial>& GetMaterial() const;
    // The rectangle (min x, min y, max x, max y) of the positions the latest
    // Render wrote; (0, 0, 0, 0) without mesh or vertices.
    Maths::CRect GetBoundingRect() const;
    // The rectangle of the positions a Render would write now (each data
    // position through its joint's current world matrix), whether the skin
    // was drawn yet or not; (0, 0, 0, 0) without mesh or vertices. What a
    // hit test asks: before the first Render the mesh still holds each
    // vertex in its own joint's space.
    Maths::CRect GetPoseRect() const;
    // The mesh, or null until the data is loaded.
    const CGeometry* GetGeometry() const { return m_pGeometry.get(); }

private:
    void Setup();

    Base::CEventMemberSubscriber<CSkin, void()> m_LoadedSubscriber;
    float m_fScale = 1.0f;
    CTypedResourceHandle<CSkinData> m_SkinData;
    std::unique_ptr<CGeometry> m_pGeometry;
    Maths::CColor m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<CJoint*> m_VertexJoints;
    bool m_bWaitingForData = false;
};
} // namespace Engine
