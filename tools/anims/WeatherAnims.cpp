// The levels' weather: the frost field's snowfall (Data/Vfx/WeatherSnow.tvkvfx),
// the orchard's falling leaves (WeatherLeaf.tvkvfx) and the crossroads' rain
// (WeatherRain.tvkvfx). Each is a skin of pieces over the whole field, each
// piece on a joint of its own, drawn with its picture of the effects' atlas
// (Art/Effects.svg, "Weather.Snow", "Weather.Leaf", "Weather.Rain"), and a
// looping animation in which every piece crosses the screen from top to
// bottom once per loop from its own height (swaying, drifting with the wind,
// turning as a leaf does), and comes back in at the top.

#include "tools/anims/AnimationBuilder.h"
#include "tools/core/ContentSteps.h"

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
constexpr const char* AtlasMaterial = "Data/Vfx/Effects.tvkmaterial";
// The pieces fall from above the screen to below the field.
constexpr float Top = -24.0f;
constexpr float Bottom = 684.0f;
// The piece's quad: 12 units.
constexpr float HalfSide = 6.0f;

struct SWeather
{
    // "Snow": Data/Vfx/WeatherSnow.tvkskin, .tvkmaterial and
    // Data/Anims/Effects/WeatherSnow.tvkanimation.
    const char* m_pName;
    int m_iCount;
    // The loop (1/64 s a tick) and a key every so many ticks.
    int m_iLoopTicks;
    int m_iKeyStep;
    // Sway across the fall (units, in three waves a loop), the wind's drift
    // over one fall, the turns of a piece over one fall (leaves).
    float m_fSwayMin, m_fSwayMax;
    float m_fDrift;
    float m_fTurns;
    // Tilt (degrees), scale range, stretch along the fall, opacity.
    float m_fTilt;
    float m_fScaleMin, m_fScaleMax;
    float m_fStretch;
    float m_fAlpha;
    uint32_t m_uSeed;
};

const SWeather Weathers[] = {
    {"Snow", 48, 512, 32, 6.0f, 16.0f, 0.0f, 0.0f, 0.0f, 0.6f, 1.3f, 1.0f, 0.85f, 20250u},
    {"Leaf", 18, 640, 16, 24.0f, 44.0f, 160.0f, 2.0f, 0.0f, 0.9f, 1.4f, 1.0f, 1.0f, 41377u},
    {"Rain", 90, 64, 4, 0.0f, 0.0f, -70.0f, 0.0f, 6.0f, 0.7f, 1.0f, 1.8f, 0.55f, 91733u},
};

// A fixed sequence in [0, 1): the same pieces every build.
float Pick(uint32_t& _uState)
{
    _uState = _uState * 1664525u + 1013904223u;
    return float(_uState >> 8) / float(1u << 24);
}

using Tools::Fail;

// One falling piece: where it starts and how it moves.
struct SPiece
{
    float m_fX, m_fPhase, m_fSway, m_fScale, m_fSpin;
};

std::vector<SPiece> MakePieces(const SWeather& _Weather)
{
    std::vector<SPiece> pieces;
    uint32_t uState = _Weather.m_uSeed;
    for (int i = 0; i < _Weather.m_iCount; ++i)
    {
        SPiece f;
        f.m_fX = (float(i) + Pick(uState)) * 1024.0f / float(_Weather.m_iCount);
        f.m_fPhase = 0.99f * Pick(uState);
        f.m_fSway = _Weather.m_fSwayMin + (_Weather.m_fSwayMax - _Weather.m_fSwayMin) * Pick(uState);
        f.m_fScale = _Weather.m_fScaleMin + (_Weather.m_fScaleMax - _Weather.m_fScaleMin) * Pick(uState);
        f.m_fSpin = Pick(uState) < 0.5f ? -1.0f : 1.0f;
        pieces.push_back(f);
    }
    return pieces;
}

// The skin: a quad per piece on its joint, at the top of the screen.
bool SaveWeatherSkin(const std::vector<SPiece>& _Pieces, const std::string& _strSkinFile,
                     const Engine::CTypedResourceHandle<Engine::CMaterial>& _Piece,
                     const Engine::CTypedResourceHandle<Engine::CMaterial>& _Atlas, Engine::CResourceManager& _Manager)
{
    const Maths::CFloat2 uv0 = _Piece->GetUVTopLeft();
    const Maths::CFloat2 uv1 = _Piece->GetUVBottomRight();
    Engine::CTypedResourceHandle<Engine::CSkinData> skin =
        _Manager.GetResource<Engine::CSkinData>(_strSkinFile.c_str());
    Engine::CJoint* pRoot = skin->GetSkeleton()->GetRoot();
    Engine::CJoint* pPivot = pRoot->AddNewChild();
    pPivot->SetName(Base::CHierarchicalName("ROOT/Pivot"));
    std::vector<Engine::CSkinVertex> vertices;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i < _Pieces.size(); ++i)
    {
        Engine::CJoint* pJoint = pRoot->AddNewChild();
        pJoint->SetName(Base::CHierarchicalName(("ROOT/Flake" + std::to_string(i)).c_str()));
        pJoint->SetPosition(Maths::CFloat3(_Pieces[i].m_fX, Top, 0.0f));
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
    skin->SetMaterial(_Atlas);
    if (_Manager.SaveResource(skin, Base::CFileName(_strSkinFile.c_str())) == Base::CCRC32::Null())
        return Fail("cannot write " + _strSkinFile);
    return true;
}

