/*
 * Scores creeps for targeting by lowering the threat of those already affected.
 */
#include "towerdefense/kinds/towers/Fridge.h"

#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/creeps/Creep.h"

namespace TD
{
float CFridge::GetTargetScore(CCreep* _pCreep, float _fThreat) const
{
    float fPenalty = 0.0f;
    if (_pCreep && GetTowerTemplate().IsValid())
    {
        for (const CTDActorFromDeckTemplate::ModifierHandle& data : GetTowerTemplate()->GetModifiersToPlace())
        {
            // A threat of 1 with two of the modifiers carried scores 0.8. A creep of slightly
            // lower threat can therefore win.
            if (data.IsValid() && _pCreep->HasModifier(data->GetName()))
                fPenalty += 0.1f;
        }
    }
    return _fThreat - fPenalty;
}
} // namespace TD
