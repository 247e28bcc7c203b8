#include "tests/support/FakeLoaders.h"

#include "towerdefense/actors/BarneyTemplate.h"
#include "towerdefense/actors/CowTemplate.h"
#include "towerdefense/actors/CrateTemplate.h"
#include "towerdefense/actors/CreepTemplate.h"
#include "towerdefense/actors/DeckObjectTemplate.h"
#include "towerdefense/actors/GearTemplate.h"
#include "towerdefense/actors/GraveTemplate.h"
#include "towerdefense/actors/ObstacleTemplate.h"
#include "towerdefense/actors/TowerProjectileTemplate.h"
#include "towerdefense/actors/TowerTemplate.h"
#include "towerdefense/actors/ZapperTemplate.h"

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
    RegisterFakeLoader<TD::CCowTemplate>(_Manager, "tvkcowtemplate");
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
