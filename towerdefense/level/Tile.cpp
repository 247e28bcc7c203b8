/*
 * Double dispatch: passes the tile to the tool's VisitTile, ignoring null.
 */
#include "towerdefense/level/Tile.h"

#include "towerdefense/actors/PlayerSkill.h"

namespace TD
{
void CTile::Accept(CPlayerSkill* _pTool)
{
    if (_pTool)
        _pTool->VisitTile(this);
}
} // namespace TD
