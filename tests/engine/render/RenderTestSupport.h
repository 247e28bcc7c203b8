#pragma once

// Helpers of the renderer tests: a resource manager for textures and
// materials, textures filled from given pixels, materials built in code.

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace RenderTest
{
// B, G, R, A bytes.
inline std::vector<uint8_t> SolidPixels(uint32_t _uWidth, uint32_t _uHeight, uint8_t _b, uint8_t _g,
                                        uint8_t _r, uint8_t _a)
{
    std::vector<uint8_t> Pixels;
    for (uint32_t i = 0; i < _uWidth * _uHeight; ++i)
        Pixels.insert(Pixels.end(), {_b, _g, _r, _a});
    return Pixels;
}

inline Base::CBuffer ToBuffer(const std::vector<uint8_t>& _Bytes)
{
    Base::CBuffer Buffer;
    Buffer.Append(_Bytes.data(), uint32_t(_Bytes.size()));
    return Buffer;
}

// A texture resource (made through the active renderer) created from pixels of format 2.
inline Engine::CTypedResourceHandle<Engine::CTexture>
MakeTexture(Engine::CResourceManager& _Manager, const std::string& _strName, uint32_t _uWidth,
            uint32_t _uHeight, const std::vector<uint8_t>& _Pixels,
            uint32_t _uFormat = Engine::PixelFormat::ARGB32)
{
    Engine::CTypedResourceHandle<Engine::CTexture> Texture = _Manager.GetResource<Engine::CTexture>(_strName);
    Texture->SetWidth(_uWidth);
    Texture->SetHeight(_uHeight);
    Texture->SetFormat(_uFormat);
    EXPECT_TRUE(Texture->Create(ToBuffer(_Pixels)));
    return Texture;
}

inline Engine::CTypedResourceHandle<Engine::CMaterial>
MakeMaterial(Engine::CResourceManager& _Manager, const std::string& _strName,
             const Engine::CTypedResourceHandle<Engine::CTexture>& _Texture, uint32_t _uFlags = 0,
             Maths::CFloat2 _UVMin = Maths::CFloat2(0.0f, 0.0f),
             Maths::CFloat2 _UVMax = Maths::CFloat2(1.0f, 1.0f))
{
    Engine::CTypedResourceHandle<Engine::CMaterial> Material =
        _Manager.GetResource<Engine::CMaterial>(_strName);
    Material->SetTexture(_Texture);
    Material->SetFlags(_uFlags);
    Material->SetUVTopLeft(_UVMin);
    Material->SetUVBottomRight(_UVMax);
    return Material;
}
} // namespace RenderTest
