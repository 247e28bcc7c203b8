#pragma once

// TD::CObstacle: a field object standing on a tile (factory name "Obstacle"):
// the haystacks and rocks of the level's set-up, and, through subclasses,
// mushrooms, portals, graves and ninja logs. It is destroyed in steps: its
// level counts the steps lost (0 when whole) and every level but 0 gives its
// animations the suffix "Level" + (level + 1). At its maximum level it plays
// "Destruction" and leaves the field, raising Destroyed and spawning its
// generated actor.
//
// What destroys it is its template's: the zapper when "DestroyedByZapper" is
// set (each "DestructionTime" of unbroken zapping costs a level), a drill
// whose flash, in the colour (0.302, 0.278, 0.2), keeps itself going once
// started, or a shock wave (SetLevel with the maximum level). The states are
// ObstacleStates.h.

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDObject.h"
#include "towerdefense/formats/ObstacleTemplate.h"

#include "foundation/Event.h"

#include <cstdint>

namespace TD
{
class CTDActorManager;

class CObstacle : public CTDObject
{
    ZK_DECLARE_TYPE(CObstacle, CTDObject)

    using ObstacleTemplateHandle = Engine::CTypedResourceHandle<CObstacleTemplate>;
    using DestroyedSubscriber = Base::CEventSubscriber<void()>;

    // Level 0; the drill's flash colour when the zapper cannot destroy it.
    explicit CObstacle(const ObstacleTemplateHandle& _Template);
    ~CObstacle() override = default;

    // The field object's update; a flash started by a drill is kept running.
    bool Update(float _fDt) override;
    // The idle state.
    void ChangeToDefaultState() override;
    // Name + "Level" + (level + 1) at every level but 0.
    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // "Idle" and "BeingDestroyed" at every level below the maximum,
    // "DestructionTransition" at each but 0, "Destruction" (played at level 0).
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The name at that level (GetVariantName's).
    static Base::CString LevelVariant(const Base::CString& _strName, uint32_t _uLevel);
    // The actor, then again with the flash colour while the flash time runs.
    void Render(Engine::CRenderer& _Renderer) override;
    // A hit (the flash restarted) only when "DestroyedByZapper".
    bool OnZapped() override;
    // Destroyed, then the generated actor.
    void OnRemoved() override;

    virtual uint32_t GetMaxLevel() const { return 1; }
    virtual void OnLevelChanged() {}

    uint32_t GetLevel() const { return m_uLevel; }
    // The level, then OnLevelChanged.
    void SetLevel(uint32_t _uLevel);
    void IncreaseLevel();
    // Nothing at level 0.
    void DecreaseLevel();
    void StartHitFlash();
    void StopHitFlash();

    const ObstacleTemplateHandle& GetObstacleTemplate() const { return m_ObstacleTemplate; }
    bool IsDestroyedByZapper() const;

    ZK_EVENT_ACCESSORS(Destroyed, DestroyedSubscriber)

private:
    Base::CEvent<void()> m_EventDestroyed;
    ObstacleTemplateHandle m_ObstacleTemplate;
    uint32_t m_uLevel = 0;
};

using CObstacleFactory = CTDActorFactoryOf<CObstacle, CObstacleTemplate>;

// The field objects registered on the map that are obstacles.
uint32_t GetObstacleCount(const CMap& _Map);
// A new obstacle of the template, made by the actor manager, at the centre of
// the map's cell, active, in its first state, on the map and a child of it;
// null for an invalid handle. A cell outside the grid and a missing manager
// fail their checks.
CObstacle* CreateActorOnTile(CMap& _Map, CTDActorManager* _pManager, const Engine::CResourceHandle& _Template,
                             uint8_t _uRow, uint8_t _uColumn);
} // namespace TD
