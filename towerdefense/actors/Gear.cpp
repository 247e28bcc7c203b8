/*
 * Holds a gear's age, flags and parameters, from which its states decide what comes next. Update
 * only ages the gear, and Grab only sets flags; neither changes the state. The idle and alert
 * states read those answers on their own updates, so a grab during the spawn animation takes
 * effect once the gear is idle.
 */
#include "towerdefense/actors/Gear.h"

#include "towerdefense/actors/GearStates.h"
#include "towerdefense/actors/TDActorVacuumedState.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/GearTemplate.h"

#include <algorithm>
#include <vector>

namespace TD
{
CGear::CGear(const GearTemplateHandle& _Template) : CTDObject(TemplateHandle(_Template))
{
    if (_Template.IsValid())
        m_Params = _Template->GetParams();
}

CGear::~CGear() = default;

bool CGear::Update(float _fDt)
{
    if (!CTDObject::Update(_fDt))
        return false;
    m_fAge += _fDt;
    return true;
}

void CGear::ChangeToDefaultState()
{
    ChangeState<CGearSpawnFromTowerState>(CGearStateParams(this));
}

void CGear::UpdateRenderDepth()
{
    CTDObject::UpdateRenderDepth();
    // The OR sets the top two bits of each 16-bit half and keeps the other bits, so 0x00010002
    // becomes 0xC001C002.
    m_uRenderDepth |= 0xC000C000u;
}

void CGear::Grab()
{
    m_bGrabbed = true;
    m_bVacuumable = false;
}

bool CGear::CanBeTaken() const
{
    if (m_bGrabbed || IsBeingVacuumed())
        return false;
    const Base::CState* pState = GetCurrentState();
    // A gear without a state can still be taken. The flight and register states need no test here,
    // as they follow a grab and the flag has already answered.
    return !pState || !pState->IsKindOf(CGearDespawnState::StaticTypeId());
}

bool CGear::IsExpired() const
{
    return m_Params.GetLifeTime() <= m_fAge;
}

bool CGear::IsAlerting() const
{
    // The -1 needs its own test: -1 <= age holds from the start, and the gear would alert as soon
    // as it was idle.
    return m_Params.GetAlertTime() != -1.0f && m_Params.GetAlertTime() <= m_fAge;
}

void CGear::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CGearSpawnFromTowerState, CGearSpawnFromBarneyState, CGearIdleState,
                          CGearAlertState, CGearGrabbedState, CGearGoToGUIState, CGearRegisterState,
                          CGearDespawnState>(_Names);
    _Names.emplace_back(CTDActorVacuumedState::AnimationName);
}

uint32_t GetCogCount(const CMap& _Map)
{
    std::vector<CTDObject*> objects;
    _Map.GetAllObjects(objects);
    return uint32_t(std::count_if(objects.begin(), objects.end(),
                                  [](const CTDObject* _pObject)
                                  { return _pObject->IsKindOf(CGear::StaticTypeId()); }));
}
} // namespace TD
