#pragma once

// Base::IManaged: an uncopyable object with a usage counter (0 when made). It
// deletes nothing when the counter reaches 0: owners decide that.

#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Base
{
class IManaged : public IUncopyable
{
    ZK_DECLARE_TYPE(IManaged, IUncopyable)

    IManaged() = default;
    ~IManaged() override = default;

    void AddReference() { ++m_uReferenceCount; }
    // Removing a reference that was never added is a failed check.
    void RemoveReference();
    bool IsReferenced() const { return m_uReferenceCount != 0; }
    uint32_t GetReferenceCount() const { return m_uReferenceCount; }

private:
    uint32_t m_uReferenceCount = 0;
};
} // namespace Base
