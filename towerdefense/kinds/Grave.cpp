/*
 * Sends aliens out of a grave in squads and lets it crumble when the last squad is done. Update
 * runs on timers: a first delay, then a gap between squads and a shorter-lived count of aliens
 * within each one. The squad and alien counters decide which timer is running, and reaching the
 * maximum level stops the spawning for good.
 */
#include "towerdefense/kinds/Grave.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/kinds/ObstacleStates.h"
#include "towerdefense/level/TD.h"

#include "foundation/Logger.h"

namespace TD
{
namespace
{
Base::CString GraveTemplateName(const CTDActor& _Actor)
{
    return _Actor.GetTemplate().IsValid() ? _Actor.GetTemplate()->GetName() : Base::CString("(none)");
}
} // namespace

CGrave::CGrave(const GraveTemplateHandle& _Template)
    : CAlienObject(ObstacleTemplateHandle(_Template)), m_GraveTemplate(_Template)
{
    // Starts with the squad gap already full, so the first squad comes as soon as the first delay
    // is over.
    if (m_GraveTemplate.IsValid())
        m_fSinceLastSquad = m_GraveTemplate->GetTimeBetween2Squads();
    CountIn();
}

CGrave::~CGrave()
{
    CountOut();
}

void CGrave::ChangeToDefaultState()
{
    ChangeState<CObstacleSpawnState>(CObstacleStateParams(this));
}

bool CGrave::Update(float _fDt)
{
    if (!CAlienObject::Update(_fDt))
        return false;
    if (!m_GraveTemplate.IsValid())
        return true;
    const CGraveTemplate& params = *m_GraveTemplate;
    m_fElapsed += _fDt;
    if (!(m_fElapsed > params.GetTimeBeforeFirstSquad()))
        return true;
    const uint32_t uPerSquad = params.GetAlienPerSquad();
    // Closes a full squad in the update after its last alien. With 3 per squad, the third alien
    // brings the count to 3, and the next update resets it to 0 and starts the gap.
    if (uPerSquad > 0 && m_uAliensInSquad == uPerSquad)
    {
        ++m_uSquadsDone;
        m_fSinceLastAlien = 0.0f;
        m_fSinceLastSquad = 0.0f;
        m_uAliensInSquad = 0;
        return true;
    }
    if (m_bCrumbling || GetLevel() >= GetMaxLevel())
        return true;
    if (m_uAliensInSquad == 0)
    {
        m_fSinceLastSquad += _fDt;
        // The gap also runs after the last squad, so the grave crumbles one full gap later and not
        // at once.
        if (m_fSinceLastSquad < params.GetTimeBetween2Squads())
            return true;
        // Squads of nobody, or nobody to send: it crumbles as if all had come.
        if (m_uSquadsDone >= params.GetSquadCount() || uPerSquad == 0)
        {
            SetLevel(GetMaxLevel());
        }
        else if (!params.GetAlienTemplate().IsValid())
        {
            Base::CLogger::GetInstance().Log("The grave of \"" + GraveTemplateName(*this) +
                                                 "\" has no alien template: it crumbles",
                                             Base::LogLevel::Error);
            SetLevel(GetMaxLevel());
        }
        else
        {
            SpawnAlien();
        }
        return true;
    }
    m_fSinceLastAlien += _fDt;
    // Reached only inside a started squad, where the count lies between 1 and the squad size.
    if (m_fSinceLastAlien >= params.GetTimeBetween2Aliens())
        SpawnAlien();
    return true;
}

void CGrave::OnLevelChanged()
{
    if (GetLevel() >= GetMaxLevel())
        m_bCrumbling = true;
}

void CGrave::SpawnAlien()
{
    // Counted before anything can fail, so an alien that cannot be created still uses up its place
    // and the squads go on to their end.
    ++m_uAliensInSquad;
    m_fSinceLastAlien = 0.0f;
    Base::CActor* pParent = GetParent();
    CTD* pGame = CTD::GetInstance();
    CTDActorManager* pManager = pGame ? pGame->GetActorManager() : nullptr;
    if (!pParent || !pManager || !m_GraveTemplate.IsValid())
    {
        Base::CLogger::GetInstance().Log("The grave of \"" + GraveTemplateName(*this) + "\" without " +
                                             (pParent ? "actor manager" : "parent") + " sends no alien",
                                         Base::LogLevel::Warning);
        return;
    }
    CTDActor* pAlien = pManager->CreateActor(Engine::CResourceHandle(m_GraveTemplate->GetAlienTemplate()));
    if (!pAlien)
        return;
    pAlien->Activate();
    // Map and position are set before the default state starts, so that state finds the alien
    // already placed.
    pAlien->SetMap(GetMap());
    pAlien->SetPosition(GetPosition());
    pAlien->ChangeToDefaultState();
    // The alien joins the grave's parent and becomes its sibling, not its child.
    pParent->AddChild(pAlien);
    pAlien->OnSpawned();
}
} // namespace TD
