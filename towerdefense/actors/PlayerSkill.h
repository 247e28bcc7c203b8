#pragma once

// TD::CPlayerSkill: the base of the player's tools (cow bell, zapper, scrapper,
// tower builder). A tool is an actor (the zapper runs states) kept outside the
// actor tree: the hand updates it every frame. It is locked or unlocked, in
// hand (grabbed) or not, set aside (grabbed and used) or not; it raises
// Grabbed, Dropped and Used; it counts the time it spends in hand; the hand
// passes it the mouse; map actors call it back for their own kind through the
// Visit operations (double dispatch from CTDActor::Accept); a tool that acts
// on a tile calls its own VisitTile with the tile it takes from the map.
// The player hands its tools the level it plays (SetLevelServices), null
// between levels: a tool takes the map and what else is the level's there.
//
// A new tool is locked, out of hand and counts no time. Lock and Unlock
// switch the state machine off and on through the virtual Deactivate and
// Activate (a tool may override them); they do nothing when the tool already
// is so. Grab takes a tool out of hand, or a set-aside one, into the hand
// (Grabbed, OnGrabbed); the base OnGrabbed drops a locked tool again at once.
// Drop puts a tool in hand or set aside out of hand (Dropped, OnDropped); Use
// sets a tool in hand aside (Used, OnUsed). Reset pops the states and leaves
// the tool locked and out of hand, with no event.

#include "engine/platform/HandlesMouseEvents.h"

#include "foundation/2DVector.h"
#include "foundation/Actor.h"
#include "foundation/Event.h"

namespace Engine
{
class CMouse;
}

namespace TD
{
class CCow;
class CCreep;
class CDeckObject;
class CMap;
class CTDObject;
class CTile;
class CTower;
class ILevelServices;

class CPlayerSkill : public Base::CActor
{
    ZK_DECLARE_TYPE(CPlayerSkill, Base::CActor)

    using ToolSignature = void(CPlayerSkill*);
    using ToolSubscriber = Base::CEventSubscriber<ToolSignature>;

    CPlayerSkill() = default;
    ~CPlayerSkill() override = default;

    // False while locked or inactive; otherwise the actor's update and the
    // time in hand (growing while grabbed, 0 otherwise); true. Tools do their
    // own work only when it answers true.
    bool Update(float _fDt) override;
    virtual void Reset();

    // The visit operations of the actor families and of tiles; nothing here.
    virtual void VisitCreep(CCreep* /*_pCreep*/) {}
    virtual void VisitTower(CTower* /*_pTower*/) {}
    virtual void VisitCow(CCow* /*_pCow*/) {}
    virtual void VisitObject(CTDObject* /*_pObject*/) {}
    virtual void VisitTile(CTile* /*_pTile*/) {}
    virtual void VisitDeckObject(CDeckObject* /*_pDeckObject*/) {}

    // The mouse, as the hand passes it; true when handled. False here.
    virtual bool OnMouseMove(const Engine::CMouse& /*_Mouse*/, const Maths::CFloat2& /*_vDelta*/) { return false; }
    virtual bool OnMouseButtonUp(const Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/)
    {
        return false;
    }
    virtual bool OnMouseButtonDown(const Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type /*_eButton*/)
    {
        return false;
    }

    // A locked tool in hand or set aside drops again at once.
    virtual void OnGrabbed();
    virtual void OnDropped() {}
    virtual void OnUsed() {}
    // The state machine's; Lock and Unlock call these.
    virtual void Activate() { Base::CStateMachine::Activate(); }
    virtual void Deactivate() { Base::CStateMachine::Deactivate(); }
    // What the tool does (Action calls it while the state machine is active).
    virtual void OnAction() {}

    void Lock();
    void Unlock();
    bool IsLocked() const { return m_bLocked; }
    void Grab();
    // False, with nothing done, when the tool is neither in hand nor set aside.
    bool Drop();
    void Use();
    bool IsGrabbed() const { return m_bGrabbed; }
    bool IsUsed() const { return m_bUsed; }
    float GetTimeInHand() const { return m_fTimeInHand; }
    void Action();

    void SetLevelServices(ILevelServices* _pLevel) { m_pLevel = _pLevel; }
    ILevelServices* GetLevelServices() const { return m_pLevel; }
    // The map of that level (null without one).
    CMap* GetLevelMap() const;

    ZK_EVENT_ACCESSORS(Grabbed, ToolSubscriber)
    ZK_EVENT_ACCESSORS(Dropped, ToolSubscriber)
    ZK_EVENT_ACCESSORS(Used, ToolSubscriber)

private:
    // Out of hand and not aside, Dropped, OnDropped.
    void DropNow();

    ILevelServices* m_pLevel = nullptr;
    Base::CEvent<ToolSignature> m_EventGrabbed;
    Base::CEvent<ToolSignature> m_EventDropped;
    Base::CEvent<ToolSignature> m_EventUsed;
    float m_fTimeInHand = 0.0f;
    bool m_bLocked = true;
    bool m_bGrabbed = false;
    bool m_bUsed = false;
};
} // namespace TD
