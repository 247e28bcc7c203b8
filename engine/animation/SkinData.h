#pragma once

// Engine::CSkinData: the shared picture of a skin (the "tvkskin" format, or the
// SWF importer, fills it): composite controller data (its skeleton) plus the
// material the mesh is drawn with, the vertices, each following one joint of
// that skeleton, and a triangle list of 32-bit indices into the vertices.
//
// Whoever fills the data sets each vertex's joint to a joint of the data's own
// skeleton; a vertex without joint follows the root joint of the skins drawn
// from it. Skins draw only whole triangles whose three indices are below the
// vertex count (GetDrawableIndices).

#include "engine/animation/CompositeControllerData.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Float3.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CJoint;

namespace SkinDataFlag
{
enum Value : uint32_t
{
    UsesVertexColor = 1,
    UsesUVs = 2,
    UsesNormals = 4
};
}

class CSkinVertex
{
public:
    // In the space of the vertex's joint.
    Maths::CFloat3 m_vPosition;
    // Kept with the vertex; not used when drawing.
    Maths::CFloat3 m_vNormal;
    // 0xAARRGGBB.
    uint32_t m_uColor = 0xFFFFFFFFu;
    Maths::CFloat2 m_vUV;
    // Carried unchanged (imported skins hold 1.0).
    float m_fExtra = 0.0f;
    // A joint of the data's own skeleton, or null.
    CJoint* m_pJoint = nullptr;
};

class CSkinData : public CCompositeControllerData
{
    ZK_DECLARE_TYPE(CSkinData, CCompositeControllerData)

    // No vertex, no index, no flag, no material.
    CSkinData() = default;
    ~CSkinData() override = default;

    // A new, empty instance (for the loader registry).
    static CSkinData* CreateResource() { return new CSkinData(); }

    void SetMaterial(const CTypedResourceHandle<CMaterial>& _Material) { m_Material = _Material; }
    const CTypedResourceHandle<CMaterial>& GetMaterial() const { return m_Material; }

    // Replaces the vertex list by a copy and sets each flag whose argument is
    // true (flags are never cleared).
    void SetVertices(const std::vector<CSkinVertex>& _Vertices, bool _bUsesVertexColor, bool _bUsesUVs,
                     bool _bUsesNormals);
    // Replaces the index list by a copy.
    void SetIndices(const std::vector<uint32_t>& _Indices);

    const std::vector<CSkinVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_Indices; }
    uint32_t GetFlags() const { return m_uFlags; }
    bool UsesVertexColor() const { return (m_uFlags & SkinDataFlag::UsesVertexColor) != 0; }
    bool UsesUVs() const { return (m_uFlags & SkinDataFlag::UsesUVs) != 0; }
    bool UsesNormals() const { return (m_uFlags & SkinDataFlag::UsesNormals) != 0; }

    // The indices skins draw: the index list without the triangles that hold an
    // index at or beyond the vertex count and without a trailing incomplete
    // triangle. The first call after the vertices or indices were set logs one
    // Warning when triangles were dropped and one when vertices have no joint.
    const std::vector<uint32_t>& GetDrawableIndices() const;

    // The whole triangles of _Indices whose indices are all below _uVertexCount,
    // in order; _uDropped counts the triangles (whole or not) left out.
    static std::vector<uint32_t> KeepValidTriangles(const std::vector<uint32_t>& _Indices,
                                                    size_t _uVertexCount, uint32_t& _uDropped);

private:
    CTypedResourceHandle<CMaterial> m_Material;
    std::vector<CSkinVertex> m_Vertices;
    std::vector<uint32_t> m_Indices;
    uint32_t m_uFlags = 0;
    mutable std::vector<uint32_t> m_DrawableIndices;
    mutable bool m_bChecked = false;
};
} // namespace Engine