// The keys of one piece: each piece falls one screen per loop, from its
// phase on; it comes back in at the top in one tick, out of sight.
void KeyPiece(const SWeather& _Weather, const SPiece& f, const std::string& _strJoint,
              Tools::Anim::CAnimationBuilder& _Fall)
{
    const int iLoop = _Weather.m_iLoopTicks;
    const float fDrop = Bottom - Top;
    const auto pose = [&](int _iTick, float _fShare)
    {
        const float fSway = f.m_fSway * std::sin(6.2831853f * (float(_iTick) / float(iLoop) * 3.0f + f.m_fPhase));
        Tools::Anim::SPose p;
        p.m_fX = fSway + _Weather.m_fDrift * _fShare;
        p.m_fY = _fShare * fDrop;
        p.m_fDegrees = _Weather.m_fTilt + f.m_fSpin * 360.0f * _Weather.m_fTurns * _fShare;
        p.m_fScaleX = f.m_fScale;
        p.m_fScaleY = f.m_fScale * _Weather.m_fStretch;
        p.m_Color = Maths::CColor(1.0f, 1.0f, 1.0f, _Weather.m_fAlpha);
        return p;
    };
    // Fallen share at tick t: the phase plus the loop's share, less one drop
    // after the wrap (where it comes back in at the top).
    const int iWrap = int(std::lround((1.0f - f.m_fPhase) * float(iLoop)));
    std::vector<int> ticks;
    for (int iTick = 0; iTick <= iLoop; iTick += _Weather.m_iKeyStep)
        ticks.push_back(iTick);
    if (iWrap > 1 && iWrap < iLoop)
    {
        ticks.push_back(iWrap - 1);
        ticks.push_back(iWrap);
    }
    std::sort(ticks.begin(), ticks.end());
    ticks.erase(std::unique(ticks.begin(), ticks.end()), ticks.end());
    for (const int iTick : ticks)
    {
        float fShare = f.m_fPhase + float(iTick) / float(iLoop);
        if (iTick >= iWrap && iWrap > 1 && iWrap < iLoop)
            fShare -= 1.0f;
        _Fall.Key(iTick, _strJoint, pose(iTick, std::clamp(fShare, 0.0f, 1.0f)));
    }
}

bool MakeWeather(const SWeather& _Weather, Engine::CResourceManager& _Manager)
{
    const std::string strName = _Weather.m_pName;
    const std::string strSkinFile = "Data/Vfx/Weather" + strName + ".tvkskin";
    const std::string strAnimationFile = "Data/Anims/Effects/Weather" + strName + ".tvkanimation";
    const std::string strPieceMaterial = "Data/Vfx/Weather" + strName + ".tvkmaterial";
    Engine::CTypedResourceHandle<Engine::CMaterial> piece =
        _Manager.LoadResource(Base::CFileName(strPieceMaterial.c_str()));
    Engine::CTypedResourceHandle<Engine::CMaterial> atlas = _Manager.LoadResource(Base::CFileName(AtlasMaterial));
    if (!piece.IsValid() || !atlas.IsValid())
        return Fail("the weather needs " + strPieceMaterial + " and " + AtlasMaterial);
    const std::vector<SPiece> pieces = MakePieces(_Weather);
    if (!SaveWeatherSkin(pieces, strSkinFile, piece, atlas, _Manager))
        return false;
    Tools::Anim::CAnimationBuilder fall(_Weather.m_iLoopTicks);
    if (!fall.UseRig(strSkinFile.c_str(), _Manager))
        return false;
    for (size_t i = 0; i < pieces.size(); ++i)
        KeyPiece(_Weather, pieces[i], "ROOT/Flake" + std::to_string(i), fall);
    return fall.Save(strAnimationFile.c_str(), _Manager);
}
} // namespace

QM_ANIMATION_SET(Weather, 45)
{
    for (const SWeather& weather : Weathers)
        if (!MakeWeather(weather, _Manager))
            return false;
    return true;
}
