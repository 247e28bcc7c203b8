/*
 * Walks a boss to the pastures and back to the exit, gathering cows on both legs instead of
 * turning home with the first. The walking states look for an objective before each move, and a
 * find takes up the whole update. Carried cows are held in one list, which is emptied by release,
 * by escape or by the boss's destruction. Decoys are never carried, only remembered as refused.
 */
#include "towerdefense/kinds/creeps/Boss.h"

#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/farm/Portal.h"

#include "game/Game.h"

#include <algorithm>

namespace TD
{
namespace
{
// The most life one hit takes from a boss.
constexpr uint32_t BossHitCapParam = 61;

// Crosses from the objective interface to the actor behind it; null when there is none, which
// callers must allow for.
CTDActor* BossObjectiveActor(ICreepObjective* _pObjective)
{
    return _pObjective ? dynamic_cast<CTDActor*>(_pObjective) : nullptr;
}

// The start of both walking states: false when the boss dies instead.
bool BossWalkStep(CBoss& _Boss)
{
    // After a false the caller returns at once, since the state has already changed to dying.
    _Boss.RequestWalkAnimationRate();
    if (!_Boss.IsDead())
        return true;
    _Boss.ChangeState<CCreepDieState>(CCreepStateParams(&_Boss));
    return false;
}
} // namespace

CBoss::CBoss(const CreepTemplateHandle& _Template) : CCreep(_Template) {}

CBoss::~CBoss()
{
    // The cows must not keep a carrier that is gone.
    std::vector<ICreepObjective*> cows;
    // The list is emptied before the cows are told, so a cow that calls back into ForgetObjective
    // cannot disturb the loop.
    cows.swap(m_CarriedCows);
    for (ICreepObjective* pCow : cows)
        pCow->OnReleased();
}

void CBoss::ChangeToDefaultState()
{
    ChangeState<CBossSpawnState>(CCreepStateParams(this));
}

// Only the one candidate of the base search is weighed. If it was refused the result is null, not
// the next best, and the boss walks on until the search finds something else.
ICreepObjective* CBoss::FindNewObjective() const
{
    ICreepObjective* pObjective = FindObjective();
    if (!pObjective)
        return nullptr;
    const CTDActor* pActor = BossObjectiveActor(pObjective);
    for (const Base::CWeakPtr<CTDActor>& refused : m_Refused)
        if (pActor && refused.Get() == pActor)
            return nullptr;
    return pObjective;
}

void CBoss::GrabObjective(ICreepObjective* _pObjective)
{
    if (!_pObjective)
        return;
    // The number is the count of cows carried so far: the first gets 0, the second 1. A decoy is
    // given one too but does not use it up.
    _pObjective->OnGrabbedAt(this, int32_t(m_CarriedCows.size()));
    if (dynamic_cast<CCow*>(_pObjective))
    {
        m_CarriedCows.push_back(_pObjective);
        return;
    }
    // A decoy is told and left; it stays findable while it goes, so the boss
    // remembers not to take it again (it would stand before it for ever).
    m_Refused.erase(std::remove_if(m_Refused.begin(), m_Refused.end(),
                                   [](const Base::CWeakPtr<CTDActor>& _Weak) { return !_Weak.IsValid(); }),
                    m_Refused.end());
    if (CTDActor* pActor = BossObjectiveActor(_pObjective))
        m_Refused.emplace_back(pActor);
}

void CBoss::ReleaseObjective()
{
    std::vector<ICreepObjective*> cows;
    cows.swap(m_CarriedCows);
    for (ICreepObjective* pCow : cows)
        pCow->OnReleased();
}

void CBoss::MoveObjective(float _fDistance)
{
    for (size_t i = 0; i < m_CarriedCows.size(); ++i)
        m_CarriedCows[i]->MoveAlongPath(_fDistance);
}

void CBoss::DropObjective()
{
    // Unlike ReleaseObjective, this reports the cows as abducted, which means they are lost and
    // not set free.
    CCreep::DropObjective();
    std::vector<ICreepObjective*> cows;
    cows.swap(m_CarriedCows);
    for (ICreepObjective* pCow : cows)
        pCow->OnAbducted();
}

void CBoss::TakeDamage(float _fAmount)
{
    // With a cap of 50, a hit of 80 takes 50 and a hit of 30 takes 30.
    CCreep::TakeDamage(std::min(GetGameParam(BossHitCapParam), _fAmount));
}

void CBoss::ForgetObjective(ICreepObjective* _pObjective)
{
    CCreep::ForgetObjective(_pObjective);
    m_CarriedCows.erase(std::remove(m_CarriedCows.begin(), m_CarriedCows.end(), _pObjective),
                        m_CarriedCows.end());
}

void CBoss::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    // Holds the states a boss can enter here; one added later belongs in this list too.
    AppendStateAnimations<CBossSpawnState, CBossGoToPasturesState, CBossGoToCropCircleState, CBossEscapeState,
                          CCreepDieState>(_Names);
    _Names.emplace_back(PreviewAnimation);
}

