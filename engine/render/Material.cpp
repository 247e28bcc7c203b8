/*
 * Marks a material loaded when the texture handed to it already is, and treats empty or flipped UV
 * rectangles as invalid.
 */
#include "engine/render/Material.h"

namespace Engine
{
void CMaterial::SetTexture(const CTypedResourceHandle<CTexture>& _Texture)
{
    m_Texture = _Texture;
    if (m_Texture.IsValid() && m_Texture.Get()->IsLoaded())
        NotifyLoaded();
}

bool CMaterial::IsValid() const
{
    return m_Texture.IsValid() && m_UVBottomRight.x > m_UVTopLeft.x && m_UVBottomRight.y > m_UVTopLeft.y;
}
} // namespace Engine
