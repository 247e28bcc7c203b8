#include "towerdefense/kinds/NinjaLog.h"

#include "game/Game.h"

#include "engine/animation/Animation.h"

namespace TD
{
namespace
{
// Seconds before a log left alone brings its ninja back.
constexpr uint32_t NinjaLogRespawnParam = 30;
// The animation message that marks the moment of an effect.
constexpr int32_t NinjaLogDoEventMessage = 5;
} // namespace

CNinjaLog::CNinjaLog(const ObstacleTemplateHandle& _Template) : CAlienObject(_Template)
{
    m_fRespawnTimer = GetGameParam(NinjaLogRespawnParam);
    CountIn();
}

CNinjaLog::~CNinjaLog()
{
    CountOut();
}

void CNinjaLog::ChangeToDefaultState()
{
    ChangeState<CObstacleSpawnState>(CObstacleStateParams(this));
}

bool CNinjaLog::Update(float _fDt)
{
    if (!CAlienObject::Update(_fDt))
        return false;
    if (GetLevel() < GetMaxLevel() && !m_bRespawned && GetFlashTime() == 0.0f && !m_bDisturbed)
    {
        m_fRespawnTimer -= _fDt;
        if (m_fRespawnTimer > 0.0f)
            return true;
        ChangeState<CNinjaLogRespawnState>(CObstacleStateParams(this));
        m_bRespawned = true;
        return false;
    }
    m_bDisturbed = true;
    return true;
}

void CNinjaLog::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    CAlienObject::OnAnimationMessage(_Message);
    if (_Message.m_iMessageTypeID == NinjaLogDoEventMessage)
        SpawnGeneratedActor();
}

void CNinjaLogRespawnState::OnEnter(Base::CState* _pPrevious)
{
    // Level 0 before the animation, so that its plain name plays.
    CTDActorState::OnEnter(_pPrevious);
    GetObstacle()->SetLevel(0);
    PlayStateAnimation();
}

bool CNinjaLogRespawnState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    return RemoveActorWhenAnimationOver();
}
} // namespace TD
