#pragma once

// Content made in memory for the tests of the game's actors, levels and
// kinds: each builder fills a resource made with GetResource<T> and enters
// it as loaded (CResourceManager::SetLoaded), so that the resource manager
// answers LoadResource of its name without a file. A name already loaded is
// returned as it is.
//
//     auto skin = TestSupport::MakeSkinData(manager, "Data\\Grunt.tvkskin", CFloat2(0, 10));
//     auto walk = TestSupport::MakeAnimation(manager, "Data\\Walk.tvkanimation", 1.0f);
//     TestSupport::SetGameParams(game, {2.0f, 0.5f});
//
// Also: a capture of the log lines while it lives.

#include "towerdefense/field/MapData.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/animation/TrailData.h"
#include "engine/animation/VfxData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/Sound.h"

#include "foundation/2DVector.h"
#include "foundation/Logger.h"
#include "foundation/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace TD
{
class CMap;
}

namespace Game
{
class CGame;
}

namespace TestSupport
{
// Skin data whose skeleton is "ROOT" with one child "ROOT/Pivot" at the pivot,
// and a quad of the size with its corner at the origin (two triangles, white,
// following the root), drawn with the material "<name>.tvkmaterial" (made in
// memory).
Engine::CTypedResourceHandle<Engine::CSkinData> MakeSkinData(Engine::CResourceManager& _Manager,
                                                             const std::string& _strName,
                                                             const Maths::CFloat2& _vPivot,
                                                             const Maths::CFloat2& _vSize = Maths::CFloat2(40.0f, 40.0f));

// A message of an animation: time, type id (PlaySound 1 ... DoEvent 5,
// PlayVunVfx 6), parameters and the resource it names.
Engine::CAnimationMessage MakeMessage(float _fTime, int32_t _iType, const std::vector<std::string>& _Parameters,
                                      const Engine::CResourceHandle& _Resource = Engine::CResourceHandle());
// An animation of the length (seconds) with the messages and no key.
Engine::CTypedResourceHandle<Engine::CAnimation> MakeAnimation(Engine::CResourceManager& _Manager,
                                                               const std::string& _strName, float _fLength,
                                                               const std::vector<Engine::CAnimationMessage>& _Messages = {});
// Collision data of the rectangles and disks (skin space).
Engine::CTypedResourceHandle<Engine::C2DCollisionData>
MakeCollisionData(Engine::CResourceManager& _Manager, const std::string& _strName, const std::vector<Maths::CRect>& _Rects,
                  const std::vector<Engine::CCollisionDisk>& _Disks = {});
// A sound without samples (the null sound player plays it).
Engine::CTypedResourceHandle<Engine::CSound> MakeSound(Engine::CResourceManager& _Manager, const std::string& _strName);
// Effect data: a figure (may be empty), its animation and the loop flag.
Engine::CTypedResourceHandle<Engine::CVfxData>
MakeVfxData(Engine::CResourceManager& _Manager, const std::string& _strName,
            const Engine::CTypedResourceHandle<Engine::CCompositeControllerData>& _Figure,
            const Engine::CTypedResourceHandle<Engine::CAnimation>& _Animation, bool _bLoop);
// Trail data: sample life time, count and size.
Engine::CTypedResourceHandle<Engine::CTrailData> MakeTrailData(Engine::CResourceManager& _Manager,
                                                               const std::string& _strName, float _fLifeTime,
                                                               uint32_t _uCount, const Maths::CFloat2& _vSize);
// Map data of columns x rows tiles of the tile size, at the position, every
// cell holding a tile without flags (12 x 9 by default: rows and columns
// cannot be mixed up unnoticed).
Engine::CTypedResourceHandle<TD::CMapData> MakeMapData(Engine::CResourceManager& _Manager, const std::string& _strName,
                                                       uint8_t _uColumns = 12, uint8_t _uRows = 9,
                                                       const Maths::CFloat2& _vTileSize = Maths::CFloat2(77.0f, 77.0f),
                                                       const Maths::CFloat2& _vPosition = Maths::CFloat2());

// The first road tile (row, column) off the pasture and at least two tiles
// from the map's edges, in row order; none on a map without one.
std::optional<std::pair<uint8_t, uint8_t>> InnerRoadTile(const TD::CMap& _Map);

// The running game's parameters and resource paths, made in memory (ids are
// the positions in the lists); the managers held before are deleted.
void SetGameParams(Game::CGame& _Game, const std::vector<float>& _Values);
void SetGameResourcePaths(Game::CGame& _Game, const std::vector<std::string>& _Paths);

// The lines logged while it lives ("[Error] text").
class CLogLines : public Base::CLogger::LineSubscriber
{
public:
    CLogLines() { Base::CLogger::GetInstance().SubscribeToLines(this); }
    ~CLogLines() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    CLogLines(const CLogLines&) = delete;
    CLogLines& operator=(const CLogLines&) = delete;

    void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }
    // The number of lines holding the text (and the level's "[Level]" mark
    // when a level is given).
    int Count(const std::string& _strText, const std::string& _strLevel = "") const;
    void Clear() { m_Lines.clear(); }

    std::vector<std::string> m_Lines;
};
} // namespace TestSupport
