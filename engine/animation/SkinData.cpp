/*
 * Stores the vertices and indices of a skin and derives from them the list of triangles that can
 * be drawn. The derived list is built on first request and kept; both setters mark it as outdated,
 * since its content depends on the index list and on the vertex count. The warnings are tied to
 * that rebuild, so many skins sharing the data do not repeat them.
 */
#include "engine/animation/SkinData.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

namespace Engine
{
void CSkinData::SetVertices(const std::vector<CSkinVertex>& _Vertices, bool _bUsesVertexColor, bool _bUsesUVs,
                            bool _bUsesNormals)
{
    m_Vertices = _Vertices;
    // Flags add up over calls: colours in one call and texture coordinates in the next give 1 | 2
    // = 3, and a later call with all arguments false leaves 3.
    if (_bUsesVertexColor)
        m_uFlags |= SkinDataFlag::UsesVertexColor;
    if (_bUsesUVs)
        m_uFlags |= SkinDataFlag::UsesUVs;
    if (_bUsesNormals)
        m_uFlags |= SkinDataFlag::UsesNormals;
    m_bChecked = false;
}

void CSkinData::SetIndices(const std::vector<uint32_t>& _Indices)
{
    m_Indices = _Indices;
    m_bChecked = false;
}

std::vector<uint32_t> CSkinData::KeepValidTriangles(const std::vector<uint32_t>& _Indices, size_t _uVertexCount,
                                                    uint32_t& _uDropped)
{
    std::vector<uint32_t> Kept;
    // The largest possible result: 8 indices reserve 8 - 2 = 6.
    Kept.reserve(_Indices.size() - _Indices.size() % 3);
    _uDropped = 0;
    size_t i = 0;
    // Written as i + 3 <= size because size - 3 would wrap around for a list of fewer than 3
    // indices.
    for (; i + 3 <= _Indices.size(); i += 3)
    {
        // With 4 vertices, the indices 0 1 2, 2 3 4, 0 keep 0 1 2. The second triangle is dropped
        // because 4 is not below 4, and the lone 0 counts as one more, so _uDropped is 2.
        if (_Indices[i] < _uVertexCount && _Indices[i + 1] < _uVertexCount && _Indices[i + 2] < _uVertexCount)
            Kept.insert(Kept.end(), {_Indices[i], _Indices[i + 1], _Indices[i + 2]});
        else
            ++_uDropped;
    }
    if (i < _Indices.size())
        ++_uDropped;
    return Kept;
}

const std::vector<uint32_t>& CSkinData::GetDrawableIndices() const
{
    if (m_bChecked)
        return m_DrawableIndices;
    m_bChecked = true;
    uint32_t uDropped = 0;
    m_DrawableIndices = KeepValidTriangles(m_Indices, m_Vertices.size(), uDropped);
    if (uDropped > 0)
        Base::CLogger::GetInstance().Log("Skin " + GetName() + ": " + Base::ConvertToString(uDropped) +
                                             " triangle(s) with an index beyond the " +
                                             Base::ConvertToString(uint32_t(m_Vertices.size())) +
                                             " vertices are not drawn",
                                         Base::LogLevel::Warning);
    uint32_t uWithoutJoint = 0;
    // These vertices are only counted for the message; their triangles stay in the list.
    for (const CSkinVertex& Vertex : m_Vertices)
        if (!Vertex.m_pJoint)
            ++uWithoutJoint;
    if (uWithoutJoint > 0)
        Base::CLogger::GetInstance().Log("Skin " + GetName() + ": " + Base::ConvertToString(uWithoutJoint) +
                                             " vertex(es) without joint follow the root joint",
                                         Base::LogLevel::Warning);
    return m_DrawableIndices;
}
} // namespace Engine
