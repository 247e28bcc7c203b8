#pragma once

// The scene of the renderer benchmarks (RendererBench.cpp, RendererFrontEndBench.cpp):
// 10,000 textured 16 x 16 quads at whole-pixel positions in a 1024 x 768
// viewport, in 50 materials (50 textures of 32 x 32, partly translucent).
// "Grouped" submits the quads material by material (200 in a row), as skins
// and fonts do; "interleaved" changes the material at every quad.

#include "engine/render/Material.h"
#include "engine/resources/ResourceHandle.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CRenderer;
class CResourceManager;
} // namespace Engine

namespace RendererScene
{
constexpr int QuadCount = 10000;
constexpr int MaterialCount = 50;
constexpr int TextureSize = 32;
constexpr int QuadSize = 16;
constexpr int Width = 1024;
constexpr int Height = 768;

struct SQuad
{
    float m_fX, m_fY;
    int m_iMaterial;
};

using MaterialList = std::vector<Engine::CTypedResourceHandle<Engine::CMaterial>>;

// The quads in submission order (the same on every run).
std::vector<SQuad> MakeQuads(bool _bGrouped);
// The pixels of texture i: B, G, R, A bytes, every fourth texel on a diagonal
// half transparent.
std::vector<uint8_t> TexturePixels(int _iTexture);
// The scene's materials, each with its own texture, made through the manager
// (as the active renderer's textures).
MaterialList MakeMaterials(Engine::CResourceManager& _Manager);
// The quads' DrawQuad calls, in white.
void SubmitQuads(Engine::CRenderer& _Renderer, const std::vector<SQuad>& _Quads, const MaterialList& _Materials);
} // namespace RendererScene
