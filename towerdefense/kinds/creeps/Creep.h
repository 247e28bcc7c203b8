#pragma once

// TD::CCreep: the base of the alien creeps (script type "CAlien"). A creep
// enters on the path of one of the map's entrances, walks it towards the
// pastures, grabs a cow (or a decoy) on the way or at the path's end, turns
// onto the map's ToMainEntrance path at the mirrored distance and carries its
// prey off; the towers shoot it and it dies when its life runs out. Its
// states are CreepStates.h; the kinds derive from it.
//
// Life and speed are the values modifiers alter (Game::IHasAlterableLife and
// Game::IHasAlterableSpeed). Life falling from above 0 to 0 or below raises
// Died once, then OnLifeDepleted; it is never clamped. A stun makes the base
// speed 0.01 until it runs out.
//
// Registration: the creep files itself on the map when it is put on it and at
// every move (CMap::RegisterCreep), so that a creep placed at its
// construction position is registered too. Once it has left the map (Escape,
// Remove: UnregisterFromMap) no move registers it again.
//
// Threat, the value towers aim by: 0 while it spawns, the template's Threat
// once walking, +1 for each cow it holds, 0 again when it escapes or is
// removed.
//
// Shield: the shield modifier raises a bubble (TD::CShield, a child of the
// creep's parent) from the template of game resource path 8; while it stands,
// damage hits the bubble, a zap bursts it, and hit tests use its circle of
// radius game parameter 3 instead of the collision data.
//
// Drawing: the zap flash, else a tint for modifiers of subtype 1 or 2, for a
// slowed creep and for the red hit flash; then the damage overlay between the
// skin's four "DUMMY_DAMAGE_n" joints, one image per 1 / (N + 1) of life lost.

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/formats/CreepTemplate.h"

#include "game/Alterable.h"
#include "game/Oscillator.h"

#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/Spline.h"
#include "foundation/WeakPtr.h"

#include <cstdint>
#include <vector>

namespace TD
{
class CCreepSkill;
class CCreepWave;
class CShield;
class ICreepObjective;
struct SPortalWayOut;

class CCreep : public CTDActor, public Game::IHasAlterableLife, public Game::IHasAlterableSpeed
{
    ZK_DECLARE_TYPE3(CCreep, CTDActor, Game::IHasAlterableLife, Game::IHasAlterableSpeed)

    using CreepTemplateHandle = Engine::CTypedResourceHandle<CCreepTemplate>;
    using DiedSignature = void(CCreep*);
    using DiedSubscriber = Base::CEventSubscriber<DiedSignature>;

    // Life, speed and the three numbers from the template; threat 0; stun
    // timer and portal cooldown -1; the main entrance; shield radius game
    // parameter 3.
    explicit CCreep(const CreepTemplateHandle& _Template);
    // Leaves the map, removes the shield at once, releases the objective,
    // deletes the skills.
    ~CCreep() override;

    // The actor's update; then the stun runs down, the speed ratio and the
    // skin's animation rate (the larger of the ratio and 0.7 while a walking
    // state asks for it, else 1), while alive the hit flash and the skills,
    // and the portal cooldown.
    bool Update(float _fDt) override;

    // Shield-aware hit tests (see the file comment); the actor's otherwise.
    bool ContainsPoint(const Maths::CFloat2& _vPoint) const override;
    bool IntersectsCircle(const Maths::CFloat2& _vCenter, float _fRadius) const override;
    bool IntersectsRect(const Maths::CRect& _Rect) const override;
    Maths::CRect GetBoundingBox() const override;

    void Accept(CPlayerSkill* _pTool) override;
    // The spawn state.
    void ChangeToDefaultState() override;
    // A creep made by another actor: its path is the one under it (kept, with
    // a log line, when there is none); it joins the level's current assault.
    void OnSpawned() override;
    // The path of its entrance, placed at its path distance, registered.
    void OnAddedToMap() override;
    // Facing, registration, the held objective and the shield follow.
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    void OnFlipped() override;
    void ResetAlterableValues() override;
    void UpdateRenderDepth() override;
    void Render(Engine::CRenderer& _Renderer) override;

    // Life.
    float GetLife() const override { return m_fLife; }
    float GetBaseLife() const override { return m_Params.m_fHitPoints; }
    void SetLife(float _fLife) override { OnLifeChanged(_fLife); }
    // Speed.
    float GetSpeed() const override { return m_fSpeed; }
    // 0.01 while stunned, the template's Speed otherwise.
    float GetBaseSpeed() const override;
    void SetSpeed(float _fSpeed) override { m_fSpeed = _fSpeed; }

