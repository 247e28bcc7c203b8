#pragma once

// Engine::IHandlesFocusEvents: told when the game's window loses or regains
// the keyboard focus. Window systems may report a loss twice; listeners must
// not mind.

#include "foundation/TypeId.h"

namespace Engine
{
class IHandlesFocusEvents
{
    ZK_DECLARE_ROOT_TYPE(IHandlesFocusEvents)

    virtual ~IHandlesFocusEvents() = default;
    virtual void OnFocusLost() = 0;
    virtual void OnFocusGained() = 0;
};
} // namespace Engine
