/*
 * Pairs file extensions with the resource classes their handles must hold, through one
 * RegisterFakeLoader call per pair on the manager passed in. Each call builds a loader and a
 * resource info of its own, so the pairs share nothing but that manager. The class headers are
 * included here, where the templates are instantiated, which keeps them out of the header that
 * tests include.
 */
#include "tests/support/FakeLoaders.h"

#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/RtcData.h"
#include "engine/animation/SkinData.h"
#include "engine/animation/TrailData.h"
#include "engine/animation/VfxData.h"

namespace TestSupport
{
void RegisterFakeLoaders(Engine::CResourceManager& _Manager)
{
    // The type name is derived by cutting the first three letters: "tvkcowtemplate" is registered
    // with the type name "cowtemplate", and with a header, as the default argument says.
    RegisterFakeLoader<TD::CCowTemplate>(_Manager, "tvkcowtemplate");
    // The extension need not follow the class name: creeps are stored under "alien", and deck
    // objects below under "object". A wrong pair would give a handle of the wrong class.
    RegisterFakeLoader<TD::CCreepTemplate>(_Manager, "tvkalientemplate");
    RegisterFakeLoader<TD::CGearTemplate>(_Manager, "tvkgeartemplate");
    RegisterFakeLoader<TD::CTowerTemplate>(_Manager, "tvktowertemplate");
    RegisterFakeLoader<TD::CDeckObjectTemplate>(_Manager, "tvkobjecttemplate");
    RegisterFakeLoader<TD::CObstacleTemplate>(_Manager, "tvkobstacletemplate");
    RegisterFakeLoader<TD::CBarneyTemplate>(_Manager, "tvkbarneytemplate");
    RegisterFakeLoader<TD::CGraveTemplate>(_Manager, "tvkgravetemplate");
    RegisterFakeLoader<TD::CZapperTemplate>(_Manager, "tvkzappertemplate");
    RegisterFakeLoader<TD::CTowerProjectileTemplate>(_Manager, "tvktowerprojectile");
    RegisterFakeLoader<TD::CCrateTemplate>(_Manager, "tvkcratetemplate");
    RegisterFakeLoader<TD::CTDActorTemplate>(_Manager, "tvkactortemplate");
    RegisterFakeLoader<Engine::CSkinData>(_Manager, "tvkskin");
    RegisterFakeLoader<Engine::CAnimation>(_Manager, "tvkanimation");
    RegisterFakeLoader<Engine::C2DCollisionData>(_Manager, "tvk2dcollision");
    RegisterFakeLoader<Engine::CVfxData>(_Manager, "tvkvfx");
    RegisterFakeLoader<Engine::CRtcData>(_Manager, "tvkrtc");
    RegisterFakeLoader<Engine::CTrailData>(_Manager, "tvktrail");
}
} // namespace TestSupport
