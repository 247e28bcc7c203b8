/*
 * Runs a grave's timetable as a small counter machine stepped once per update. After the opening
 * delay, the count of aliens in the current squad tells which wait is running: at 0 the wait
 * between squads, otherwise the wait between two aliens. SpawnAlien moves that count on, and
 * Update closes a full squad on the following frame. When the squads are done the level is set to
 * its maximum, and a one-way flag then ends all spawning. The constructor and destructor must stay
 * paired, since they count the grave in and out.
 */
#include "towerdefense/kinds/farm/Grave.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"
#include "towerdefense/actors/LevelServices.h"

#include "foundation/Logger.h"

#include <algorithm>

namespace TD
{
namespace
{
CGrave::GraveTemplateHandle GraveTemplateOf(const CObstacle::ObstacleTemplateHandle& _Template)
{
    // Another kind of template gives an empty handle instead of stopping the game, so each use of
    // m_GraveTemplate has to test IsValid first.
    if (_Template.IsValid() && _Template->IsKindOf(CGraveTemplate::StaticTypeId()))
        return CGrave::GraveTemplateHandle(_Template);
    Base::CLogger::GetInstance().Log("A grave is made from a template that is not a grave template: it sends no alien",
                                     Base::LogLevel::Error);
    return CGrave::GraveTemplateHandle();
}
} // namespace

CGrave::CGrave(const ObstacleTemplateHandle& _Template)
    : CAlienObject(_Template), m_GraveTemplate(GraveTemplateOf(_Template))
{
    CountIn();
    // The wait between squads starts already full, so the first squad comes as soon as the opening
    // delay has passed.
    if (m_GraveTemplate.IsValid())
        m_fSinceLastSquad = m_GraveTemplate->GetTimeBetween2Squads();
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
    const Base::CState* pState = GetCurrentState();
    // Crumbling (the destruction state puts the level back to 0): no more,
    // then or after.
    if (m_bCrumbling || (pState && pState->IsKindOf(CObstacleDestructionState::StaticTypeId())))
    {
        m_bCrumbling = true;
        return true;
    }
    if (!m_GraveTemplate.IsValid())
    {
        // The test keeps SetLevel, and the OnLevelChanged it triggers, from running again on each
        // frame.
        if (GetLevel() < GetMaxLevel())
            SetLevel(GetMaxLevel());
        return true;
    }
    const CGraveTemplate& grave = *m_GraveTemplate;
    m_fElapsed += _fDt;
    if (!(m_fElapsed > grave.GetTimeBeforeFirstSquad()))
        return true;
    const uint32_t uPerSquad = grave.GetAlienPerSquad();
    // Without the test for 0, an empty squad would match at once (0 == 0) and be counted done each
    // frame, skipping its wait.
    if (uPerSquad > 0 && m_uAliensInSquad == uPerSquad)
    {
        ++m_uSquadsDone;
        // The wait for the next squad runs from the last alien.
        m_fSinceLastSquad = m_fSinceLastAlien + _fDt;
        m_fSinceLastAlien = 0.0f;
        m_uAliensInSquad = 0;
        return true;
    }
    if (GetLevel() >= GetMaxLevel())
    {
        m_bCrumbling = true;
        return true;
    }
    if (m_uAliensInSquad == 0)
    {
        m_fSinceLastSquad += _fDt;
        // The third bound matters for the first squad, whose wait was filled in advance. With a
        // wait of 10, a delay of 3, 3.02 elapsed and a frame of 0.05, the bounds are 0.05, 0.05
        // and 0.02, so the alien counts as 0.02 s old.
        if (m_fSinceLastSquad >= grave.GetTimeBetween2Squads())
        {
            // What the wait ran past its time (at most this frame's) counts
            // for the next: the timings do not stretch with the frame time.
            const float fPast = std::min({m_fSinceLastSquad - grave.GetTimeBetween2Squads(), _fDt,
                                          m_fElapsed - grave.GetTimeBeforeFirstSquad()});
            // Tested only once the wait is over, so the grave stands one more full wait after its
            // last squad.
            if (m_uSquadsDone >= grave.GetSquadCount())
                SetLevel(GetMaxLevel());
            else if (uPerSquad == 0)
            {
                // An empty squad.
                ++m_uSquadsDone;
                m_fSinceLastSquad = fPast;
            }
            else
                SpawnAlien(fPast);
        }
    }
    else
    {
        m_fSinceLastAlien += _fDt;
        // At most one alien comes per frame, and the excess carries over: with 0.5 s between
        // aliens, a frame of 1.2 s from zero sends one and leaves 0.7, so the next frame sends
        // another.
        if (m_fSinceLastAlien >= grave.GetTimeBetween2Aliens())
            SpawnAlien(std::min(m_fSinceLastAlien - grave.GetTimeBetween2Aliens(), _fDt));
    }
    return true;
}

void CGrave::SpawnAlien(float _fSince)
{
    // Counted before anything can fail, so a missing template or manager cannot hold up the
    // timetable.
    ++m_uAliensInSquad;
    m_fSinceLastAlien = _fSince;
    ILevelServices* pLevel = GetLevelServices();
    CTDActorManager* pManager = pLevel ? pLevel->GetActorManager() : nullptr;
    Base::CActor* pParent = GetParent();
    const bool bTemplate = m_GraveTemplate.IsValid() && m_GraveTemplate->GetAlienTemplate().IsValid();
    CTDActor* pAlien = bTemplate && pManager && pParent ? pManager->CreateActor(m_GraveTemplate->GetAlienTemplate()) : nullptr;
    if (!pAlien)
    {
        if (!m_bAlienFailureLogged)
            Base::CLogger::GetInstance().Log("A grave has no alien template, actor manager or parent: its aliens do not come",
                                             Base::LogLevel::Error);
        m_bAlienFailureLogged = true;
        return;
    }
    pAlien->Activate();
    pAlien->SetMap(GetMap());
    pAlien->SetPosition(GetPosition());
    pAlien->ChangeToDefaultState();
    pParent->AddChild(pAlien);
    pAlien->OnSpawned();
}

void CGrave::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CAlienObject::ListPlayedAnimations(_Names);
    AppendStateAnimations<CObstacleSpawnState>(_Names);
}
} // namespace TD