void CBoss::ResumeGoToCow()
{
    CMap* pMap = GetMap();
    if (pMap)
        CloseAllPortals(*pMap);
    SetThreat(GetParams().m_fThreat);
    if (pMap)
    {
        // The decoys are the deck objects that creeps take for cows.
        std::vector<CDeckObject*> deckObjects;
        pMap->GetAllDeckObjects(deckObjects);
        // Weak pointers are gathered first because making a cog may remove decoys; one that has
        // gone gives null and is passed over.
        std::vector<Base::CWeakPtr<CTDActor>> decoys;
        for (CDeckObject* pObject : deckObjects)
            if (dynamic_cast<ICreepObjective*>(pObject))
                decoys.emplace_back(pObject);
        for (const Base::CWeakPtr<CTDActor>& decoy : decoys)
            if (CDeckObject* pDecoy = static_cast<CDeckObject*>(decoy.Get()))
                pDecoy->GenerateCog();
    }
    ChangeState<CBossGoToPasturesState>(CCreepStateParams(this));
}

// States.

bool CBossSpawnState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        GetCreep()->ResumeGoToCow();
    return true;
}

bool CBossGoToPasturesState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    // The cast is unchecked, so this state may only be given to a CBoss.
    CBoss& boss = static_cast<CBoss&>(*GetCreep());
    if (!BossWalkStep(boss))
        return true;
    if (ICreepObjective* pObjective = boss.FindNewObjective())
    {
        boss.GrabObjective(pObjective);
        return true;
    }
    // Reached only when nothing is left to grab, so the boss takes what it finds at the end of the
    // path before it turns back.
    if (boss.IsAtEndOfInboundPath())
    {
        boss.TurnBack();
        ChangeTo<CBossGoToCropCircleState>();
    }
    else if (boss.HasReachedExit())
    {
        ChangeTo<CBossEscapeState>();
    }
    else
    {
        boss.Advance(boss.GetSpeed() * _fDt);
    }
    return true;
}

bool CBossGoToCropCircleState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    CBoss& boss = static_cast<CBoss&>(*GetCreep());
    if (!BossWalkStep(boss))
        return true;
    // Cows are still picked up on the way out, in addition to those already carried.
    if (ICreepObjective* pObjective = boss.FindNewObjective())
    {
        boss.GrabObjective(pObjective);
        return true;
    }
    if (boss.HasReachedExit())
        ChangeTo<CBossEscapeState>();
    else
        boss.Advance(boss.GetSpeed() * _fDt);
    return true;
}

void CBossEscapeState::OnEnter(Base::CState* _pPrevious)
{
    CCreepState::OnEnter(_pPrevious);
    // The cows count as abducted as soon as the escape begins; the boss itself leaves the map only
    // when the animation is over.
    GetCreep()->DropObjective();
}

bool CBossEscapeState::Update(float _fDt)
{
    if (!CCreepState::Update(_fDt))
        return false;
    if (IsAnimationOver())
        GetCreep()->UnregisterFromMap();
    return true;
}
} // namespace TD
