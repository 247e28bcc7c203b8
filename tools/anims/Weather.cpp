// The frost field's snowfall (Data/Vfx/WeatherSnow.tvkvfx): a skin of
// snowflakes over the whole field, each on a joint of its own, drawn with the
// snowflake of the effects' atlas (Art/Effects.svg, "Weather.Snow"), and a
// looping animation in which every flake drifts down the screen once per loop
// from its own height, swaying, and comes back in at the top.

#include "tools/AnimationBuilder.h"
#include "tools/ContentSteps.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/SkinData.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRC32.h"
#include "foundation/FileName.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* SkinFile = "Data/Vfx/WeatherSnow.tvkskin";
constexpr const char* AnimationFile = "Data/Anims/Effects/WeatherSnow.tvkanimation";
constexpr const char* FlakeMaterial = "Data/Vfx/WeatherSnow.tvkmaterial";
constexpr const char* AtlasMaterial = "Data/Vfx/Effects.tvkmaterial";
constexpr int FlakeCount = 48;
// Eight seconds a loop; the flakes fall from above the screen to below the field.
constexpr int LoopTicks = 512;
constexpr float Top = -24.0f;
constexpr float Bottom = 684.0f;
// The flake's quad: 12 units.
constexpr float HalfSide = 6.0f;

// A fixed sequence in [0, 1): the same flakes every build.
float Pick(uint32_t& _uState)
{
    _uState = _uState * 1664525u + 1013904223u;
    return float(_uState >> 8) / float(1u << 24);
}

using Tools::Fail;
} // namespace

QM_ANIMATION_SET(Weather, 45)
{
    Engine::CTypedResourceHandle<Engine::CMaterial> flake = _Manager.LoadResource(Base::CFileName(FlakeMaterial));
    Engine::CTypedResourceHandle<Engine::CMaterial> atlas = _Manager.LoadResource(Base::CFileName(AtlasMaterial));
    if (!flake.IsValid() || !atlas.IsValid())
        return Fail(std::string("the snowfall needs ") + FlakeMaterial + " and " + AtlasMaterial);
    const Maths::CFloat2 uv0 = flake->GetUVTopLeft();
    const Maths::CFloat2 uv1 = flake->GetUVBottomRight();

    struct SFlake
    {
        float m_fX, m_fPhase, m_fSway, m_fScale;
    };
    std::vector<SFlake> flakes;
    uint32_t uState = 20250u;
    for (int i = 0; i < FlakeCount; ++i)
    {
        SFlake f;
        f.m_fX = (float(i) + Pick(uState)) * 1024.0f / float(FlakeCount);
        f.m_fPhase = 0.99f * Pick(uState);
        f.m_fSway = 6.0f + 10.0f * Pick(uState);
        f.m_fScale = 0.6f + 0.7f * Pick(uState);
        flakes.push_back(f);
    }

    // The skin: a quad per flake on its joint, at the top of the screen.
    Engine::CTypedResourceHandle<Engine::CSkinData> skin = _Manager.GetResource<Engine::CSkinData>(SkinFile);
    Engine::CJoint* pRoot = skin->GetSkeleton()->GetRoot();
    Engine::CJoint* pPivot = pRoot->AddNewChild();
    pPivot->SetName(Base::CHierarchicalName("ROOT/Pivot"));
    std::vector<Engine::CSkinVertex> vertices;
    std::vector<uint32_t> indices;
    for (int i = 0; i < FlakeCount; ++i)
    {
        Engine::CJoint* pJoint = pRoot->AddNewChild();
        pJoint->SetName(Base::CHierarchicalName(("ROOT/Flake" + std::to_string(i)).c_str()));
        pJoint->SetPosition(Maths::CFloat3(flakes[size_t(i)].m_fX, Top, 0.0f));
        const float Corners[4][4] = {{-HalfSide, -HalfSide, uv0.x, uv0.y},
                                     {HalfSide, -HalfSide, uv1.x, uv0.y},
                                     {HalfSide, HalfSide, uv1.x, uv1.y},
                                     {-HalfSide, HalfSide, uv0.x, uv1.y}};
        const uint32_t uFirst = uint32_t(vertices.size());
        for (const auto& corner : Corners)
        {
            Engine::CSkinVertex vertex;
            vertex.m_vPosition = Maths::CFloat3(corner[0], corner[1], 0.0f);
            vertex.m_vUV = Maths::CFloat2(corner[2], corner[3]);
            vertex.m_pJoint = pJoint;
            vertices.push_back(vertex);
        }
        for (const uint32_t uIndex : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(uFirst + uIndex);
    }
    skin->SetVertices(vertices, true, true, false);
    skin->SetIndices(indices);
    skin->SetMaterial(atlas);
    if (_Manager.SaveResource(skin, Base::CFileName(SkinFile)) == Base::CCRC32::Null())
        return Fail(std::string("cannot write ") + SkinFile);

    // The fall: each flake one screen per loop, from its phase on; it comes
    // back in at the top in one tick, out of sight.
    Tools::Anim::CAnimationBuilder fall(LoopTicks);
    if (!fall.UseRig(SkinFile, _Manager))
        return false;
    const float fDrop = Bottom - Top;
    for (int i = 0; i < FlakeCount; ++i)
    {
        const SFlake& f = flakes[size_t(i)];
        const std::string strJoint = "ROOT/Flake" + std::to_string(i);
        const auto pose = [&](int _iTick, float _fFallen)
        {
            const float fSway = f.m_fSway * std::sin(6.2831853f * (float(_iTick) / float(LoopTicks) * 3.0f + f.m_fPhase));
            Tools::Anim::SPose p;
            p.m_fX = fSway;
            p.m_fY = _fFallen;
            p.m_fScaleX = f.m_fScale;
            p.m_fScaleY = f.m_fScale;
            p.m_Color = Maths::CColor(1.0f, 1.0f, 1.0f, 0.85f);
            return p;
        };
        // Fallen part at tick t: the phase plus the loop's share, less one
        // drop after the wrap (where it comes back in at the top).
        const int iWrap = int(std::lround((1.0f - f.m_fPhase) * float(LoopTicks)));
        std::vector<int> ticks;
        for (int iTick = 0; iTick <= LoopTicks; iTick += 32)
            ticks.push_back(iTick);
        if (iWrap > 1 && iWrap < LoopTicks)
        {
            ticks.push_back(iWrap - 1);
            ticks.push_back(iWrap);
        }
        std::sort(ticks.begin(), ticks.end());
        ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
        for (const int iTick : ticks)
        {
            float fShare = f.m_fPhase + float(iTick) / float(LoopTicks);
            if (iTick >= iWrap && iWrap > 1 && iWrap < LoopTicks)
                fShare -= 1.0f;
            fall.Key(iTick, strJoint, pose(iTick, std::clamp(fShare, 0.0f, 1.0f) * fDrop));
        }
    }
    return fall.Save(AnimationFile, _Manager);
}
