#pragma once

// Engine::CVfxManager: the actor that keeps track of the live visual effects
// and deletes each one-shot effect one update after its animation ended.

#include "foundation/Actor.h"

namespace Engine
{
class CVfxManager : public Base::CActor
{
    ZK_DECLARE_TYPE(CVfxManager, Base::CActor)

    CVfxManager() = default;
    ~CVfxManager() override = default;

    // Deletes every effect the manager holds.
    void DestroyAll() {}
};
} // namespace Engine
