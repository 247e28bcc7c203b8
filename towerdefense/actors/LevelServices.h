#pragma once

// TD::ILevelServices: what the actors, the kinds and the player's tools ask
// of the level they play in, implemented by TD::CLevel. An actor on the field
// reaches it through its map (CMap::GetLevel); the player's tools, which are
// on no map, through the player, which the game hands the level when one
// starts and takes it back when it ends. The game itself (TD::CTD) is no
// business of theirs: what they need of it the level passes on.

#include "engine/resources/ResourceHandle.h"

#include <cstdint>

namespace Base
{
class CActor;
}

namespace Engine
{
class CProgram;
}

namespace TD
{
class CCow;
class CCreep;
class CMap;
class CObstacleTemplate;
class CTDActorManager;
class CVUNPlayer;

class ILevelServices
{
public:
    // The level's map (null before it is set up).
    virtual CMap* GetMap() const = 0;
    // The game's actor manager and player (null without a game).
    virtual CTDActorManager* GetActorManager() const = 0;
    virtual CVUNPlayer* GetPlayer() const = 0;
    // Adds the actor under the level (the level owns it from then on).
    virtual void AddActor(Base::CActor* _pActor) = 0;
    // The level program, or null before it is made.
    virtual Engine::CProgram* GetScriptProgram() const = 0;
    virtual bool IsFrostEnabled() const = 0;
    virtual const Engine::CTypedResourceHandle<CObstacleTemplate>& GetMushroomsTemplate() const = 0;
    // A creep has spawned: the current assault counts it (nothing without one).
    virtual void OnCreepSpawned(CCreep* _pCreep) = 0;
    // A cow in play leaves it (see CLevel::RemoveCow).
    virtual void RemoveCow(CCow* _pCow) = 0;
    // The player collects cogs (see CVUNPlayer::AddCogs; nothing without player).
    virtual void AddCogs(uint32_t _uCount) = 0;

protected:
    ~ILevelServices() = default;
};
} // namespace TD
