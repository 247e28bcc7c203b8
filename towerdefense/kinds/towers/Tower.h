#pragma once

// TD::CTower: the base of the towers the player builds. It owns the firing
// cycle (charge, target choice, shot), the overclock and down cycle, the
// frost that can freeze it, the dismantling by a saboteur and the tower's
// part of the zapper. Its behaviour over time is its state machine
// (TowerStates.h); the ice block is TD::CFrost; shots that fly are
// TD::CTowerProjectile; the kinds override a few operations.
//
// Charge: a new tower starts ready (charge = ShootingDelay); the states grow
// the charge (twice as fast overclocked) and a shot takes the delay off it,
// keeping what ran past the delay up to two updates' growth: a tower fires
// at the rate its delay gives at any frame rate, and a charge that stayed
// full while there was no target gives no burst.
//
// Target choice (FindTarget): on the tiles within Range of the tower (the
// map's radius walk: tile centres within tile width x (Range + 0.5)), rows
// then columns, the creeps of each tile in its list order, skipping a creep
// whose rectangle misses the tile; score = GetTargetScore(creep, threat). A
// creep wins with a score above the best so far (which starts at 0), or an
// equal score and a greater path distance; NaN never wins. So a creep needs a
// positive score, or a score of 0 with a path distance above 0. Range 0, or
// no map, gives no target. A creep the map reports destroyed stops being the
// target.
//
// Hit (HitTarget): without a projectile template, a direct hit (ImpactPower
// damage, the "Impact" sound, the template's modifiers, then OnDirectHit with
// where the creep was hit); with one, a projectile from the fire point
// ("DUMMY_FIRE" joint, else the tower's position) as a child of the tower's
// parent.
//
// Update, after the actor's (states, modifiers, flash) and the range timer:
//  - dismantling: the time grows while a dismantler exists (a dismantler gone
//    stops the dismantling); at game parameter 11 the tower is destroyed;
//  - frost, on a level with frost, for a kind that can freeze, not overclocked,
//    not frozen and not being destroyed: exposure grows at the frost rate
//    (radiators set it for one update); at game parameter 12 the ice appears
//    (level 1), at 13 the tower freezes;
//  - down countdown at the recovery rate (sprinklers set it for one update),
//    the skin's animation running at that rate;
//  - zap: a long zap (game parameter 9 seconds of unbroken flash) overclocks a
//    tower that is not down; with ice, game parameter 10 seconds of the ice's
//    flash breaks it.
//
// A tower whose state machine is inactive (the builder's preview) takes no
// part in play: Freeze, Overclock, StartDismantling and GenerateCog do nothing.
// A tower being destroyed can no longer be frozen.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/formats/TowerParams.h"
#include "towerdefense/formats/TowerTemplate.h"

#include "foundation/Event.h"
#include "foundation/WeakPtr.h"

namespace TD
{
class CCreep;
class CFrost;
class CTowerProjectile;
class CVunVfx;

class CTower : public CTDActorFromDeck
{
    ZK_DECLARE_TYPE(CTower, CTDActorFromDeck)

    using TowerTemplateHandle = Engine::CTypedResourceHandle<CTowerTemplate>;
    using OverclockedSignature = void(CTower*);
    using OverclockedSubscriber = Base::CEventSubscriber<OverclockedSignature>;

    // The params are the template's (the defaults without one); the charge
    // is full.
    explicit CTower(const TowerTemplateHandle& _Template);
    // Off the map and its AlienDestroyed event when on a map.
    ~CTower() override;

    // See the file comment.
    bool Update(float _fDt) override;
    // The tool's VisitTower.
    void Accept(CPlayerSkill* _pTool) override;
    // The setup state.
    void ChangeToDefaultState() override;
    // The deck element's names and the tower states' (ListStateAnimations).
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // The names the tower states play, plain.
    static void ListStateAnimations(std::vector<Base::CString>& _Names);
    // Registers with the map, listens to AlienDestroyed, reads the level's
    // frost flag.
    void OnAddedToMap() override;
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    // The actor's key | 0x4000.
    void UpdateRenderDepth() override;
    uint32_t GetRange() const override { return m_Params.GetRange(); }
    // The being-destroyed flag, the destruction state; the ice melts.
    void Destroy() override;
    // The deck element, the frost tint with ice, the flash pass while zapped.
    void Render(Engine::CRenderer& _Renderer) override;

