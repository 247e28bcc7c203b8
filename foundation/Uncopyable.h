#pragma once

// Base::IUncopyable: the base of every object that must not be copied.

#include "foundation/TypeId.h"

namespace Base
{
class IUncopyable
{
    ZK_DECLARE_ROOT_TYPE(IUncopyable)

    IUncopyable() = default;
    IUncopyable(const IUncopyable&) = delete;
    IUncopyable& operator=(const IUncopyable&) = delete;
    virtual ~IUncopyable() = default;
};
} // namespace Base
