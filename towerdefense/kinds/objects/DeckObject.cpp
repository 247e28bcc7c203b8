/*
 * Keeps a placed object filed with its map and runs the two states that open and close its life.
 * Arrival and each move register the object again, and deletion unregisters it. The setup state
 * reports back through the virtual OnSetupEnded, where a derived kind takes over, while the
 * destruction state ends in removal.
 */
#include "towerdefense/kinds/objects/DeckObject.h"

#include "towerdefense/actors/TDActorVacuumedState.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/DeckObjectTemplate.h"

#include "foundation/Assert.h"

namespace TD
{
CDeckObject::CDeckObject(const DeckObjectTemplateHandle& _Template) : CTDActorFromDeck(DeckTemplateHandle(_Template)) {}

CDeckObject::~CDeckObject()
{
    // A derived destructor may have unregistered the object already, as CDecoy's does, so this
    // call can come second.
    if (CMap* pMap = GetMap())
        pMap->UnregisterDeckObject(this);
}

bool CDeckObject::Update(float _fDt)
{
    if (!CTDActorFromDeck::Update(_fDt))
        return false;
    // The base has run by now: a vacuumed object still gets its base update, and only the kind's
    // own code is held back.
    return !IsBeingVacuumed();
}

void CDeckObject::Accept(CPlayerSkill* _pTool)
{
    if (_pTool)
        _pTool->VisitDeckObject(this);
}

void CDeckObject::ChangeToDefaultState()
{
    ChangeState<CDeckObjectSetupState>(CDeckObjectStateParams(this));
}

void CDeckObject::OnAddedToMap()
{
    if (CMap* pMap = GetMap())
        pMap->RegisterDeckObject(this, GetPosition());
}

void CDeckObject::OnPositionChanged(const Maths::CFloat2& /*_vOld*/, const Maths::CFloat2& _vNew)
{
    if (CMap* pMap = GetMap())
        pMap->RegisterDeckObject(this, _vNew);
}

void CDeckObject::UpdateRenderDepth()
{
    CTDActorFromDeck::UpdateRenderDepth();
    m_uRenderDepth |= 0x8000u;
}

void CDeckObject::Destroy()
{
    // Raised before the state change, so code that runs during the change already sees the object
    // as being destroyed.
    SetBeingDestroyed();
    ChangeState<CDeckObjectDestructionState>(CDeckObjectStateParams(this));
}

void CDeckObject::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    CTDActorFromDeck::ListPlayedAnimations(_Names);
    AppendStateAnimations<CDeckObjectSetupState>(_Names);
    ListLifeAnimations(_Names);
}

void CDeckObject::ListLifeAnimations(std::vector<Base::CString>& _Names)
{
    AppendStateAnimations<CDeckObjectDestructionState>(_Names);
    _Names.emplace_back(CTDActorVacuumedState::AnimationName);
}

void CDeckObject::OnSetupEnded()
{
    PopState();
}

bool CDeckObjectSetupState::Update(float _fDt)
{
    if (!CDeckObjectState::Update(_fDt))
        return false;
    // The actor pops or replaces this very state in the call, so nothing after it should use the
    // state.
    if (IsAnimationOver())
        m_pActor->OnSetupEnded();
    return true;
}

bool CDeckObjectDestructionState::Update(float _fDt)
{
    if (!CDeckObjectState::Update(_fDt))
        return false;
    return RemoveActorWhenAnimationOver();
}
} // namespace TD