    virtual CCreep* FindTarget(uint32_t _uRange);
    // The delay off the charge (KeepChargeRemainder); the hit when there is a
    // target; the target cleared.
    virtual void Shoot();
    // The charge has reached the shot delay.
    virtual bool IsReadyToShoot() const;
    // The charge a shot needs: ShootingDelay.
    virtual float GetShotDelay() const { return m_Params.GetShootingDelay(); }
    virtual bool HasTarget() const { return m_pTarget != nullptr; }
    // True only for the generator.
    virtual bool IsGenerator() const { return false; }
    // ImpactPower / ShootingDelay x 60 (0 for a delay of 0).
    virtual float GetFireRate() const;
    virtual float GetOverclockedFireRate() const;
    // The overclocked rate over the overclock and down cycle (0 for an empty cycle).
    virtual float GetAverageFireRate() const;
    virtual void OnProjectileFired(CTowerProjectile* /*_pProjectile*/) {}
    // A direct hit landed on a creep at the point (the middle of its figure
    // as it was hit): nothing here; the cannons show their shot.
    virtual void OnDirectHit(const Maths::CFloat2& /*_vAt*/) {}
    virtual void OnDismantlingStarted() {}
    virtual void OnWentDown() {}
    virtual void OnFrozen() {}
    // The threat.
    virtual float GetTargetScore(CCreep* /*_pCreep*/, float _fThreat) const { return _fThreat; }
    virtual bool CanFreeze() const { return true; }

    CCreep* GetTarget() const { return m_pTarget; }
    void SetTarget(CCreep* _pCreep) { m_pTarget = _pCreep; }
    void HitTarget();
    // The world position of the skin joint "DUMMY_FIRE" in the skin's frame,
    // or the skin's pivot without one.
    Maths::CFloat2 GetFirePoint() const;
    // Where shots and effects leave from: the position + the fire point - the pivot.
    Maths::CFloat2 GetFirePosition() const;
    // The template's generated object at the tower, on its map, as a child of
    // the tower's parent; null without one.
    CTDActor* SpawnGeneratedObject();

    bool IsOverclocked() const { return m_bOverclocked; }
    // Nothing when inactive, overclocked or frozen; raises Overclocked.
    void Overclock();
    void AddOverclockTime(float _fDt) { m_fOverclockTime += _fDt; }
    float GetOverclockTime() const { return m_fOverclockTime; }
    float GetOverclockDuration() const { return m_Params.GetOverclockDuration(); }
    void GoDown();
    bool IsDown() const { return m_fDownTime > 0.0f; }
    float GetDownTime() const { return m_fDownTime; }
    // DownDuration / the recovery rate of this update.
    float GetDownDuration() const;
    void EndDown();
    // Keeps the larger rate for the next update.
    void SetDownRecoveryRate(float _fRate);
    float GetDownRecoveryRate() const { return m_fDownRecoveryRate; }

    bool IsFrozen() const;
    void Freeze();
    // Exposure 0; the ice melts and is forgotten.
    void BreakFrost();
    void SetFrostRate(float _fRate) { m_fFrostRate = _fRate; }
    float GetFrostRate() const { return m_fFrostRate; }
    float GetFrostTime() const { return m_fFrostTime; }
    CFrost* GetFrost() const { return m_pFrost; }
    bool IsFrostEnabled() const { return m_bFrostEnabled; }

    // The zapper, every frame it is held on the tower: restarts the tower's
    // flash, or the ice's when there is ice; an overclocked tower without ice
    // is left alone.
    void Zap();

    void StartDismantling(CTDActor* _pDismantler);
    bool IsBeingDismantled() const { return m_fDismantleTime >= 0.0f; }
    void StopDismantling();
    bool CanBeDismantledBy(const CTDActor* _pActor) const;
    CTDActor* GetDismantler() const { return m_pDismantler.Get(); }

