/*
 * Hands out scenes by reference into the vector, which a later AddScene may invalidate.
 */
#include "engine/animation/RtcData.h"

#include "foundation/Assert.h"

namespace Engine
{
const CRtcScene& CRtcData::GetScene(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Scenes.size(), "Rtc scene index out of range");
    return m_Scenes[_uIndex];
}
} // namespace Engine
