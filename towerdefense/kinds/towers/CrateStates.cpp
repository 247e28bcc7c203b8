/*
 * Takes a crate from waiting to grabbed and then to removal or back to waiting. The builder's
 * events only set or clear flags, and the next Update acts on them, so no state is changed and no
 * crate removed in the middle of an event. The builder holds pointers to this state's subscribers,
 * so they have to be unregistered before the state goes.
 */
#include "towerdefense/kinds/towers/CrateStates.h"

#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/towers/Crate.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

namespace TD
{
CCrateStateParams::CCrateStateParams(CCrate* _pCrate) : CTDActorStateParams(_pCrate), m_pCrate(_pCrate) {}

bool CCrateIdleState::Update(float _fDt)
{
    if (!CCrateState::Update(_fDt))
        return false;
    if (m_pActor->WasGrabbed())
        ChangeTo<CCrateIdleGrabbedState>();
    return true;
}

CCrateIdleGrabbedState::CCrateIdleGrabbedState()
    : m_DroppedSubscriber(this, &CCrateIdleGrabbedState::OnBuilderDropped),
      m_BuiltSubscriber(this, &CCrateIdleGrabbedState::OnElementBuilt)
{
}

CCrateIdleGrabbedState::~CCrateIdleGrabbedState()
{
    Unsubscribe();
}

void CCrateIdleGrabbedState::OnEnter(Base::CState* _pPrevious)
{
    CCrateState::OnEnter(_pPrevious);
    m_bBuilt = false;
    Unsubscribe();
    ILevelServices* pLevel = m_pActor->GetLevelServices();
    CVUNPlayer* pPlayer = pLevel ? pLevel->GetPlayer() : nullptr;
    // Without a level, player or builder nothing is listened to, and the state stays until the
    // grabbed flag is cleared from elsewhere.
    m_pBuilder = pPlayer ? pPlayer->GetBuildTowerTool() : nullptr;
    if (m_pBuilder)
    {
        m_pBuilder->RegisterToEventDropped(&m_DroppedSubscriber);
        m_pBuilder->RegisterToEventElementBuilt(&m_BuiltSubscriber);
    }
}

bool CCrateIdleGrabbedState::Update(float _fDt)
{
    if (!CCrateState::Update(_fDt))
        return false;
    // Tested before the grabbed flag: when a build and a drop both arrive between two updates, the
    // crate is removed instead of going back to idle.
    if (m_bBuilt)
    {
        // Nothing of the crate or of this state is used afterwards.
        m_pActor->Remove();
        return false;
    }
    if (!m_pActor->WasGrabbed())
        ChangeTo<CCrateIdleState>();
    return true;
}

void CCrateIdleGrabbedState::OnLeave(Base::CState* _pNext)
{
    Unsubscribe();
    CCrateState::OnLeave(_pNext);
}

void CCrateIdleGrabbedState::OnBuilderDropped(CPlayerSkill* /*_pTool*/)
{
    m_pActor->ClearGrabbed();
}

void CCrateIdleGrabbedState::OnElementBuilt(CBuildTower* /*_pBuilder*/, CTDActorFromDeck* /*_pElement*/)
{
    m_bBuilt = true;
}

void CCrateIdleGrabbedState::Unsubscribe()
{
    // The null pointer makes repeated calls harmless; OnEnter, OnLeave and the destructor all come
    // through here.
    if (!m_pBuilder)
        return;
    m_pBuilder->UnregisterFromEventDropped(&m_DroppedSubscriber);
    m_pBuilder->UnregisterFromEventElementBuilt(&m_BuiltSubscriber);
    m_pBuilder = nullptr;
}
} // namespace TD