    const CTowerParams& GetParams() const { return m_Params; }
    const TowerTemplateHandle& GetTowerTemplate() const { return m_hTemplate; }
    float GetChargeTime() const { return m_fChargeTime; }
    // Charge growth, by the states (the growth is kept for the next shot's
    // remainder).
    void AddChargeTime(float _fDt);

    void RegisterToEventOverclocked(OverclockedSubscriber* _pSubscriber)
    {
        m_OverclockedEvent.Subscribe(_pSubscriber);
    }
    void UnregisterFromEventOverclocked(OverclockedSubscriber* _pSubscriber)
    {
        m_OverclockedEvent.Unsubscribe(_pSubscriber);
    }

protected:
    // The skin's animation speed (nothing without skin).
    void SetSkinAnimationSpeed(float _fSpeed);
    void EmptyCharge() { m_fChargeTime = 0.0f; }
    // A shot's charge: the shot delay off, what ran past it kept up to two
    // updates' growth.
    void KeepChargeRemainder();
    // A new game effect on the tower's map from the effect data of the game
    // resource path, at the fire position, in the render layer, and played;
    // with _bInFront its key is the tower's plus 1. Null when the path names
    // no effect data (logged once for the tower).
    CVunVfx* PlayEffect(uint32_t _uResourcePath, int32_t _iLayer, bool _bInFront);
    // Points the effect from the fire position at the point: rotation by the
    // signed angle from the x axis, position at the fire position. Returns
    // the distance from the fire position to the point.
    float AimEffect(CVunVfx& _Effect, const Maths::CFloat2& _vPoint) const;
    // The template's modifiers, added to the creep (unknown types skipped).
    void PlaceModifiers(CCreep* _pCreep) const;
    // PlayEffect for an effect whose data is loaded already (a tower's
    // template keeps the effects its shots show): a shot never waits for a
    // file. Null, and nothing logged, when the game's resource paths have no
    // such id or its data is not loaded.
    CVunVfx* PlayLoadedEffect(uint32_t _uResourcePath, int32_t _iLayer, bool _bInFront);
    // What a shot that flies too fast to see looks like: a flash at the
    // muzzle (game resource path ShotFlashVfx) and a burst where it lands
    // (ShotHitVfx), both in front of what they cover.
    void PlayShotEffects(const Maths::CFloat2& _vHit);

private:
    void OnAlienDestroyed(CCreep* _pCreep);
    // A new ice block on the tower at the level (1 or 2); false, logged once
    // for the tower, when the ice template cannot be had.
    bool CreateFrost(uint8_t _uLevel);
    void MeltFrost();
    void RenderFrostTint(Engine::CRenderer& _Renderer);

    float m_fChargeTime = 0.0f;
    // The charge's growth in the last update.
    float m_fChargeStep = 0.0f;
    CCreep* m_pTarget = nullptr;
    TowerTemplateHandle m_hTemplate;
    Base::CEventMemberSubscriber<CTower, void(CCreep*)> m_AlienDestroyedSubscriber;
    Base::CEvent<OverclockedSignature> m_OverclockedEvent;
    float m_fOverclockTime = 0.0f;
    float m_fDownTime = 0.0f;
    float m_fDownRecoveryRate = 1.0f;
    float m_fDismantleTime = -1.0f;
    float m_fFrostTime = 0.0f;
    float m_fFrostRate = 1.0f;
    CTowerParams m_Params;
    Base::CWeakPtr<CTDActor> m_pDismantler;
    // The ice on the tower (a child of the tower's parent): forgotten when it
    // melts; it removes itself only once melted.
    CFrost* m_pFrost = nullptr;
    // The map whose AlienDestroyed event the tower listens to.
    CMap* m_pListenedMap = nullptr;
    bool m_bOverclocked = false;
    bool m_bFrostEnabled = false;
    bool m_bNoIceTemplate = false;
    bool m_bEffectMissingLogged = false;
};

// Some tower registered on the map is an active generator.
bool IsThereAGenerator(const CMap& _Map);
} // namespace TD
