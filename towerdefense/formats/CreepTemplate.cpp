/*
 * Looks up a creep's damage pictures by index, with an empty handle as the fallback.
 */
#include "towerdefense/formats/CreepTemplate.h"

#include "foundation/Assert.h"

namespace TD
{
const CCreepTemplate::MaterialHandle& CCreepTemplate::GetDamage(uint32_t _uIndex) const
{
    // Static, so the reference returned for a bad index outlives the call.
    static const MaterialHandle s_Empty;
    if (_uIndex >= m_Damages.size())
    {
        ZK_CHECK_AS(false, "_uIndex < GetDamageCount()",
                    "The creep template \"" + GetName() + "\" has no damage picture of that index");
        return s_Empty;
    }
    return m_Damages[_uIndex];
}
} // namespace TD
