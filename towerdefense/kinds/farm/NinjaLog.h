#pragma once

// TD::CNinjaLog: a ninja log (factory name "NinjaLog"), an alien object that
// brings its ninja back. Left alone for game parameter 30 seconds, it plays
// "RespawnNinja", whose "DoEvent" message spawns its generated actor (the
// ninja), and then leaves the field (no Destroyed event, no second actor).
// Disturbed once (zapped or drilled for a single frame, or its level brought
// to its maximum 1), it never brings the ninja back and stays until it is
// destroyed. While a log exists the assault is not over (the alien-object
// count).

#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/kinds/farm/AlienObject.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"

namespace TD
{
class CNinjaLog : public CAlienObject
{
    ZK_DECLARE_TYPE(CNinjaLog, CAlienObject)

    // Counted in; the respawn time is game parameter 30.
    explicit CNinjaLog(const ObstacleTemplateHandle& _Template);
    // Counted out.
    ~CNinjaLog() override;

    // The obstacle's update, then the respawn countdown.
    bool Update(float _fDt) override;
    // The spawn state.
    void ChangeToDefaultState() override;
    // The obstacle's names, "Spawn" and the respawn's.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The actor's, then a "DoEvent" spawns the ninja.
    void OnAnimationMessage(const Engine::CAnimationMessage& _Message) override;
    // Nothing: the log leaves without Destroyed and without a second ninja.
    void OnRemoved() override {}
    uint32_t GetMaxLevel() const override { return 1; }

    float GetRespawnTimer() const { return m_fRespawnTimer; }
    bool HasRespawned() const { return m_bRespawned; }
    bool IsDisturbed() const { return m_bDisturbed; }

private:
    float m_fRespawnTimer = 0.0f;
    bool m_bRespawned = false;
    bool m_bDisturbed = false;
};

using CNinjaLogFactory = CTDActorFactoryOf<CNinjaLog, CObstacleTemplate>;

// Level 0, "RespawnNinja"; once played, the log is removed.
class CNinjaLogRespawnState : public CObstacleState
{
    ZK_DECLARE_TYPE(CNinjaLogRespawnState, CObstacleState)
    const char* GetAnimationName() const override { return "RespawnNinja"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};
} // namespace TD
