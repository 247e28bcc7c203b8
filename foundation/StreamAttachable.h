#pragma once

// Base::IStreamAttachable: an object that reads or writes through a stream (the
// stream readers and writers). It attaches itself to the stream when built and
// detaches itself when destroyed.

#include "foundation/TypeId.h"

namespace Base
{
class CStream;

class IStreamAttachable
{
    ZK_DECLARE_ROOT_TYPE(IStreamAttachable)

    virtual ~IStreamAttachable() = default;
    // The stream the object works on, or null.
    virtual CStream* GetStream() const = 0;
};
} // namespace Base
