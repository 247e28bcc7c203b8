#pragma once

// Sim::CFarm: the small level the headless scenarios play, built in memory
// (every resource made with GetResource and entered as loaded):
//
//   a 6 x 4 map of 77-unit tiles at (0, 0) (or the origin of the options),
//   462 x 308, on the "White" background (a 4 x 4 white texture); row 1 is
//   the path: column 0 "MainEntrance|Path", columns 1-3 "Path", column 4
//   "Path|Pasture|GrabPoint", column 5 "Pasture|CowSpawn"; (0, 5) and (2, 5)
//   are "Pasture"; the creeps come in along "38.5 115.5,346.5 115.5" (from
//   the origin) and go back the other way. With towers, (0, 1) and (2, 1) are "Buildable|Tower".
//
//   one skin for every actor (a 40 x 40 quad, "ROOT/Pivot" at (20, 36)) and one
//   collision rectangle (4, 4)-(36, 36); templates without animations: the cow
//   (Speed 1), Barney (no cog), the grunt (Speed 1.5, HitPoints 10, Threat 1),
//   the cannon (ImpactPower 5, Range 2, DamageRange 0, OverclockDuration 1,
//   ShootingDelay 0.5, no projectile), the gear (GearValue 1, LifeTime 5,
//   GrabRange 1); speeds and ranges as the files give them, in tiles (the
//   templates hold world units, 77 a tile);
//
//   the level: no script project, one wave of two grunts (0 s and 1.5 s, main
//   entrance), every skill off, no deck element, 10 cogs at the start; the
//   tower template with towers.
//
// The class names of the templates are options, so that the harness's own
// tests can play the farm with test kinds.
//
// With real kinds (m_strKindsRoot, the folder holding a built Data: the
// content target's output) the farm plays the templates of the game's
// default content instead of its own: the grunt, the cow, the cannon and
// Barney are loaded from their files ("Data/Actors/..."), the gear is the
// built resource path 7's, and the harness reads the built parameters and
// resource paths (CLevelSim::BuildFarm). The map, the wave and the level
// stay the farm's; the creep options and class names are not used.

#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/TDLevelInfoData.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "engine/animation/SkinData.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/2DVector.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Sim
{
// The values of the game's start-up parameters (the content set's sources),
// and its resource paths as file names ("Data\Paths\<name>.tvkres"), the
// path 7 naming the farm's gear template.
std::vector<float> StartUpParams();
std::vector<std::string> StartUpResourcePaths();

struct SWaveEntry
{
    float m_fTime = 0.0f;
    int32_t m_iEntrance = -1;
};

struct SFarmOptions
{
    // "Buildable|Tower" at (0, 1) and (2, 1) and the cannon as the level's
    // tower template.
    bool m_bTowers = false;
    int32_t m_iStartingCogs = 10;
    // Tiles per second (the builder stores world units, 77 a tile).
    float m_fCreepSpeed = 1.5f;
    float m_fCreepHitPoints = 10.0f;
    std::vector<SWaveEntry> m_Wave = {{0.0f, -1}, {1.5f, -1}};
    std::string m_strCowClass = "Cow";
    std::string m_strCreepClass = "Grunt";
    std::string m_strTowerClass = "CannonTower";
    std::string m_strGearClass = "Gear";
    std::string m_strBarneyClass = "Barney";
    // The folder holding a built Data whose templates the farm plays (empty:
    // the farm's own).
    std::string m_strKindsRoot;
    // The map's top-left corner in world units.
    Maths::CFloat2 m_Origin{0.0f, 0.0f};
};

// The template files the farm plays with real kinds.
inline constexpr const char* BuiltCreepFile = "Data/Actors/Creeps/Grunt.tvkalientemplate";
inline constexpr const char* BuiltCowFile = "Data/Actors/Field/Cow.tvkcowtemplate";
inline constexpr const char* BuiltTowerFile = "Data/Actors/Towers/CannonTower.tvktowertemplate";
inline constexpr const char* BuiltBarneyFile = "Data/Actors/Field/Barney.tvkbarneytemplate";

class CFarm
{
public:
    template <class T> using Handle = Engine::CTypedResourceHandle<T>;

    static constexpr const char* GearTemplateName = "Data\\Sim\\Gear.tvkgeartemplate";
    static constexpr const char* LevelFileName = "Data\\Sim\\Farm.tvklevel";

    CFarm(Engine::CResourceManager& _Manager, const SFarmOptions& _Options);
    ~CFarm();
    CFarm(const CFarm&) = delete;
    CFarm& operator=(const CFarm&) = delete;

    // The level info the game plays (its step file is the level's name).
    TD::CTDLevelInfo& GetLevelInfo() const { return *m_pLevelInfo; }
    const Handle<TD::CLevelData>& GetLevelData() const { return m_Level; }
    const Handle<TD::CMapData>& GetMapData() const { return m_Map; }
    const Handle<TD::CCreepTemplate>& GetCreepTemplate() const { return m_Creep; }
    const Handle<TD::CTowerTemplate>& GetTowerTemplate() const { return m_Tower; }

    // Writes the set by the game's savers (text trees with their headers)
    // under the working folder, at the resources' names ("Data\\Sim\\..."),
    // and the texture as "Data\\Sim\\White.png". False with the reason.
    bool WriteFiles(std::string& _strError) const;

private:
    template <class T> Handle<T> Make(const std::string& _strName);

    Engine::CResourceManager& m_Manager;
    // Every resource of the set but the texture, in the order they are written.
    std::vector<std::pair<Engine::CResourceHandle, std::string>> m_Saved;
    Handle<Engine::CMaterial> m_White;
    Handle<TD::CMapData> m_Map;
    Handle<TD::CLevelData> m_Level;
    Handle<TD::CCreepTemplate> m_Creep;
    Handle<TD::CTowerTemplate> m_Tower;
    std::unique_ptr<TD::CTDLevelInfo> m_pLevelInfo;
};

// The skin of every farm actor: joints "ROOT", "ROOT/Body" and "ROOT/Pivot"
// at (20, 36), a 40 x 40 quad on the body, drawn with the material.
Engine::CTypedResourceHandle<Engine::CSkinData>
MakeBodySkin(Engine::CResourceManager& _Manager, const std::string& _strName,
             const Engine::CTypedResourceHandle<Engine::CMaterial>& _Material);

// An in-memory level info (its data named after the level) whose step is the
// level file.
std::unique_ptr<TD::CTDLevelInfo> MakeLevelInfo(Engine::CResourceManager& _Manager, const std::string& _strLevelFile);

// A loaded material named _strName over a 4 x 4 white RGBA texture named
// after it ("<folder>\\<name>.png").
Engine::CTypedResourceHandle<Engine::CMaterial> MakeWhiteMaterial(Engine::CResourceManager& _Manager,
                                                                  const std::string& _strName);
} // namespace Sim
