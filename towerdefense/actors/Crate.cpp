/*
 * Links a pick-up to the dispenser that made it, from SetDispenser until Remove breaks the link
 * and reports back.
 */
#include "towerdefense/actors/Crate.h"

#include "towerdefense/kinds/BombDispenser.h"

namespace TD
{
CCrate::CCrate(const CrateTemplateHandle& _Template) : CTDObject(TemplateHandle(_Template)), m_CrateTemplate(_Template)
{
}

CCrate::~CCrate() = default;

CBombDispenser* CCrate::GetDispenser() const
{
    return m_pDispenser.Get();
}

void CCrate::ChangeToDefaultState()
{
    ChangeState<CCrateIdleState>(CCrateStateParams(this));
}

void CCrate::UpdateRenderDepth()
{
    CTDObject::UpdateRenderDepth();
    // The base sets the key first; the OR then raises bits 14 and 15 and leaves the others as they
    // were.
    m_uRenderDepth |= 0xC000u;
}

void CCrate::Remove()
{
    CBombDispenser* pDispenser = m_pDispenser.Get();
    // Forgotten before the call, so a second Remove does not release the crate again.
    m_pDispenser.Reset();
    if (pDispenser)
        pDispenser->ReleaseCrate();
    // Last: the parent may destroy the crate at once.
    CTDObject::Remove();
}

void CCrate::SetDispenser(CBombDispenser* _pDispenser)
{
    m_pDispenser = _pDispenser;
}
} // namespace TD