    // Takes the objective: OnGrabbed with this creep.
    virtual void GrabObjective(ICreepObjective* _pObjective);
    // The objective is let go (OnReleased), threat - 1.
    virtual void ReleaseObjective();
    // The objective moves along with the creep.
    virtual void MoveObjective(float _fDistance);
    // Within 4 units of an open portal on its tile that leads further along
    // its way (FindPortalWayOut), and no portal left less than 1 s ago.
    virtual bool IsAtOpenPortal() const;
    // The portal tile the creep comes out at from the portal where it stands
    // (FindPortalWayOut of towerdefense/field/PortalTiles.h): escaping, as a
    // creep does that carries an objective or walks the ToMainEntrance path,
    // the one nearest the exit on that path; going in, the one nearest the
    // end of an entrance's path. False when none leads further along.
    bool FindPortalWayOut(SPortalWayOut& _WayOut) const;
    // Escaped: the objective is abducted and forgotten; threat 0.
    virtual void DropObjective();
    // Hits the shield when there is one; otherwise the life falls by the
    // amount and the hit flash starts.
    virtual void TakeDamage(float _fAmount);
    // Whether the creep keeps walking during its skill state.
    virtual bool MovesDuringSkill() const { return false; }
    // Activates the skills, enters the walking state, threat := Threat.
    virtual void ResumeGoToCow();
    // Every creep's (ListCreepAnimations) and its skills' names.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    // Base speed x base life x 60.
    virtual float GetDangerValue() const;
    // After Died: spawns the generated actor.
    virtual void OnLifeDepleted();
    // A zap of an unshielded creep.
    virtual void OnZapped() {}
    // Whether the damage overlay is drawn.
    virtual bool ShowsDamage() const { return true; }
    // The objective is going: forgotten without a word to it.
    virtual void ForgetObjective(ICreepObjective* _pObjective);

    // Paths.
    // The entrance (-1: main); on a map its path is taken at once.
    void SetEntrance(int32_t _iIndex);
    int32_t GetEntrance() const { return m_iEntrance; }
    // The path, the distance on it and the position there.
    void SetPath(const Maths::CLinearSpline* _pPath, float _fDistance);
    const Maths::CLinearSpline* GetPath() const { return m_pPath; }
    // Moves along the path (the distance held within [0, length]).
    void Advance(float _fDistance);
    // Onto the ToMainEntrance path at the mirrored distance (the objective too).
    void TurnBack();
    bool IsAtEndOfInboundPath() const;
    bool IsOnEscapePath() const;
    bool HasReachedExit() const;
    float GetPathDistance() const { return m_fPathDistance; }
    // The x of the path's direction ahead of the creep (cached until it moves
    // or grabs): negative while it walks towards decreasing x.
    float GetWalkDirection() const;

    // Objectives: the nearest grabbable one within 4 units on its tile, or at
    // the end of its inbound path on a grab point the best on the 3 x 3 block.
    ICreepObjective* FindObjective() const;
    ICreepObjective* FindObjectiveAround() const;
    ICreepObjective* GetObjective() const { return m_pObjective; }

    bool IsDead() const { return m_fLife <= 0.0f; }
    float GetThreat() const { return m_fThreat; }
    void SetThreat(float _fThreat) { m_fThreat = _fThreat; }
    const CCreepTemplate::SParams& GetParams() const { return m_Params; }
    const CreepTemplateHandle& GetCreepTemplate() const { return m_CreepTemplate; }
    // Current speed / base speed as last computed (1 when equal).
    float GetSpeedRatio() const { return m_fSpeedRatio; }

    // The base speed reads 0.01 for the seconds.
    void Stun(float _fSeconds) { m_fStunTimer = _fSeconds; }
    bool IsStunned() const { return m_fStunTimer >= 0.0f; }
    // The zapper's hit: bursts the shield (its "ShieldSkillModifier" modifier
    // goes without its end), or flashes the creep and calls OnZapped.
    void Zap();
    // Script "IsZapped": the zap flash runs.
    bool IsZapped() const { return GetFlash().IsRunning(); }

    // The shield modifier's: on raises a bubble or renews the one held, off
    // asks it to end and forgets it.
    void SetShielded(bool _bShielded);
    virtual bool HasShield() const { return m_pShield.IsValid(); }
    CShield* GetShield() const { return m_pShield.Get(); }
    // The bubble's hit circle (centre, radius) in its skin space.
    float GetShieldRadius() const { return m_fShieldRadius; }

