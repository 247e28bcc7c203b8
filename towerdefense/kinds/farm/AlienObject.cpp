/*
 * Keeps the alien-object tally in one function-local static that raises, lowers and reads share,
 * with lowering stopped at 0 so it cannot wrap.
 */
#include "towerdefense/kinds/farm/AlienObject.h"

namespace TD
{
namespace
{
uint32_t& AlienObjectCount()
{
    static uint32_t s_uCount = 0;
    return s_uCount;
}
} // namespace

void CAlienObject::UpdateRenderDepth()
{
    CObstacle::UpdateRenderDepth();
    m_uRenderDepth |= 0x18000u;
}

void CAlienObject::CountIn()
{
    ++AlienObjectCount();
}

void CAlienObject::CountOut()
{
    uint32_t& uCount = AlienObjectCount();
    if (uCount > 0)
        --uCount;
}

uint32_t GetAlienObjectCount()
{
    return AlienObjectCount();
}
} // namespace TD
