#pragma once

// TD::CTDActor: the base of every object on the playing field (creeps, cows,
// towers, deck objects, obstacles, gears, crates, shields, shock waves, frost,
// Barney). It joins an actor of the actor tree with its own state stack, a
// skin built from its template, a position on a map (drawn by the map in the
// order of its render key), the collision shapes of its template, a list of
// modifiers, the hit flash, a table of looping sounds and the hooks through
// which the kinds, the player's tools and the map reach it.
//
// Actors are made and destroyed through the actor manager (TDActorManager.h).
// The creator activates the actor, places it (SetMap, SetPosition), puts it in
// its first state (ChangeToDefaultState), adds it under a parent and, where
// the kind needs it, calls OnSpawned (SpawnGeneratedActor shows the steps).
//
// Update: the actor's state machine and children; when the actor is active,
// ResetAlterableValues, then each modifier advances (finished ones are deleted),
// then the flash: while it runs, the flash time grows and the flash is stopped
// again, so the flash shows only while something restarts it between two
// updates, and the flash time is how long that has gone on without a break.
//
// Render key: t = the position's y + 1 truncated toward zero; key = (t with
// every bit from bit 13 up set) << 18 as 32 bits: bit 31 set, the low 13 bits
// of t in bits 18 to 30 (y = 100 gives 0x80000000 | 101 << 18). An actor never
// moved keeps the key 0.
//
// A template without a valid skin gives an actor without skin (logged once
// when it is made): SetAnimation still answers the animation's length, the
// pivot is the zero vector, nothing is drawn and no animation message comes.
//
// Looping sounds are stopped when the actor goes, and the actor takes itself
// off its map's renderables then. Weak pointers (Base::CWeakPtr) to an actor
// answer null from the start of its destructor.

#include "towerdefense/field/FieldOccupant.h"
#include "towerdefense/field/RenderableByMap.h"

#include "game/Alterable.h"
#include "game/Modifier.h"
#include "game/Oscillator.h"

#include "engine/resources/ResourceHandle.h"
#include "engine/sound/SoundTrackHandle.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"
#include "foundation/Matrix4x4.h"
#include "foundation/Rect.h"
#include "foundation/String.h"
#include "foundation/WeakPtr.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Engine
{
class CAnimation;
class CAnimationMessage;
class CProgram;
class CSkin;
} // namespace Engine

