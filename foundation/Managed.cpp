/*
 * Drops one use; the unsigned counter would wrap below 0, hence the check first.
 */
#include "foundation/Managed.h"

#include "foundation/Assert.h"

namespace Base
{
void IManaged::RemoveReference()
{
    ZK_CHECK(m_uReferenceCount > 0, "RemoveReference on an object that has no reference");
    --m_uReferenceCount;
}
} // namespace Base
