#include "towerdefense/kinds/towers/Stove.h"

#include "towerdefense/field/Map.h"

#include "game/Game.h"

namespace TD
{
namespace
{
// Frost-rate factor a radiator gives the towers in its range.
constexpr uint32_t StoveFrostRateParam = 14;
} // namespace

void CStove::Shoot()
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    const bool bOverclocked = IsOverclocked();
    const float fRate = bOverclocked ? 0.0f : GetGameParam(StoveFrostRateParam);
    pMap->ForEachTileInRadius(GetPosition(), float(GetRange()),
                              [&](uint8_t _uColumn, uint8_t _uRow)
                              {
                                  for (CTower* pTower : pMap->GetTowersOnTile(_uRow, _uColumn))
                                  {
                                      if (bOverclocked)
                                          pTower->BreakFrost();
                                      else
                                          pTower->SetFrostRate(fRate);
                                  }
                              });
}
} // namespace TD
