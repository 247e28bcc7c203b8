#pragma once

// Engine::CVfxManager: the actor that keeps track of the live visual effects
// and deletes each finished effect at its next update. Every effect registers
// itself at construction and unregisters at destruction, so an effect its
// owner deletes is never deleted again here.

#include "foundation/Actor.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class CVfx;

class CVfxManager : public Base::CActor
{
    ZK_DECLARE_TYPE(CVfxManager, Base::CActor)

    CVfxManager() = default;
    // DestroyAll.
    ~CVfxManager() override;

    // The actor's update; when active, deletes every finished effect.
    bool Update(float _fDt) override;

    // Appends the effect to the live list unless it is there already.
    void Register(CVfx* _pEffect);
    // Takes the effect off the live list and the deletion queue.
    void Unregister(CVfx* _pEffect);
    // A live effect moves to the deletion queue; any other: nothing.
    void OnEffectFinished(CVfx* _pEffect);
    // Deletes every queued, then every live effect; both lists end empty.
    void DestroyAll();

    bool IsLive(const CVfx* _pEffect) const;
    uint32_t GetLiveCount() const { return uint32_t(m_Live.size()); }
    uint32_t GetQueuedCount() const { return uint32_t(m_Queue.size()); }

private:
    // Deletes the effects of the list one at a time; each deletion takes the
    // effect (and any effect it deletes) off the lists first.
    void DeleteAll(std::vector<CVfx*>& _Effects);

    std::vector<CVfx*> m_Live;
    std::vector<CVfx*> m_Queue;
};
} // namespace Engine