    // Skills (owned; the kinds add them in their constructors).
    void AddSkill(CCreepSkill* _pSkill);
    const std::vector<CCreepSkill*>& GetSkills() const { return m_Skills; }
    // The names every creep plays (its spawn, walking, carrying, escape,
    // death and way through a portal, and "Idle", its preview), plain.
    static void ListCreepAnimations(std::vector<Base::CString>& _Names);
    // The names of the states its skills put it in, plain.
    void ListSkillAnimations(std::vector<Base::CString>& _Names) const;

    void RestartPortalCooldown() { m_fPortalCooldown = 0.0f; }
    float GetPortalCooldown() const { return m_fPortalCooldown; }
    void RequestWalkAnimationRate() { m_bWalkRateRequested = true; }
    void SetAutoFlip(bool _bAutoFlip) { m_bAutoFlip = _bAutoFlip; }
    void SetEscapeWithObjective(bool _bEscape) { m_bEscapeWithObjective = _bEscape; }

    // End of dying: the animation stops, the objective is released, the creep
    // leaves the map, threat 0.
    void Remove();
    // Takes the creep off its map for good (AlienDestroyed once).
    void UnregisterFromMap();
    bool HasLeftMap() const { return m_bLeftMap; }

    // The wave that spawned the creep; only a tag (waves go before their creeps).
    void SetWave(const CCreepWave* _pWave) { m_pWave = _pWave; }
    const CCreepWave* GetWave() const { return m_pWave; }

    // The index of the damage image shown at the life (N images over the base
    // life): -1 for none, N - 1 at 0 or below; none for a base life of 0 or less.
    static int32_t GetDamageImageIndex(float _fLife, float _fBaseLife, uint32_t _uImageCount);

    // Script "CAlien".
    const Base::CString& GetName() const;
    const Base::CString& GetDescription() const;
    const Base::CString& GetResistanceText() const;
    const Base::CString& GetSpeedText() const;
    const Base::CFileName& GetSkinName() const;
    // The file of the template's preview animation (PreviewAnimation in the
    // creep's variant); empty without one.
    const Base::CFileName& GetPreviewAnimationName() const;
    // The animation the ship and the level's previews show of a creep.
    static constexpr const char* PreviewAnimation = "Idle";
    ZK_EVENT_ACCESSORS(Died, DiedSubscriber)

    // The red hit flash of damage.
    const Game::COscillator& GetHitFlash() const { return m_HitFlash; }

protected:
    // old := life; life := new; from above 0 to 0 or below: Died, OnLifeDepleted.
    void OnLifeChanged(float _fLife);

private:
    // The tint of modifiers, slowness and the hit flash, drawn over the actor.
    void RenderTinted(Engine::CRenderer& _Renderer, const Maths::CColor& _Tint);
    void RenderDamage(Engine::CRenderer& _Renderer);
    // Files the creep on its map at the position (unless it has left it).
    void RegisterOnMap(const Maths::CFloat2& _vPosition);
    // The shield's skin space: a world point there.
    Maths::CFloat2 ToShieldSpace(const Maths::CFloat2& _vPoint) const;
    void RaiseShield();

    Base::CEvent<DiedSignature> m_EventDied;
    ICreepObjective* m_pObjective = nullptr;
    const Maths::CLinearSpline* m_pPath = nullptr;
    float m_fPathDistance = 0.0f;
    float m_fPortalCooldown = -1.0f;
    int32_t m_iEntrance = -1;
    std::vector<CCreepSkill*> m_Skills;
    Game::COscillator m_HitFlash;
    mutable float m_fWalkDirection = 0.0f;
    mutable bool m_bWalkDirectionValid = false;
    CreepTemplateHandle m_CreepTemplate;
    float m_fShieldRadius = 0.0f;
    Base::CWeakPtr<CShield> m_pShield;
    float m_fStunTimer = -1.0f;
    float m_fLife = 0.0f;
    float m_fThreat = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fSpeedRatio = 1.0f;
    CCreepTemplate::SParams m_Params;
    const CCreepWave* m_pWave = nullptr;
    bool m_bAutoFlip = true;
    bool m_bEscapeWithObjective = false;
    bool m_bWalkRateRequested = false;
    bool m_bLeftMap = false;
};

// A blast over the tiles of the map's ForEachTileInRadius: each creep
// registered on a tile, in the tile's order, whose collision rectangle meets
// the tile's rectangle and whose hit mark is clear gets its hit mark set and
// takes the damage (so a creep over several tiles is hit once). Returns how
// many of them were alive before and are dead after. ClearHitMarksInRadius
// clears the marks of the creeps on the same tiles afterwards.
uint32_t DamageCreepsInRadius(const CMap& _Map, const Maths::CFloat2& _vPosition, float _fRadius, float _fDamage);
void ClearHitMarksInRadius(const CMap& _Map, const Maths::CFloat2& _vPosition, float _fRadius);
} // namespace TD
