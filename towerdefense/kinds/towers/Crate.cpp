/*
 * Implements a crate that hands its element to the player's tower builder when grabbed and reports
 * to its dispenser when removed. Grab only sets a flag; the crate's states read it on their next
 * update and follow the builder from there.
 */
#include "towerdefense/kinds/towers/Crate.h"

#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/kinds/towers/BombDispenser.h"
#include "towerdefense/kinds/towers/CrateStates.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"

namespace TD
{
CCrate::CCrate(const TemplateHandle& _Template) : CTDObject(_Template), m_CrateTemplate(_Template) {}

CCrate::~CCrate() = default;

void CCrate::ChangeToDefaultState()
{
    ChangeState<CCrateIdleState>(CCrateStateParams(this));
}

void CCrate::UpdateRenderDepth()
{
    CTDObject::UpdateRenderDepth();
    // Sets the two bits on top of the key from the base class: 0x0123 becomes 0xC123.
    m_uRenderDepth |= 0xC000u;
}

void CCrate::Remove()
{
    CBombDispenser* pDispenser = m_pDispenser.Get();
    // Cleared before anything else runs, so a repeated Remove does not tell the dispenser twice.
    m_pDispenser = Base::CWeakPtr<CBombDispenser>();
    // The crate may be gone once this returns.
    CTDObject::Remove();
    if (pDispenser)
        pDispenser->ReleaseCrate();
}

void CCrate::Grab()
{
    ILevelServices* pLevel = GetLevelServices();
    CVUNPlayer* pPlayer = pLevel ? pLevel->GetPlayer() : nullptr;
    if (CPointer* pHand = pPlayer ? pPlayer->GetPlayerHand() : nullptr)
    {
        pHand->DropCurrentTool();
        if (m_CrateTemplate.IsValid())
            pHand->ToggleBuildTower(m_CrateTemplate->GetObjectTemplate());
    }
    // Set last: dropping the builder may raise its dropped event, and a crate already listening
    // would clear the flag again.
    m_bGrabbed = true;
}

void CCrate::SetDispenser(CBombDispenser* _pDispenser)
{
    m_pDispenser = Base::CWeakPtr<CBombDispenser>(_pDispenser);
}

CBombDispenser* CCrate::GetDispenser() const
{
    return m_pDispenser.Get();
}

void CCrate::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CCrateIdleState, CCrateIdleGrabbedState>(_Names);
}
} // namespace TD
