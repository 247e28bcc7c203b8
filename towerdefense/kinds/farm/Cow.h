#pragma once

// TD::CCow: a cow on the field (actor kind "Cow", script type "CCow"), the
// prize the player defends. Cows live on the map's ToMainEntrance path, whose
// start (distance 0) is the pasture end: a cow grazes on its pasture, is
// carried along the path by the creep that grabs it (its objective side,
// priority 1), leaves the level when its carrier escapes, and walks back along
// the path and then straight to a free pasture when its carrier dies. Cows use
// open portals on their own, fly when a helicowpter lifts them, and run while
// a speed buff raises their speed. The states are CowStates.h.
//
// A cow is filed on the map when it is put on it and at every move. Its
// animation names get "PosN" (carry position + 1) while a many-cow carrier
// holds it at a numbered position.

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/formats/CowTemplate.h"

#include "game/Alterable.h"

#include "foundation/Event.h"
#include "foundation/Spline.h"

#include <cstdint>

namespace TD
{
class CCow : public CTDActor, public ICreepObjective, public Game::IHasAlterableSpeed
{
    ZK_DECLARE_TYPE3(CCow, CTDActor, ICreepObjective, Game::IHasAlterableSpeed)

    using CowTemplateHandle = Engine::CTypedResourceHandle<CCowTemplate>;
    using TeleportedSignature = void(CCow*);
    using TeleportedSubscriber = Base::CEventSubscriber<TeleportedSignature>;

    // Speed and base speed from the template.
    explicit CCow(const CowTemplateHandle& _Template);
    // Its carrier forgets it, its pasture is freed, it leaves the map.
    ~CCow() override;

    // The actor's update; the portal cooldown runs; a pasture taken over by
    // someone else is forgotten.
    bool Update(float _fDt) override;
    void Accept(CPlayerSkill* _pTool) override;
    // The idle state.
    void ChangeToDefaultState() override;
    // The ToMainEntrance path; registered where it stands.
    void OnAddedToMap() override;
    // Facing, then registration.
    void OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew) override;
    void ResetAlterableValues() override { m_fSpeed = m_fBaseSpeed; }
    // Name + "Pos" + (carry position + 1) while a carry position is in use.
    Base::CString GetVariantName(const Base::CString& _strName) const override;
    // Its states' names, what a creep's rocket jump has it play, and, for
    // every carry position the boss may give (one per cow on the map), the
    // names it plays there: grabbed, carried, abducted, dropped.
    void ListPlayedAnimations(std::vector<Base::CString>& _Names) const override;
    void UpdateRenderDepth() override;

    // The same as OnReleased.
    virtual void Release() { OnReleased(); }

    // The objective.
    bool IsGrabbable() const override;
    uint32_t GetPriority() const override { return 1; }
    void OnAbducted() override;
    bool IsAbducted() const override { return m_bAbducted; }
    void OnGrabbed(CCreep* _pCreep) override;
    void OnGrabbedAt(CCreep* _pCreep, int32_t _iPosition) override;
    void OnReleased() override;
    void OnTeleportIn() override;
    void OnTeleportOut() override {}
    // Ignored while teleporting; forwards when carried, backwards otherwise.
    void MoveAlongPath(float _fDistance) override;
    void SetPathDistance(float _fDistance) override;

    // Speed.
    float GetSpeed() const override { return m_fSpeed; }
    float GetBaseSpeed() const override { return m_fBaseSpeed; }
    void SetSpeed(float _fSpeed) override { m_fSpeed = _fSpeed; }

    void SetFlying() { m_bFlying = true; }
    void ClearFlying() { m_bFlying = false; }
    bool IsFlying() const { return m_bFlying; }
    // Nobody carries it and it stands at distance 0.
    bool IsAtPathStart() const;
    // Takes the first free pasture when it holds none; true when it holds one
    // it does not stand on.
    bool HasPastureToReach();
    // Within 4 units of an open portal on its tile (not carried, not flying,
    // no portal left less than 1 s ago).
    bool IsAtOpenPortal() const;
    // Which way it faces along the path (see the cow's draw key).
    float GetWalkDirection() const;
    // Faces the direction's x.
    void FaceDirection(const Maths::CFloat2& _vDirection);
    void SetTeleporting() { m_bTeleporting = true; }
    bool IsTeleporting() const { return m_bTeleporting; }
    // Teleported, cooldown restarted, teleporting cleared.
    void EndTeleport();
    // Carried off for good: no carrier, states popped, off the map, the level
    // destroys it.
    void RemoveFromLevel();

    // The pasture it holds (the map's pasture of that tile).
    void SetPasture(CPasture* _pPasture) { m_pPasture = _pPasture; }
    void ForgetPasture() { m_pPasture = nullptr; }

    const Maths::CLinearSpline* GetPath() const { return m_pPath; }
    float GetPathDistance() const { return m_fPathDistance; }
    float GetPortalCooldown() const { return m_fPortalCooldown; }
    int32_t GetCarryPosition() const { return m_iCarryPosition; }
    bool IsCarryPositionInUse() const { return m_bCarryPositionInUse; }

    ZK_EVENT_ACCESSORS(Teleported, TeleportedSubscriber)

private:
    Base::CEvent<TeleportedSignature> m_EventTeleported;
    const Maths::CLinearSpline* m_pPath = nullptr;
    float m_fBaseSpeed = 0.0f;
    float m_fPathDistance = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fPortalCooldown = -1.0f;
    int32_t m_iCarryPosition = 0;
    mutable float m_fWalkDirection = 0.0f;
    mutable bool m_bWalkDirectionValid = false;
    bool m_bFlying = false;
    bool m_bCarryPositionInUse = false;
    bool m_bAbducted = false;
    bool m_bTeleporting = false;
};

using CCowFactory = CTDActorFactoryOf<CCow, CCowTemplate>;

// The cow bell's call: every free cow (IsGrabbable) registered on a tile that
// the map's ForEachTileInRadius visits gets a new modifier of the data, once
// the data has loaded (a modifier of the same data already on the cow is
// restarted instead).
void AddModifierToCowsInRadius(const CMap& _Map, const Maths::CFloat2& _vPosition, float _fRadius,
                               const Engine::CTypedResourceHandle<Game::CModifierData>& _Data);
} // namespace TD
