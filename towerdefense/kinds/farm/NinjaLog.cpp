/*
 * Counts down while the log is left alone, then hands over to the respawn state. That state plays
 * its animation, whose message makes the generated actor, and removes the log at the end. Two
 * flags that are never cleared steer this: one lets the respawn start only once, the other stops
 * the countdown for good.
 */
#include "towerdefense/kinds/farm/NinjaLog.h"

#include "engine/animation/Animation.h"

#include "game/Game.h"

namespace TD
{
namespace
{
constexpr int32_t NinjaLogDoEventMessage = 5;
} // namespace

CNinjaLog::CNinjaLog(const ObstacleTemplateHandle& _Template)
    : CAlienObject(_Template), m_fRespawnTimer(GetGameParam(30))
{
    CountIn();
}

CNinjaLog::~CNinjaLog()
{
    CountOut();
}

bool CNinjaLog::Update(float _fDt)
{
    if (!CAlienObject::Update(_fDt))
        return false;
    if (GetLevel() < GetMaxLevel() && !m_bRespawned && GetFlashTime() == 0.0f && !m_bDisturbed)
    {
        m_fRespawnTimer -= _fDt;
        if (m_fRespawnTimer <= 0.0f)
        {
            ChangeState<CNinjaLogRespawnState>(CObstacleStateParams(this));
            m_bRespawned = true;
            return false;
        }
        return true;
    }
    // Updates after the respawn has started also end up here, so this flag alone does not prove
    // that the log was zapped or drilled.
    m_bDisturbed = true;
    return true;
}

void CNinjaLog::ChangeToDefaultState()
{
    ChangeState<CObstacleSpawnState>(CObstacleStateParams(this));
}

void CNinjaLog::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    CAlienObject::OnAnimationMessage(_Message);
    if (_Message.m_iMessageTypeID == NinjaLogDoEventMessage)
        SpawnGeneratedActor();
}

void CNinjaLogRespawnState::OnEnter(Base::CState* _pPrevious)
{
    // Level 0 first, so that the plain name plays.
    GetObstacle()->SetLevel(0);
    CObstacleState::OnEnter(_pPrevious);
}

bool CNinjaLogRespawnState::Update(float _fDt)
{
    if (!CObstacleState::Update(_fDt))
        return false;
    if (!IsAnimationOver())
        return true;
    // Removal waits for the end of the animation because the message that spawns the ninja comes
    // while it plays.
    GetObstacle()->Remove();
    return false;
}

void CNinjaLog::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CAlienObject::ListPlayedAnimations(_Names);
    AppendStateAnimations<CObstacleSpawnState, CNinjaLogRespawnState>(_Names);
}
} // namespace TD
