#pragma once

// Game::CSkill: a timed ability. It measures the time since it was last used
// against its cooldown (the time runs also while the skill is inactive, so a
// skill activated after a long wait is ready at once); triggered while active
// and ready, it restarts its timer, raises Triggered (listeners see the timer
// already at 0) and performs its use. The owner calls Update every frame and
// Trigger when it wants the skill used.

#include "foundation/Event.h"
#include "foundation/TypeId.h"

namespace Game
{
class CSkill
{
    ZK_DECLARE_ROOT_TYPE(CSkill)

    using TriggeredSignature = void(CSkill*);
    using TriggeredSubscriber = Base::CEventSubscriber<TriggeredSignature>;

    CSkill() = default;
    CSkill(const CSkill&) = delete;
    CSkill& operator=(const CSkill&) = delete;
    virtual ~CSkill() = default;

    // elapsed += dt; true when active and elapsed >= cooldown (ready).
    virtual bool Update(float _fDt);
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // What the skill does when triggered; nothing here.
    virtual void Use() {}

    // When active and ready: elapsed := 0, Triggered, Use.
    void Trigger();
    // Nothing when already active (inactive).
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_bActive; }
    bool IsCoolingDown() const { return m_fCooldown > m_fElapsedTime; }
    void SetCooldown(float _fCooldown) { m_fCooldown = _fCooldown; }
    float GetCooldown() const { return m_fCooldown; }
    float GetElapsedTime() const { return m_fElapsedTime; }
    // elapsed := cooldown + 1: the next check finds the skill ready.
    void MakeReady() { m_fElapsedTime = m_fCooldown + 1.0f; }

    ZK_EVENT_ACCESSORS(Triggered, TriggeredSubscriber)

private:
    float m_fCooldown = 0.0f;
    float m_fElapsedTime = 0.0f;
    Base::CEvent<TriggeredSignature> m_EventTriggered;
    bool m_bActive = false;
};
} // namespace Game
