#include "towerdefense/kinds/creeps/ShieldModifier.h"

#include "towerdefense/kinds/creeps/Creep.h"

#include "foundation/Assert.h"

namespace TD
{
void CShieldModifier::OnEnd()
{
    if (m_pCreep)
        m_pCreep->SetShielded(false);
}

void CShieldModifier::SetTarget(Game::IAlterable* _pTarget)
{
    m_pCreep = nullptr;
    if (!_pTarget)
        return;
    // The creep's IAlterable is one of its bases: converted at run time.
    CCreep* pCreep = dynamic_cast<CCreep*>(_pTarget);
    if (!pCreep)
    {
        Base::FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
        return;
    }
    m_pCreep = pCreep;
    m_pCreep->SetShielded(true);
}
} // namespace TD
