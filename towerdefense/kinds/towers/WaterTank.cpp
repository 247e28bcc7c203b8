/*
 * Treats other towers as the target: HasTarget looks for a tower that is down on the tiles in
 * range, and Shoot gives the towers on those same tiles a recovery factor chosen by whether this
 * tower is overclocked.
 */
#include "towerdefense/kinds/towers/WaterTank.h"

#include "towerdefense/field/Map.h"

#include "game/Game.h"

namespace TD
{
namespace
{
// Down-recovery factors a sprinkler gives the towers in its range.
constexpr uint32_t WaterTankRecoveryParam = 46;
constexpr uint32_t WaterTankOverclockedRecoveryParam = 47;
} // namespace

void CWaterTank::Shoot()
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    const float fRate =
        GetGameParam(IsOverclocked() ? WaterTankOverclockedRecoveryParam : WaterTankRecoveryParam);
    pMap->ForEachTileInRadius(GetPosition(), float(GetRange()),
                              [&](uint8_t _uColumn, uint8_t _uRow)
                              {
                                  // The callback receives the column first while GetTowersOnTile
                                  // takes the row first. Towers that are not down get the factor
                                  // too.
                                  for (CTower* pTower : pMap->GetTowersOnTile(_uRow, _uColumn))
                                      pTower->SetDownRecoveryRate(fRate);
                              });
}

bool CWaterTank::HasTarget() const
{
    const CMap* pMap = GetMap();
    if (!pMap)
        return false;
    bool bDown = false;
    pMap->ForEachTileInRadius(GetPosition(), float(GetRange()),
                              [&](uint8_t _uColumn, uint8_t _uRow)
                              {
                                  // The flag only goes from false to true; the remaining tiles are
                                  // still visited.
                                  for (const CTower* pTower : pMap->GetTowersOnTile(_uRow, _uColumn))
                                      bDown = bDown || pTower->IsDown();
                              });
    return bDown;
}
} // namespace TD