namespace TD
{
class CMap;
class ILevelServices;
class CPlayerSkill;
class CTDActorTemplate;

class CTDActor : public Base::CActor,
                 public Game::IAlterable,
                 public IRenderableByMap,
                 public IFieldOccupant,
                 public Base::CWeakTarget
{
    ZK_DECLARE_TYPE3(CTDActor, Base::CActor, Game::IAlterable, IRenderableByMap)

    using TemplateHandle = Engine::CTypedResourceHandle<CTDActorTemplate>;
    using PositionChangedSignature = void(CTDActor*, const Maths::CFloat2&, const Maths::CFloat2&);
    using PositionChangedSubscriber = Base::CEventSubscriber<PositionChangedSignature>;

    // Inactive, outside any parent, at (0, 0) with key 0, no map, the flash
    // stopped; the skin is made from the template's skin data.
    explicit CTDActor(const TemplateHandle& _Template);
    // Stops the looping sounds, takes the actor off its map's renderables,
    // deletes the modifiers and the skin.
    ~CTDActor() override;

    // See the file comment. False (and nothing done) when the actor is inactive.
    bool Update(float _fDt) override;

    // Whether the vacuum skill may pull the actor in.
    virtual bool CanBeVacuumed() const { return false; }
    // Collision tests of a world point, circle or rectangle against the
    // template's collision data (false without it).
    virtual bool ContainsPoint(const Maths::CFloat2& _vPoint) const;
    // Whether the point lies on the actor's picture (its skin's bounds in
    // its pose now, drawn yet or not, about its position): where a person
    // points, wider than the collision shape play uses.
    bool IsOnPicture(const Maths::CFloat2& _vPoint) const;
    virtual bool IntersectsCircle(const Maths::CFloat2& _vCenter, float _fRadius) const;
    virtual bool IntersectsRect(const Maths::CRect& _Rect) const;
    // The collision data's bounding box in skin space; the zero rectangle
    // without collision data.
    virtual Maths::CRect GetBoundingBox() const;
    // Calls the tool's visit operation of the actor's family.
    virtual void Accept(CPlayerSkill* _pTool) = 0;
    // Enters the kind's first state.
    virtual void ChangeToDefaultState() = 0;
    // Called once the actor is placed, in its first state and under its parent.
    virtual void OnSpawned() {}
    // True: the actor does not keep a deck element off its tile.
    virtual bool IsBuildableOver() const { return false; }
    // Called at the end of SetMap; the kinds register with the map here.
    virtual void OnAddedToMap() {}
    // Called after every effective move.
    virtual void OnPositionChanged(const Maths::CFloat2& /*_vOld*/, const Maths::CFloat2& /*_vNew*/) {}
    virtual void OnFlipped() {}
    virtual void OnVacuumed() {}
    // Called every update before the modifiers run (speeds back to their base).
    virtual void ResetAlterableValues() {}
    // The name of the variant of an animation or sound the kind plays; the
    // name itself here.
    virtual Base::CString GetVariantName(const Base::CString& _strName) const { return _strName; }
    // Appends the names of the animations the kind's own code may ask its
    // template for, as the template must hold them: each name its states and
    // actions play, in each variant GetVariantName gives it where the code
    // plays it (possibly repeated). Nothing here; each kind adds its own. The
    // checks of the built kinds walk every template with it.
    virtual void ListPlayedAnimations(std::vector<Base::CString>& /*_Names*/) const {}
    // Recomputes the render key after a move (see the file comment).
    virtual void UpdateRenderDepth();
    // Plays a "PlayVunVfx" message (type 6) as a game effect at the actor:
    // layer 4, 5 for a second parameter "Front", 3 for "Back". Other messages
    // are ignored.
    virtual void OnAnimationMessage(const Engine::CAnimationMessage& _Message);

    // Whether the template has collision data.
    virtual bool HasCollisionData() const;
    // The position of the skin's "Pivot" joint (the zero vector without one).
    virtual Maths::CFloat2 GetPivotPosition() const;

    // The skin under the actor's transform.
    void Render(Engine::CRenderer& _Renderer) override;
    uint32_t GetRenderDepth() const override { return m_uRenderDepth; }
    // "the actor of the template \"<template name>\"" (empty name without template).
    Base::CString GetNameForMap() const override;

    // The field's occupant: this actor, its position, its collision box and
    // pivot (HasCollisionData), the creep objective it is (when it is one).
    SRegistration& GetFieldRegistration() override { return m_FieldRegistration; }
    CTDActor* GetFieldActor() override { return this; }
    IRenderableByMap* GetFieldRenderable() override { return this; }
    ICreepObjective* GetCreepObjective() override;
    Maths::CFloat2 GetFieldPosition() const override { return GetPosition(); }
    bool GetFieldFootprint(Maths::CRect& _Box, Maths::CFloat2& _vPivot) const override;
    // Render with the flash: the skin material's flags 2, the skin's colour the
    // flash colour, Render, then white and the flags 0 again.
    void RenderInMap(Engine::CRenderer& _Renderer);

    const TemplateHandle& GetTemplate() const { return m_Template; }
    Engine::CSkin* GetSkin() const { return m_pSkin; }
    CMap* GetMap() const { return m_pMap; }
    // The level of the map it stands on (null off the map or on a map of no
    // level): what it asks of the level goes there.
    ILevelServices* GetLevelServices() const;
    // Sets the map, builds the footprint (when the template has collision data),
    // then OnAddedToMap.
    void SetMap(CMap* _pMap);

    const Maths::CFloat2& GetPosition() const { return m_vPosition; }
    // A move of less than 1e-6 on both axes does nothing. Otherwise: the
    // transform's translation := the position minus the pivot, the position,
    // UpdateRenderDepth, PositionChanged(actor, old, new), OnPositionChanged.
    void SetPosition(const Maths::CFloat2& _vPosition);
    const Maths::CMatrix4x4& GetTransform() const { return m_Transform; }

    // Plays the template's animation of the variant name, looped, unless the
    // skin plays it already (it then goes on without moving back in time);
    // returns its length in seconds, 0 when the template has none.
    float SetAnimation(const Base::CString& _strName);
    // The name last asked for (the variant).
    const Base::CString& GetAnimationName() const { return m_strAnimationName; }
    // The length of the animation being played; 0.5 when there is none.
    float GetAnimationLength() const;
    void StopAnimation();
    void SetAnimationTime(float _fTime);
    void SetColor(const Maths::CColor& _Color);

    // Mirrors the actor about its pivot, then OnFlipped.
    void Flip();
    bool IsFlipped() const { return m_bFlipped; }

    // Plays the template's sound of the variant name. A looping sound is kept
    // under the name as passed: the same sound still playing is left alone,
    // another one under that name is stopped at once first. Nothing without a
    // sound player or without such a sound.
    void PlaySound(const Base::CString& _strName);
    // Stops, at once, the looping sound kept under the name.
    void StopSound(const Base::CString& _strName);
    // The live looping sound kept under the name (empty handle when none).
    Engine::CSoundTrackHandle GetLoopingSound(const Base::CString& _strName) const;

    // Takes the modifier (null: nothing). One made from data already attached
    // (the same data name) restarts the attached one and is deleted; otherwise
    // it is appended and given the actor as its target.
    void AddModifier(Game::CModifier* _pModifier);
    // Whether a modifier of that data name (any letter case) is attached.
    bool HasModifier(const Base::CString& _strDataName) const;
    // Deletes the first modifier of that data name; nothing when none.
    void RemoveModifier(const Base::CString& _strDataName);
    const std::vector<Game::CModifier*>& GetModifiers() const { return m_Modifiers; }

    // The world rectangle meets the footprint (touching counts); false without
    // collision data.
    bool IntersectsWorldRect(const Maths::CRect& _Rect) const;
    // The footprint in skin space (the zero rectangle until SetMap built it).
    const Maths::CRect& GetFootprint() const { return m_Footprint; }

    // Creates the template's generated actor at this actor's position, on its
    // map, in its first state, as the last child of this actor's parent, and
    // returns it; null when the template names none, or (logged) when this
    // actor has no parent or map.
    CTDActor* SpawnGeneratedActor();
    // Nothing while inactive. The first time: the vacuumed state, the flag,
    // OnVacuumed. Every time: the target.
    void Vacuum(const Maths::CFloat2& _vTarget);
    bool IsBeingVacuumed() const { return m_bBeingVacuumed; }
    const Maths::CFloat2& GetVacuumTarget() const { return m_vVacuumTarget; }

    // The hit flash, and how long it has been kept running without a break.
    Game::COscillator& GetFlash() { return m_Flash; }
    const Game::COscillator& GetFlash() const { return m_Flash; }
    float GetFlashTime() const { return m_fFlashTime; }
    // Starts the count of the unbroken flash again (a tower going down or
    // freezing, an ice block broken).
    void ResetFlashTime() { m_fFlashTime = 0.0f; }

    // Set by an area effect on each actor it damages, cleared after its pass.
    int32_t GetHitMark() const { return m_iHitMark; }
    void SetHitMark(int32_t _iHitMark) { m_iHitMark = _iHitMark; }

    ZK_EVENT_ACCESSORS(PositionChanged, PositionChangedSubscriber)

    // The state machine's templates stay visible beside the scripted ones.
    using Base::CStateMachine::ChangeState;
    // Replaces the top state by (pushes) a state run by the script class of
    // the name in the level's script program. Without map, level or program:
    // the check "m_pMap->GetLevel()->GetCurrentProgram()" ("Cannot play the
    // level without a script") fails and nothing changes.
    void ChangeState(const Base::CString& _strScriptClassName);
    void PushScriptedState(const Base::CString& _strScriptClassName);

protected:
    uint32_t m_uRenderDepth = 0;

private:
    void OnSkinMessage(const Engine::CAnimationMessage& _Message) { OnAnimationMessage(_Message); }
    // The level's script program; the check above when there is none.
    Engine::CProgram* GetLevelProgram() const;
    // Leaves the looping-sound table, stopping every live track at once.
    void StopAllLoopingSounds();

    int32_t m_iHitMark = 0;
    Base::CString m_strAnimationName;
    Base::CEvent<PositionChangedSignature> m_EventPositionChanged;
    Base::CEventMemberSubscriber<CTDActor, void(const Engine::CAnimationMessage&)> m_AnimationMessageSubscriber;
    std::map<Base::CString, Engine::CSoundTrackHandle> m_LoopingSounds;
    Maths::CFloat2 m_vPosition;
    Maths::CMatrix4x4 m_Transform;
    CMap* m_pMap = nullptr;
    Engine::CSkin* m_pSkin = nullptr;
    TemplateHandle m_Template;
    std::vector<Game::CModifier*> m_Modifiers;
    Maths::CFloat2 m_vVacuumTarget;
    Maths::CRect m_Footprint;
    float m_fFlashTime = 0.0f;
    Game::COscillator m_Flash;
    // The animation last set while there is no skin, for its length.
    Engine::CTypedResourceHandle<Engine::CAnimation> m_UnskinnedAnimation;
    bool m_bBeingVacuumed = false;
    bool m_bFlipped = false;

    // Kept by the map the actor is registered on.
    SRegistration m_FieldRegistration;
};
} // namespace TD
