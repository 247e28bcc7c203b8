#pragma once

// TD::CBomb: a deck object that ticks for a fuse time once set up, then
// explodes: every creep within the blast radius is damaged once and Exploded
// reports the bomb and how many creeps the blast killed.
//
// Tuning (game parameters): 23 the fuse time in seconds, read when the bomb
// is made; 24 the blast radius in tiles (also the range preview, truncated
// to whole tiles); 25 the damage dealt to each creep hit.
//
// Life: "Setup" (the deck object's), "Ticking" for the fuse time, then
// "Explosion"; once that has played the bomb is removed. A bomb vacuumed or
// scrapped before the fuse runs out never explodes. Its kind timers run only
// while no state is current.
//
// The blast (Explode): off a map, or with a radius of 0 or less, nothing is
// damaged and Exploded is not raised; in every case the template's
// generated actor is spawned at the bomb.

#include "towerdefense/kinds/objects/DeckObject.h"

#include "foundation/Event.h"

#include <cstdint>

namespace TD
{
class CBomb : public CDeckObject
{
    ZK_DECLARE_TYPE(CBomb, CDeckObject)

    using ExplodedSignature = void(CBomb*, uint32_t);
    using ExplodedSubscriber = Base::CEventSubscriber<ExplodedSignature>;

    explicit CBomb(const DeckObjectTemplateHandle& _Template);
    ~CBomb() override = default;

    // The fuse while ticking, then the explosion's animation; false once the
    // bomb is removed.
    bool Update(float _fDt) override;
    // Game parameter 24 truncated to whole tiles (0 when not above 0).
    uint32_t GetRange() const override;
    // Base, then "Ticking" and the fuse starts.
    void OnSetupEnded() override;
    // The deck object's names and the ones it plays by name.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;

    // See the file comment.
    void Explode();

    bool IsTicking() const { return m_bTicking; }
    float GetFuseTime() const { return m_fFuseTime; }
    // -1 until the bomb explodes, then the time left of "Explosion".
    float GetExplosionTime() const { return m_fExplosionTime; }

    ZK_EVENT_ACCESSORS(Exploded, ExplodedSubscriber)
    void RaiseExploded(uint32_t _uKills) { m_EventExploded.Raise(this, _uKills); }

private:
    Base::CEvent<ExplodedSignature> m_EventExploded;
    float m_fFuseTime = 0.0f;
    float m_fExplosionTime = -1.0f;
    bool m_bTicking = false;
};
} // namespace TD
