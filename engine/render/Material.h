#pragma once

// Engine::CMaterial: how something is drawn: the texture, the part of it that
// quads show (UV rectangle) and the blending flags. Read from "tvkmaterial"
// files (MaterialLoader.h) or built in code.
//
// Flags: 1 "Additive" (blend ONE/ONE, colour = texture x diffuse); 2 colour
// add (set by the game's code: colour = texture + diffuse); neither: plain
// alpha blending, colour and alpha = texture x diffuse. With both set the
// material draws additively.

#include "engine/render/Texture.h"
#include "engine/resources/ResourceHandle.h"
#include "foundation/2DVector.h"

#include <cstdint>

namespace Engine
{
namespace MaterialFlag
{
enum Value : uint32_t
{
    Additive = 1,
    ColorAdd = 2
};
}

class CMaterial : public IResource
{
    ZK_DECLARE_TYPE(CMaterial, IResource)

    CMaterial() = default;
    ~CMaterial() override = default;

    // Assigns the texture; when it is already loaded, the material is marked
    // loaded (its Loaded event is raised).
    void SetTexture(const CTypedResourceHandle<CTexture>& _Texture);
    const CTypedResourceHandle<CTexture>& GetTexture() const { return m_Texture; }

    void SetFlags(uint32_t _uFlags) { m_uFlags = _uFlags; }
    uint32_t GetFlags() const { return m_uFlags; }
    void SetUVTopLeft(const Maths::CFloat2& _UV) { m_UVTopLeft = _UV; }
    const Maths::CFloat2& GetUVTopLeft() const { return m_UVTopLeft; }
    void SetUVBottomRight(const Maths::CFloat2& _UV) { m_UVBottomRight = _UV; }
    const Maths::CFloat2& GetUVBottomRight() const { return m_UVBottomRight; }

    // A valid texture handle and a UV rectangle of positive width and height.
    bool IsValid() const;

    static CMaterial* CreateResource() { return new CMaterial(); }

private:
    CTypedResourceHandle<CTexture> m_Texture;
    uint32_t m_uFlags = 0;
    Maths::CFloat2 m_UVTopLeft;
    Maths::CFloat2 m_UVBottomRight;
};
} // namespace Engine
