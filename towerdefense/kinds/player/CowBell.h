#pragma once

// TD::CCowBell: the cow bell, with which the player calls the herd. While the
// left button is held with the bell in hand (ringing), every frame each free
// cow within the bell's radius (game parameter 29, in tiles) of the pointer
// gets the modifier of game resource path 4 (CMap::AddModifierToCowsInRadius).
// The pointer tile is clamped to the grid, so a pointer past the map's edge
// still calls the cows near it, distances being measured from the pointer.
//
// The cursor: the skin of path 1 and the idle animation of path 2 when the
// bell is grabbed, the ringing animation of path 3 at each press. A release
// of the left button, a drop or a set-aside stops the ringing.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/field/MapData.h"

#include "game/ModifierData.h"

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/2DVector.h"

namespace TD
{
class CCowBell : public CPlayerSkill
{
    ZK_DECLARE_TYPE(CCowBell, CPlayerSkill)

    // The game parameter of the bell's reach.
    static constexpr uint32_t RadiusParam = 29;

    CCowBell() = default;
    ~CCowBell() override = default;

    // The base update; while ringing, the call (Action) and the ring time.
    bool Update(float _fDt) override;
    // Left: starts ringing at the mouse. Answers whether the bell rings (so
    // another button pressed while ringing is handled too).
    bool OnMouseButtonDown(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    // While ringing, the pointer follows the mouse (handled).
    bool OnMouseMove(const Engine::CMouse& _Mouse, const Maths::CFloat2& _vDelta) override;
    // Left: stops ringing (handled); other buttons are not handled.
    bool OnMouseButtonUp(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton) override;
    // The bell's cursor, unless locked.
    void OnGrabbed() override;
    void OnDropped() override { m_fRingTime = -1.0f; }
    void OnUsed() override { m_fRingTime = -1.0f; }
    // Calls the cows around the pointer.
    void OnAction() override;

    bool IsRinging() const { return m_fRingTime >= 0.0f; }
    float GetRingTime() const { return m_fRingTime; }
    const CMapData::TileCoordinates& GetPointerTile() const { return m_PointerTile; }
    const Maths::CFloat2& GetPointerPosition() const { return m_vPointerPosition; }

private:
    void FollowMouse(const Engine::CMouse& _Mouse);

    CMapData::TileCoordinates m_PointerTile{0, 0};
    Maths::CFloat2 m_vPointerPosition;
    Engine::CTypedResourceHandle<Engine::CSkinData> m_CursorSkin;
    Engine::CTypedResourceHandle<Engine::CAnimation> m_RingingAnimation;
    Engine::CTypedResourceHandle<Engine::CAnimation> m_IdleAnimation;
    Engine::CTypedResourceHandle<Game::CModifierData> m_ModifierData;
    float m_fRingTime = -1.0f;
};
} // namespace TD
