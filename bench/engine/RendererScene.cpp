/*
 * Builds a repeatable scene for the renderer benchmarks and submits it. A quad holds just a
 * position and an index into the material list, so quads and materials are made apart and meet in
 * SubmitQuads. That lookup is unchecked: the list must cover every index that MakeQuads hands out.
 */
#include "bench/engine/RendererScene.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/Buffer.h"

#include <cmath>
#include <random>
#include <string>

namespace RendererScene
{
std::vector<SQuad> MakeQuads(bool _bGrouped)
{
    std::mt19937 Random(12345);
    std::uniform_real_distribution<float> X(0.0f, float(Width - QuadSize));
    std::uniform_real_distribution<float> Y(0.0f, float(Height - QuadSize));
    std::vector<SQuad> Quads(QuadCount);
    for (int i = 0; i < QuadCount; ++i)
    {
        // Both modes draw the same random numbers in the same order, so grouping changes the
        // materials and leaves the positions alone. Even x = 1008 keeps the quad inside the width
        // of 1024.
        Quads[size_t(i)].m_fX = std::floor(X(Random));
        Quads[size_t(i)].m_fY = std::floor(Y(Random));
        // Quad 399 gets material 399 / 200 = 1 when grouped, 399 % 50 = 49 when interleaved.
        Quads[size_t(i)].m_iMaterial = _bGrouped ? i / (QuadCount / MaterialCount) : i % MaterialCount;
    }
    return Quads;
}

std::vector<uint8_t> TexturePixels(int _iTexture)
{
    std::vector<uint8_t> Pixels;
    // Rows run top to bottom without padding, 32 * 32 * 4 = 4096 bytes. The largest products, 49 *
    // 5 = 245 and 31 * 8 = 248, still fit a byte.
    for (int y = 0; y < TextureSize; ++y)
        for (int x = 0; x < TextureSize; ++x)
            Pixels.insert(Pixels.end(), {uint8_t(_iTexture * 5), uint8_t(x * 8), uint8_t(y * 8),
                                         uint8_t((x + y) % 4 == 0 ? 128 : 255)});
    return Pixels;
}

MaterialList MakeMaterials(Engine::CResourceManager& _Manager)
{
    MaterialList Materials;
    for (int i = 0; i < MaterialCount; ++i)
    {
        auto Texture = _Manager.GetResource<Engine::CTexture>("bench" + std::to_string(i) + ".png");
        Texture->SetWidth(TextureSize);
        Texture->SetHeight(TextureSize);
        Texture->SetFormat(Engine::PixelFormat::ARGB32);
        const std::vector<uint8_t> Pixels = TexturePixels(i);
        Base::CBuffer Buffer;
        Buffer.Append(Pixels.data(), uint32_t(Pixels.size()));
        Texture->Create(Buffer);
        auto Material = _Manager.GetResource<Engine::CMaterial>("bench" + std::to_string(i) + ".tvkmaterial");
        Material->SetTexture(Texture);
        Material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
        Materials.push_back(Material);
    }
    return Materials;
}

void SubmitQuads(Engine::CRenderer& _Renderer, const std::vector<SQuad>& _Quads, const MaterialList& _Materials)
{
    const Maths::CColor White(1.0f, 1.0f, 1.0f, 1.0f);
    const float fSize = float(QuadSize);
    for (const SQuad& Quad : _Quads)
        _Renderer.DrawQuad(Maths::CRect(Quad.m_fX, Quad.m_fY, Quad.m_fX + fSize, Quad.m_fY + fSize),
                           _Materials[size_t(Quad.m_iMaterial)], White);
}
} // namespace RendererScene
