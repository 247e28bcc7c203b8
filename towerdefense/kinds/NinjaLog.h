#pragma once

// TD::CNinjaLog: an alien object (factory name "NinjaLog"), the log a ninja
// leaves behind. Left alone for game parameter 30 seconds it brings its ninja
// back: it plays "RespawnNinja", whose "DoEvent" mark spawns its generated
// actor, and leaves the field. Disturbed once (zapped or drilled for a single
// frame, or brought to its maximum level 1) it never respawns and stays until
// it is destroyed. While it exists the current assault is not over.

#include "towerdefense/kinds/AlienObject.h"
#include "towerdefense/kinds/ObstacleStates.h"

namespace TD
{
class CNinjaLog : public CAlienObject
{
    ZK_DECLARE_TYPE(CNinjaLog, CAlienObject)

    // Counted among the alien objects; the respawn timer from game parameter 30.
    explicit CNinjaLog(const ObstacleTemplateHandle& _Template);
    ~CNinjaLog() override;

    // The obstacle's update, then the respawn countdown (false once the
    // respawn starts).
    bool Update(float _fDt) override;
    // The spawn state.
    void ChangeToDefaultState() override;
    // The actor's, then a "DoEvent" spawns the generated actor.
    void OnAnimationMessage(const Engine::CAnimationMessage& _Message) override;
    // No Destroyed event, no generated actor.
    void OnRemoved() override {}

    float GetRespawnTimer() const { return m_fRespawnTimer; }
    bool HasRespawned() const { return m_bRespawned; }
    bool IsDisturbed() const { return m_bDisturbed; }

private:
    float m_fRespawnTimer = 0.0f;
    bool m_bRespawned = false;
    bool m_bDisturbed = false;
};

using CNinjaLogFactory = CTDActorFactoryOf<CNinjaLog, CObstacleTemplate>;

// "RespawnNinja" at level 0; once played, the log leaves the field.
class CNinjaLogRespawnState : public CObstacleState
{
    ZK_DECLARE_TYPE(CNinjaLogRespawnState, CObstacleState)
    const char* GetAnimationName() const override { return "RespawnNinja"; }
    void OnEnter(Base::CState* _pPrevious) override;
    bool Update(float _fDt) override;
};
} // namespace TD
