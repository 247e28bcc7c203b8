/*
 * Gives a modifier to the cows near the mouse for as long as the left button is held with the
 * bell. A press starts the ring time at 0 and records where the mouse is, moves keep that position
 * fresh, and each updated frame then runs the action on it. The ring time is the whole ringing
 * state: 0 or more rings, -1 is silent. Press and release also swap the cursor's animation.
 */
#include "towerdefense/kinds/player/CowBell.h"

#include "towerdefense/actors/LoadGameResourceNow.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/kinds/farm/Cow.h"

#include "ui/Cursor.h"
#include "ui/GuiManager.h"

#include "game/Game.h"

#include "engine/platform/Mouse.h"

namespace TD
{
namespace
{
GUI::CCursor* BellCursor()
{
    GUI::CGuiManager* pGui = GUI::GetGuiManager();
    return pGui ? pGui->GetCursor() : nullptr;
}
} // namespace

bool CCowBell::Update(float _fDt)
{
    const bool bUpdated = CPlayerSkill::Update(_fDt);
    if (bUpdated && IsRinging())
    {
        // The action comes before the time is added, so with 0.02 s frames the first call sees a
        // ring time of 0 and the second 0.02.
        Action();
        m_fRingTime += _fDt;
    }
    return bUpdated;
}

void CCowBell::FollowMouse(const Engine::CMouse& _Mouse)
{
    m_vPointerPosition = _Mouse.GetPosition();
    // Without a map the tile keeps its last value, though the position has already moved.
    if (const CMap* pMap = GetLevelMap())
        m_PointerTile = pMap->GetTileCoordinates(m_vPointerPosition, true);
}

bool CCowBell::OnMouseButtonDown(const Engine::CMouse& _Mouse, Engine::MouseButton::Type _eButton)
{
    if (_eButton == Engine::MouseButton::LeftButton)
    {
        m_fRingTime = 0.0f;
        FollowMouse(_Mouse);
        m_RingingAnimation = LoadGameResourcePath(ResourcePath::CowBellCursorRing);
        if (GUI::CCursor* pCursor = BellCursor())
            pCursor->SetAnimation(m_RingingAnimation);
    }
    return IsRinging();
}

bool CCowBell::OnMouseMove(const Engine::CMouse& _Mouse, const Maths::CFloat2& /*_vDelta*/)
{
    if (!IsRinging())
        return false;
    FollowMouse(_Mouse);
    return true;
}

bool CCowBell::OnMouseButtonUp(const Engine::CMouse& /*_Mouse*/, Engine::MouseButton::Type _eButton)
{
    if (_eButton != Engine::MouseButton::LeftButton)
        return false;
    m_fRingTime = -1.0f;
    if (GUI::CCursor* pCursor = BellCursor())
        pCursor->SetAnimation(m_IdleAnimation);
    return true;
}

void CCowBell::OnGrabbed()
{
    CPlayerSkill::OnGrabbed();
    // A locked bell leaves the cursor as it was.
    if (IsLocked())
        return;
    m_CursorSkin = LoadGameResourcePath(ResourcePath::CowBellCursorSkin);
    m_IdleAnimation = LoadGameResourcePath(ResourcePath::CowBellCursorIdle);
    if (GUI::CCursor* pCursor = BellCursor())
    {
        pCursor->SetSkin(m_CursorSkin);
        pCursor->SetAnimation(m_IdleAnimation);
    }
}

void CCowBell::OnAction()
{
    m_ModifierData = LoadGameResourcePath(ResourcePath::CowBellModifier);
    const CMap* pMap = GetLevelMap();
    // The tile only decides whether to call at all; the radius is measured from the unclamped
    // position.
    if (!pMap || !pMap->IsInside(m_PointerTile))
        return;
    AddModifierToCowsInRadius(*pMap, m_vPointerPosition, GetGameParam(RadiusParam), m_ModifierData);
}
} // namespace TD
