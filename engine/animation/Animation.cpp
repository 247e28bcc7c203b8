/*
 * Looks up an animation's keys and messages by index, checking the bound first; the references
 * point into the stored lists, so they hold only while those lists are not changed.
 */
#include "engine/animation/Animation.h"

#include "foundation/Assert.h"

namespace Engine
{
const CAnimationKey& CAnimation::GetKey(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Keys.size(), "Animation key index out of range");
    return m_Keys[_uIndex];
}

const CAnimationMessage& CAnimation::GetMessage(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Messages.size(), "Animation message index out of range");
    return m_Messages[_uIndex];
}

CAnimationMessage& CAnimation::GetMessage(uint32_t _uIndex)
{
    ZK_CHECK(_uIndex < m_Messages.size(), "Animation message index out of range");
    return m_Messages[_uIndex];
}
} // namespace Engine
