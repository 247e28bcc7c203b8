/*
 * Moves a creep along a spline from its entrance to the pastures and back out, and handles its
 * life, shield, skills, carried objective and drawing. A distance along the current path drives
 * everything: Advance changes it, SetPosition follows, and OnPositionChanged then refiles the
 * creep on the map, turns its picture, and moves the objective and the shield. The creep states
 * poll the path, objective and portal queries to choose the next state. A shield, while there is
 * one, replaces the creep in hit tests and takes its hits. Once the creep has left the map it is
 * not filed there again.
 */
#include "towerdefense/kinds/creeps/Creep.h"

#include "towerdefense/actors/LevelServices.h"
#include "towerdefense/actors/LoadGameResourceNow.h"
#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/PortalTiles.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/kinds/creeps/CreepSkill.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/creeps/Shield.h"
#include "towerdefense/kinds/farm/Portal.h"

#include "game/Game.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/Skin.h"
#include "engine/animation/SkinData.h"
#include "engine/app/Application.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Localizer.h"

#include "foundation/Conversions.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cmath>

namespace TD
{
namespace
{
// The squared distance within which a creep reaches an objective or a portal.
constexpr float CreepReachSquared = 16.0f;
// The name of the shield skill's modifier data, which a zap removes.
const char* const CreepShieldModifierName = "ShieldSkillModifier";

// Returns a reference, so the fallback has to be a static that outlives the call. A missing
// application or localizer gives the empty text instead of failing.
const Base::CString& CreepLocalized(const Base::CString& _strIdentifier)
{
    static const Base::CString s_strEmpty;
    if (_strIdentifier.empty())
        return s_strEmpty;
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CLocalizer* pLocalizer = pApplication ? pApplication->GetLocalizer() : nullptr;
    return pLocalizer ? pLocalizer->LocalizeText(_strIdentifier) : s_strEmpty;
}

Base::CString CreepTemplateName(const CTDActor& _Actor)
{
    return _Actor.GetTemplate().IsValid() ? _Actor.GetTemplate()->GetName() : Base::CString("(none)");
}

// The colour with red, green and blue added (each capped at 1) and alpha multiplied.
Maths::CColor CreepAddTint(const Maths::CColor& _Tint, const Maths::CColor& _Add)
{
    return Maths::CColor(std::min(1.0f, _Tint.r + _Add.r), std::min(1.0f, _Tint.g + _Add.g),
                         std::min(1.0f, _Tint.b + _Add.b), _Tint.a * _Add.a);
}

// A path without keys leads nowhere: no path.
const Maths::CLinearSpline* CreepUsablePath(const Maths::CLinearSpline* _pPath)
{
    return _pPath && _pPath->GetKeyCount() > 0 ? _pPath : nullptr;
}

// The position of the joint in the skin's space (the origin without it).
Maths::CFloat2 CreepJointPosition(const Engine::CJoint* _pRoot, const char* _pName)
{
    // The search goes by relative name, so the joint is found below the root whatever prefix the
    // skeleton gives it. Elements 12 and 13 of the matrix are the x and y of its translation.
    const Engine::CJoint* pJoint = _pRoot ? _pRoot->FindDescendantByRelativeName(_pName) : nullptr;
    if (!pJoint)
        return Maths::CFloat2();
    const Maths::CMatrix4x4& world = pJoint->GetWorldTransformation();
    return Maths::CFloat2(world[12], world[13]);
}
} // namespace

CCreep::CCreep(const CreepTemplateHandle& _Template)
    : CTDActor(TemplateHandle(_Template)), m_CreepTemplate(_Template)
{
    // With an invalid template m_Params keeps its defaults, and life and speed below are taken
    // from those.
    if (m_CreepTemplate.IsValid())
        m_Params = m_CreepTemplate->GetParams();
    m_fLife = m_Params.m_fHitPoints;
    m_fSpeed = m_Params.m_fSpeed;
    m_HitFlash.Init(Maths::CColor(1.0f, 0.0f, 0.0f, 1.0f), 0.1f, 0.0f);
    // Creeps made outside a running game (tests of the map) have no parameters.
    Game::CGame* pGame = Game::CGame::GetInstance();
    m_fShieldRadius = pGame && pGame->GetGameParamsManager() ? GetGameParam(3) : 0.0f;
}

// The map entry goes first, so the map no longer lists the creep while the rest is taken apart.
// Skills are owned and deleted here. The objective is only let go, not destroyed.
CCreep::~CCreep()
{
    UnregisterFromMap();
    if (CShield* pShield = m_pShield.Get())
    {
        m_pShield.Reset();
        pShield->RemoveFromMap();
    }
    if (m_pObjective)
    {
        // The member is cleared before the call, so anything that OnReleased calls back on this
        // creep finds no objective.
        ICreepObjective* pObjective = m_pObjective;
        m_pObjective = nullptr;
        pObjective->OnReleased();
    }
    for (CCreepSkill* pSkill : m_Skills)
        delete pSkill;
    m_Skills.clear();
}

bool CCreep::Update(float _fDt)
{
    if (!CTDActor::Update(_fDt))
        return false;
    // The timer runs down until it is below zero. Zero itself still counts as stunned, as in
    // GetBaseSpeed.
    if (m_fStunTimer >= 0.0f)
        m_fStunTimer -= _fDt;

    // The ratio is 1 unless the current speed differs from the base speed and is above zero. With
    // base 2 and current 1 it is 0.5, which also gives the slowed tint in Render.
    m_fSpeedRatio = 1.0f;
    const float fBase = GetBaseSpeed();
    const float fCurrent = GetSpeed();
    if (std::fabs(fBase - fCurrent) >= 1e-6f && fCurrent > 0.0f)
        m_fSpeedRatio = fCurrent / fBase;

    // The walk animation follows the speed ratio but never drops below 0.7, so a ratio of 0.5
    // plays at 0.7. The request holds for one update and must be made again before the next one.
    if (Engine::CSkin* pSkin = GetSkin())
        pSkin->SetAnimationSpeed(m_bWalkRateRequested ? std::max(m_fSpeedRatio, 0.7f) : 1.0f);
    m_bWalkRateRequested = false;

    // A dead creep's skills and hit flash stand still. The loop goes by index, which stays valid
    // if a skill's update adds another through AddSkill.
    if (m_fLife > 0.0f)
    {
        m_HitFlash.Update(_fDt);
        for (size_t i = 0; i < m_Skills.size(); ++i)
            m_Skills[i]->Update(_fDt);
    }
    // A negative cooldown means that none is running and stays as it is. From 0 it counts upwards,
    // and IsAtOpenPortal refuses portals until it reaches 1.
    if (m_fPortalCooldown >= 0.0f)
        m_fPortalCooldown += _fDt;
    return true;
}

float CCreep::GetBaseSpeed() const
{
    // A stunned creep keeps a tiny speed instead of zero, so the division by the base speed in
    // Update stays defined during a stun.
    return m_fStunTimer >= 0.0f ? 0.01f : m_Params.m_fSpeed;
}

void CCreep::ResetAlterableValues()
{
    m_fSpeed = GetBaseSpeed();
}

// Death is reported only on the step from above zero to zero or below: 5 to -3 raises the event, a
// further change to -10 does not. The new life is stored first, so listeners already see the creep
// as dead.
void CCreep::OnLifeChanged(float _fLife)
{
    const float fOld = m_fLife;
    m_fLife = _fLife;
    if (fOld > 0.0f && _fLife <= 0.0f)
    {
        m_EventDied.Raise(this);
        OnLifeDepleted();
    }
}

// Hit tests.

Maths::CFloat2 CCreep::ToShieldSpace(const Maths::CFloat2& _vPoint) const
{
    const CShield* pShield = m_pShield.Get();
    return _vPoint - GetPosition() + (pShield ? pShield->GetPivotPosition() : Maths::CFloat2());
}

bool CCreep::ContainsPoint(const Maths::CFloat2& _vPoint) const
{
    if (!m_pShield.IsValid())
        return CTDActor::ContainsPoint(_vPoint);
    const Maths::CFloat2 vCentre(m_fShieldRadius, m_fShieldRadius);
    return (ToShieldSpace(_vPoint) - vCentre).GetNorm() <= m_fShieldRadius;
}

bool CCreep::IntersectsCircle(const Maths::CFloat2& _vCenter, float _fRadius) const
{
    if (!m_pShield.IsValid())
        return CTDActor::IntersectsCircle(_vCenter, _fRadius);
    const Maths::CFloat2 vCentre(m_fShieldRadius, m_fShieldRadius);
    return (ToShieldSpace(_vCenter) - vCentre).GetNorm() <= m_fShieldRadius + _fRadius;
}

// Finds the point of the rectangle nearest to the bubble's centre and compares its distance with
// the radius. With radius 10 the centre is (10, 10); a rectangle from (25, 0) to (40, 20) gives
// (25, 10), 15 away, so there is no hit.
bool CCreep::IntersectsRect(const Maths::CRect& _Rect) const
{
    if (!m_pShield.IsValid())
        return CTDActor::IntersectsRect(_Rect);
    const Maths::CRect rect(ToShieldSpace(_Rect.m_Min), ToShieldSpace(_Rect.m_Max));
    const Maths::CFloat2 vCentre(m_fShieldRadius, m_fShieldRadius);
    // std::clamp is undefined when its lower bound exceeds the upper one, so the corners are put
    // in order first.
    const Maths::CFloat2 vClamped(
        std::clamp(vCentre.x, std::min(rect.m_Min.x, rect.m_Max.x), std::max(rect.m_Min.x, rect.m_Max.x)),
        std::clamp(vCentre.y, std::min(rect.m_Min.y, rect.m_Max.y), std::max(rect.m_Min.y, rect.m_Max.y)));
    return (vClamped - vCentre).GetNorm() <= m_fShieldRadius;
}

Maths::CRect CCreep::GetBoundingBox() const
{
    const CShield* pShield = m_pShield.Get();
    if (!pShield)
        return CTDActor::GetBoundingBox();
    const Maths::CRect square(0.0f, 0.0f, 2.0f * m_fShieldRadius, 2.0f * m_fShieldRadius);
    // The square is placed so that the shield's pivot falls on the creep's pivot.
    return square.Translate(GetPivotPosition() - pShield->GetPivotPosition());
}

// Second half of a double dispatch: the skill's own VisitCreep decides what happens to a creep.
void CCreep::Accept(CPlayerSkill* _pTool)
{
    if (_pTool)
        _pTool->VisitCreep(this);
}

void CCreep::ChangeToDefaultState()
{
    ChangeState<CCreepSpawnState>(CCreepStateParams(this));
}

// Placement and paths.

void CCreep::RegisterOnMap(const Maths::CFloat2& _vPosition)
{
    if (CMap* pMap = GetMap(); pMap && !m_bLeftMap)
        pMap->RegisterCreep(this, _vPosition);
}

// The flag makes this run once and for good. RegisterOnMap checks it too, so a later change of
// position cannot file the creep again.
void CCreep::UnregisterFromMap()
{
    if (m_bLeftMap)
        return;
    m_bLeftMap = true;
    if (CMap* pMap = GetMap())
        pMap->UnregisterCreep(this);
}

void CCreep::OnAddedToMap()
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    // Puts the creep on its entrance path at the distance it already has. An entrance without keys
    // gives a null path, and Advance then does nothing.
    m_pPath = CreepUsablePath(&pMap->GetEntrance(m_iEntrance));
    if (m_pPath)
        SetPosition(m_pPath->GetPointAt(m_fPathDistance));
    else
        Base::CLogger::GetInstance().Log("The entrance " + Base::ConvertToString(m_iEntrance) +
                                             " has an empty path: the creep of \"" +
                                             CreepTemplateName(*this) + "\" stands still",
                                         Base::LogLevel::Error);
    // A creep already standing there has not moved: it is filed all the same.
    RegisterOnMap(GetPosition());
}

void CCreep::OnSpawned()
{
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    // A creep made in the middle of the map joins the path that runs through its position, at the
    // distance found there. Without one it keeps its present path and distance.
    float fDistance = -1.0f;
    if (const Maths::CLinearSpline* pSpline = pMap->FindSplineAt(GetPosition(), &fDistance, false))
    {
        m_pPath = pSpline;
        m_fPathDistance = fDistance;
    }
    else
    {
        Base::CLogger::GetInstance().Log("A creep of \"" + CreepTemplateName(*this) +
                                             "\" is spawned on no path: it keeps the path of its entrance",
                                         Base::LogLevel::Warning);
    }
    if (ILevelServices* pLevel = pMap->GetLevel())
        pLevel->OnCreepSpawned(this);
    // Done last, this moves the creep exactly onto the path point, or back to its entrance path if
    // no spline was found.
    if (m_pPath)
        SetPosition(m_pPath->GetPointAt(m_fPathDistance));
}

void CCreep::SetEntrance(int32_t _iIndex)
{
    m_iEntrance = _iIndex;
    if (CMap* pMap = GetMap())
        m_pPath = CreepUsablePath(&pMap->GetEntrance(m_iEntrance));
}

// The distance is stored as given; only Advance clamps it to the path. Callers should therefore
// pass a value from 0 to the path's length.
void CCreep::SetPath(const Maths::CLinearSpline* _pPath, float _fDistance)
{
    m_pPath = CreepUsablePath(_pPath);
    m_fPathDistance = _fDistance;
    if (m_pPath)
        SetPosition(m_pPath->GetPointAt(m_fPathDistance));
}

void CCreep::Advance(float _fDistance)
{
    if (!m_pPath)
        return;
    // Clamping makes the distance exactly equal to the length at the end: at 98 of 100, a step of
    // 5 gives 100. IsAtEndOfInboundPath and HasReachedExit compare with == and depend on this.
    m_fPathDistance = std::clamp(m_fPathDistance + _fDistance, 0.0f, m_pPath->GetLength());
    SetPosition(m_pPath->GetPointAt(m_fPathDistance));
}

void CCreep::TurnBack()
{
    CMap* pMap = GetMap();
    if (!pMap || !m_pPath)
        return;
    // The distance is mirrored, so the way back is taken as the inbound path reversed: at 70 of
    // 100 the creep continues at 30, at the very end it starts at 0. The position itself changes
    // only with the next Advance.
    const float fDistance = m_pPath->GetLength() - m_fPathDistance;
    m_pPath = CreepUsablePath(&pMap->GetToMainEntranceSpline());
    m_fPathDistance = fDistance;
    if (m_pObjective)
        m_pObjective->SetPathDistance(fDistance);
}

// Paths are told apart by address, not by shape, so m_pPath must point at the map's own spline and
// not at a copy.
bool CCreep::IsOnEscapePath() const
{
    CMap* pMap = GetMap();
    return pMap && m_pPath == &pMap->GetToMainEntranceSpline();
}

bool CCreep::IsAtEndOfInboundPath() const
{
    return m_pPath && !IsOnEscapePath() && m_fPathDistance == m_pPath->GetLength();
}

bool CCreep::HasReachedExit() const
{
    // With m_bEscapeWithObjective set, holding an objective is enough, wherever the creep stands.
    if (m_pObjective && m_bEscapeWithObjective)
        return true;
    return m_pPath && IsOnEscapePath() && m_fPathDistance == m_pPath->GetLength();
}

float CCreep::GetWalkDirection() const
{
    if (m_bWalkDirectionValid)
        return m_fWalkDirection;
    float fDirection = 0.0f;
    if (m_pPath)
    {
        // Looks just past the start of the current segment and then of each later one until the
        // path has a sideways part. A creep on a vertical stretch thus already faces the way it
        // will turn next. The result stays 0 if no such part follows, and callers treat 0 as
        // rightwards.
        const uint32_t uKeys = m_pPath->GetKeyCount();
        for (uint32_t i = m_pPath->FindSegment(m_fPathDistance); i < uKeys && fDirection == 0.0f; ++i)
            fDirection = m_pPath->GetDirectionAt(m_pPath->GetDistanceOf(i) + 0.01f).x;
    }
    m_fWalkDirection = fDirection;
    m_bWalkDirectionValid = true;
    return fDirection;
}

void CCreep::OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    // This must come before the flip test, which would otherwise use the direction cached for the
    // old position.
    m_bWalkDirectionValid = false;
    if (!GetMap())
        return;
    // The creep should be flipped exactly when it walks left. The two sides are equal only when
    // the present state is the wrong one.
    if (m_bAutoFlip && IsFlipped() == (GetWalkDirection() >= 0.0f))
        Flip();
    RegisterOnMap(_vNew);
    // The objective is moved by the straight distance between the two positions: from (0, 0) to
    // (3, 4) it moves 5.
    MoveObjective((_vNew - _vOld).GetNorm());
    if (CShield* pShield = m_pShield.Get())
    {
        pShield->SetPosition(GetPosition());
        pShield->SetFixedRenderDepth(GetRenderDepth() + 1);
    }
}

void CCreep::OnFlipped()
{
    if (CShield* pShield = m_pShield.Get())
        pShield->Flip();
}

void CCreep::UpdateRenderDepth()
{
    CTDActor::UpdateRenderDepth();
    // The x part is held within [0, 1024] so that it stays out of the row bits.
    const float fX = std::trunc(GetPosition().x);
    const uint32_t uX = fX <= 0.0f ? 0u : (fX >= 1024.0f ? 1024u : uint32_t(fX));
    // The creep further ahead gets the larger key whichever way it walks: x 300 gives 300 walking
    // right and 724 walking left.
    const uint32_t uKey = GetWalkDirection() >= 0.0f ? uX : 1024u - uX;
    // The key fills at most bits 0 to 10 and 0x2800 sets bits 11 and 13, so they do not collide.
    // The shift leaves the lowest three bits alone. For key 300 the added value is 84320. The base
    // call must come first, since this only adds bits to its result.
    m_uRenderDepth |= (uKey | 0x2800u) << 3;
}

// Objectives.

ICreepObjective* CCreep::FindObjective() const
{
    CMap* pMap = GetMap();
    if (!pMap)
        return nullptr;
    // Away from grab points the creep takes an objective within 4 units (16 squared). On a grab
    // point tile it takes nothing until it stands at the very end of the inbound path, and then
    // searches the pastures around it.
    const CTile* pTile = pMap->GetTileAt(GetPosition());
    const bool bGrabPoint = pTile && pTile->HasFlag(GetTileFlagGrabPoint());
    if (!bGrabPoint)
    {
        SCreepObjectiveSearch best;
        best.m_fSquaredDistance = CreepReachSquared;
        best.m_vFrom = GetPosition();
        pMap->SearchObjectives(GetPosition(), 0.0f, best);
        if (best.m_pBest)
            return best.m_pBest;
    }
    if (bGrabPoint && m_pPath && !IsOnEscapePath() && m_fPathDistance == m_pPath->GetLength())
        return FindObjectiveAround();
    return nullptr;
}

ICreepObjective* CCreep::FindObjectiveAround() const
{
    CMap* pMap = GetMap();
    if (!pMap || !pMap->GetTileAt(GetPosition()))
        return nullptr;
    const CMap::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), false);
    const int32_t iRow = tile.second;
    const int32_t iColumn = tile.first;
    // Pairs of row and column offset, the creep's own tile first. The comparison below is strict,
    // so on equal priority the earlier tile wins.
    static const int32_t Offsets[9][2] = {{0, 0}, {-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                          {0, 1}, {1, -1},  {1, 0},  {1, 1}};
    ICreepObjective* pResult = nullptr;
    for (const auto& offset : Offsets)
    {
        const int32_t iR = iRow + offset[0];
        const int32_t iC = iColumn + offset[1];
        // The range check must precede the casts to uint8_t, where a row of -1 would become 255.
        if (iR < 0 || iC < 0 || iR >= int32_t(pMap->GetHeight()) || iC >= int32_t(pMap->GetWidth()))
            continue;
        const CTile* pTile = pMap->GetTile(uint8_t(iR), uint8_t(iC));
        if (!pTile || !pTile->HasFlag(GetTileFlagPasture()))
            continue;
        ICreepObjective* pCandidate = nullptr;
        // Each tile offers only its first grabbable objective; priority is compared between tiles,
        // not within one.
        for (const CMap::SObjectiveOnTile& entry : pMap->GetObjectivesOnTile(uint8_t(iR), uint8_t(iC)))
        {
            if (entry.m_pObjective->IsGrabbable())
            {
                pCandidate = entry.m_pObjective;
                break;
            }
        }
        if (pCandidate && (!pResult || pCandidate->GetPriority() > pResult->GetPriority()))
            pResult = pCandidate;
    }
    return pResult;
}

void CCreep::GrabObjective(ICreepObjective* _pObjective)
{
    m_pObjective = _pObjective;
    if (m_pObjective)
        m_pObjective->OnGrabbed(this);
    m_bWalkDirectionValid = false;
}

// Gives back the 1 of threat along with the objective. Without an objective nothing changes, so a
// second call does not lower the threat again.
void CCreep::ReleaseObjective()
{
    if (!m_pObjective)
        return;
    ICreepObjective* pObjective = m_pObjective;
    pObjective->OnReleased();
    m_fThreat -= 1.0f;
    m_pObjective = nullptr;
}

// For an objective that goes away by itself: it is not called back, and the threat stays. Any
// other objective than the held one is ignored.
void CCreep::ForgetObjective(ICreepObjective* _pObjective)
{
    if (m_pObjective == _pObjective)
        m_pObjective = nullptr;
}

void CCreep::MoveObjective(float _fDistance)
{
    if (m_pObjective)
        m_pObjective->MoveAlongPath(_fDistance);
}

// The objective leaves with the creep instead of returning to the field. The threat becomes 0 even
// if nothing was carried.
void CCreep::DropObjective()
{
    if (m_pObjective)
    {
        ICreepObjective* pObjective = m_pObjective;
        m_pObjective = nullptr;
        pObjective->OnAbducted();
    }
    m_fThreat = 0.0f;
}

bool CCreep::IsAtOpenPortal() const
{
    // A value of -1 means no cooldown, so portals are open to the creep at once. Otherwise a full
    // unit of time must have passed.
    if (m_fPortalCooldown != -1.0f && m_fPortalCooldown < 1.0f)
        return false;
    CMap* pMap = GetMap();
    if (!pMap || !pMap->GetTileAt(GetPosition()))
        return false;
    const CMap::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), false);
    const CPortal* pPortal = GetPortalOnTile(*pMap, tile.second, tile.first);
    SPortalWayOut wayOut;
    // Standing within 4 units of an open portal is not enough; there must also be a way out, or
    // the creep would enter with nowhere to go.
    return pPortal && pPortal->IsOpen() &&
           (pPortal->GetPosition() - GetPosition()).GetNorm2() <= CreepReachSquared &&
           FindPortalWayOut(wayOut);
}

bool CCreep::FindPortalWayOut(SPortalWayOut& _WayOut) const
{
    CMap* pMap = GetMap();
    if (!pMap || pMap->GetMapData()->GetTileCount() == 0)
        return false;
    // A creep that carries something counts as escaping even while it is still on an inbound path.
    const bool bEscaping = m_pObjective || IsOnEscapePath();
    // The TD:: is needed: inside the class the plain name would find this method and not the free
    // function.
    return TD::FindPortalWayOut(*pMap, GetPosition(), bEscaping,
                                PortalWayLeft(*pMap, m_pPath, m_fPathDistance, bEscaping), _WayOut);
}

// Damage, death, zapping and the shield.

void CCreep::TakeDamage(float _fAmount)
{
    // The shield takes the whole hit whatever its amount: no life is lost and no hit flash starts.
    if (CShield* pShield = m_pShield.Get())
    {
        pShield->Hit();
        return;
    }
    SetLife(m_fLife - _fAmount);
    m_HitFlash.Start();
}

void CCreep::ResumeGoToCow()
{
    for (CCreepSkill* pSkill : m_Skills)
        pSkill->Activate();
    ChangeState<CCreepGoToCowState>(CCreepStateParams(this));
    m_fThreat = m_Params.m_fThreat;
}

// Uses the template's speed and hit points, not the current ones, so wounds and slowing do not
// change it: speed 2 and 10 hit points give 1200.
float CCreep::GetDangerValue() const
{
    return m_Params.m_fSpeed * m_Params.m_fHitPoints * 60.0f;
}

void CCreep::OnLifeDepleted()
{
    SpawnGeneratedActor();
}

// A zap on a shielded creep costs it only the shield. The modifier that belongs to the shield is
// removed too, and the creep itself is struck by the next zap.
void CCreep::Zap()
{
    if (CShield* pShield = m_pShield.Get())
    {
        pShield->RequestDestroy();
        m_pShield.Reset();
        RemoveModifier(CreepShieldModifierName);
        return;
    }
    GetFlash().Start();
    OnZapped();
}

void CCreep::SetShielded(bool _bShielded)
{
    if (!_bShielded)
    {
        if (CShield* pShield = m_pShield.Get())
            pShield->RequestEnd();
        m_pShield.Reset();
        return;
    }
    // Shielding a shielded creep renews the bubble instead of adding a second one. RaiseShield may
    // fail, which is why the pointer is tested again before the flip.
    if (CShield* pShield = m_pShield.Get())
        pShield->Renew();
    else
        RaiseShield();
    // The bubble is mirrored as the creep is.
    if (CShield* pShield = m_pShield.Get(); pShield && pShield->IsFlipped() != IsFlipped())
        pShield->Flip();
}

void CCreep::RaiseShield()
{
    Base::CActor* pParent = GetParent();
    ILevelServices* pLevel = GetLevelServices();
    CTDActorManager* pManager = pLevel ? pLevel->GetActorManager() : nullptr;
    if (!pParent || !pManager)
    {
        Base::CLogger::GetInstance().Log("A creep of \"" + CreepTemplateName(*this) + "\" without " +
                                             (pParent ? "actor manager" : "parent") + " gets no shield",
                                         Base::LogLevel::Warning);
        return;
    }
    const Engine::CResourceHandle shieldTemplate = LoadGameResourceNow(ResourcePath::ShieldTemplate);
    if (!shieldTemplate.IsValid())
    {
        Base::CLogger::GetInstance().Log(
            "No shield template (game resource path ShieldTemplate): the creep of \"" +
                CreepTemplateName(*this) + "\" gets no shield",
            Base::LogLevel::Error);
        return;
    }
    CTDActor* pActor = pManager->CreateActor(shieldTemplate);
    CShield* pShield = Base::DynamicCast<CShield>(pActor, false);
    if (!pShield)
    {
        Base::CLogger::GetInstance().Log(
            "The shield template (game resource path ShieldTemplate) makes no shield: the creep of \"" +
                CreepTemplateName(*this) + "\" gets no shield",
            Base::LogLevel::Error);
        // An actor of another type is destroyed at once, since nobody else would hold it.
        if (pActor)
            pManager->DestroyActor(pActor);
        return;
    }
    // The bubble gets its map, place, depth and state before it joins the parent. m_pShield is set
    // last, so a failure above leaves the creep unshielded with its normal hit tests.
    pShield->Activate();
    pShield->SetMap(GetMap());
    pShield->SetPosition(GetPosition());
    pShield->SetFixedRenderDepth(GetRenderDepth() + 1);
    pShield->ChangeToDefaultState();
    pParent->AddChild(pShield);
    m_pShield = pShield;
}

// Takes ownership: the destructor deletes each skill, so the same pointer must not be added twice.
void CCreep::AddSkill(CCreepSkill* _pSkill)
{
    if (_pSkill)
        m_Skills.push_back(_pSkill);
}

void CCreep::Remove()
{
    StopAnimation();
    ReleaseObjective();
    UnregisterFromMap();
    // Cleared last, because ReleaseObjective subtracts 1 and would otherwise leave a remainder.
    m_fThreat = 0.0f;
}

// Drawing.

int32_t CCreep::GetDamageImageIndex(float _fLife, float _fBaseLife, uint32_t _uImageCount)
{
    // The negated test also turns away a base life that is not a number. The result -1 means that
    // no damage image is drawn.
    if (_uImageCount == 0 || !(_fBaseLife > 0.0f))
        return -1;
    const int32_t iLast = int32_t(_uImageCount) - 1;
    if (_fLife <= 0.0f)
        return iLast;
    // Life is split into one more part than there are images, the first part showing none. With 3
    // images and 100 life, 80 gives -1, 75 gives image 0, 50 image 1 and 25 image 2. Life above
    // the base gives a negative loss and so -1.
    const float fStep = 1.0f / float(_uImageCount + 1);
    const float fLost = (_fBaseLife - _fLife) / _fBaseLife;
    const float fIndex = std::trunc(fLost / fStep) - 1.0f;
    if (fIndex < 0.0f)
        return -1;
    return fIndex >= float(iLast) ? iLast : int32_t(fIndex);
}

void CCreep::Render(Engine::CRenderer& _Renderer)
{
    CTDActor::Render(_Renderer);
    if (m_fLife <= 0.0f)
        return;
    // While the base flash runs it is drawn in place of the tints.
    if (GetFlashTime() != 0.0f)
    {
        RenderInMap(_Renderer);
    }
    else
    {
        Maths::CColor tint(0.0f, 0.0f, 0.0f, 1.0f);
        bool bTinted = false;
        bool bSubtype1 = false;
        bool bSubtype2 = false;
        for (const Game::CModifier* pModifier : GetModifiers())
        {
            if (!pModifier->IsActive())
                continue;
            bSubtype1 = bSubtype1 || pModifier->GetSubtype() == 1;
            bSubtype2 = bSubtype2 || pModifier->GetSubtype() == 2;
        }
        // Only one of the three state tints is used: subtype 1 goes before subtype 2, and both
        // before slowness. The hit flash is added on top, so a slowed creep that is hit gets
        // (0.302, 0.298, 0.984).
        if (bSubtype1)
            tint = CreepAddTint(tint, Maths::CColor(0.482f, 0.0f, 0.584f, 1.0f));
        else if (bSubtype2)
            tint = CreepAddTint(tint, Maths::CColor(0.341f, 0.216f, 0.0f, 1.0f));
        else if (m_fSpeedRatio < 1.0f)
            tint = CreepAddTint(tint, Maths::CColor(0.0f, 0.02f, 0.784f, 1.0f));
        bTinted = bSubtype1 || bSubtype2 || m_fSpeedRatio < 1.0f;
        if (m_HitFlash.IsRunning())
        {
            tint = CreepAddTint(tint, Maths::CColor(0.302f, 0.278f, 0.2f, 1.0f));
            bTinted = true;
        }
        if (bTinted)
            RenderTinted(_Renderer, tint);
    }
    RenderDamage(_Renderer);
}

void CCreep::RenderTinted(Engine::CRenderer& _Renderer, const Maths::CColor& _Tint)
{
    Engine::CSkin* pSkin = GetSkin();
    if (!pSkin)
        return;
    Engine::CMaterial* pMaterial = pSkin->GetMaterial().Get();
    // Colour and material flags are changed only around this one draw. Afterwards they are opaque
    // white and 0, so later draws of the skin are untinted.
    pSkin->SetColor(_Tint);
    if (pMaterial)
        pMaterial->SetFlags(2);
    // The qualified call avoids endless recursion, since CCreep::Render would come back here.
    CTDActor::Render(_Renderer);
    if (pMaterial)
        pMaterial->SetFlags(0);
    pSkin->SetColor(Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void CCreep::RenderDamage(Engine::CRenderer& _Renderer)
{
    if (!m_CreepTemplate.IsValid() || !ShowsDamage())
        return;
    const uint32_t uCount = m_CreepTemplate->GetDamageCount();
    const int32_t iIndex = GetDamageImageIndex(m_fLife, m_Params.m_fHitPoints, uCount);
    if (iIndex < 0)
        return;
    Engine::CSkin* pSkin = GetSkin();
    const Engine::CSkeleton* pSkeleton = pSkin ? pSkin->GetSkeleton() : nullptr;
    const Engine::CJoint* pRoot = pSkeleton ? pSkeleton->GetRoot() : nullptr;
    // A missing joint yields the origin. With all four missing the quadrilateral has no area and
    // nothing shows.
    const Maths::CFloat2 v0 = CreepJointPosition(pRoot, "DUMMY_DAMAGE_0");
    const Maths::CFloat2 v1 = CreepJointPosition(pRoot, "DUMMY_DAMAGE_1");
    const Maths::CFloat2 v2 = CreepJointPosition(pRoot, "DUMMY_DAMAGE_2");
    const Maths::CFloat2 v3 = CreepJointPosition(pRoot, "DUMMY_DAMAGE_3");
    _Renderer.PushModelMatrix();
    _Renderer.SetModelMatrix(_Renderer.GetModelMatrix() * GetTransform());
    _Renderer.DrawQuadrilateral(v0, v1, v2, v3, m_CreepTemplate->GetDamage(uint32_t(iIndex)),
                                Maths::CColor(1.0f, 1.0f, 1.0f, 1.0f));
    _Renderer.PopModelMatrix();
}

// Script.

const Base::CString& CCreep::GetName() const
{
    static const Base::CString s_strEmpty;
    return m_CreepTemplate.IsValid() ? CreepLocalized(m_CreepTemplate->GetNameIdentifier()) : s_strEmpty;
}

const Base::CString& CCreep::GetDescription() const
{
    static const Base::CString s_strEmpty;
    return m_CreepTemplate.IsValid() ? CreepLocalized(m_CreepTemplate->GetDescriptionIdentifier())
                                     : s_strEmpty;
}

const Base::CString& CCreep::GetResistanceText() const
{
    static const Base::CString s_strEmpty;
    return m_CreepTemplate.IsValid() ? CreepLocalized(m_CreepTemplate->GetResistanceIdentifier())
                                     : s_strEmpty;
}

const Base::CString& CCreep::GetSpeedText() const
{
    static const Base::CString s_strEmpty;
    return m_CreepTemplate.IsValid() ? CreepLocalized(m_CreepTemplate->GetSpeedIdentifier()) : s_strEmpty;
}

const Base::CFileName& CCreep::GetSkinName() const
{
    static const Base::CFileName s_Empty;
    if (!m_CreepTemplate.IsValid() || !m_CreepTemplate->GetSkin().IsValid())
        return s_Empty;
    return m_CreepTemplate->GetSkin()->GetFileName();
}

void CCreep::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    ListCreepAnimations(_Names);
    ListSkillAnimations(_Names);
}

// Holds the shared creep states only; skills are listed apart, so a kind with its own states can
// combine the lists as it needs.
void CCreep::ListCreepAnimations(std::vector<Base::CString>& _Names)
{
    AppendStateAnimations<CCreepSpawnState, CCreepGoToCowState, CCreepCarryCowState, CCreepEscapeState,
                          CCreepDieState, CCreepTeleportInState, CCreepTeleportOutState>(_Names);
    _Names.emplace_back(PreviewAnimation);
}

void CCreep::ListSkillAnimations(std::vector<Base::CString>& _Names) const
{
    for (const CCreepSkill* pSkill : m_Skills)
        pSkill->ListPlayedAnimations(_Names);
}

const Base::CFileName& CCreep::GetPreviewAnimationName() const
{
    static const Base::CFileName s_Empty;
    if (!m_CreepTemplate.IsValid())
        return s_Empty;
    // The preview is looked up under the creep's variant name, not under the plain one.
    const auto& animation = m_CreepTemplate->GetAnimation(GetVariantName(PreviewAnimation));
    return animation.IsValid() ? animation->GetFileName() : s_Empty;
}

// Damages creeps by tile: one is hit if it touches a tile that the radius covers. The hit mark
// keeps a creep on several tiles from being hit twice. Marks remain set on return, so
// ClearHitMarksInRadius must follow with the same position and radius, or those creeps are skipped
// next time. Returns the number of creeps this call killed.
uint32_t DamageCreepsInRadius(const CMap& _Map, const Maths::CFloat2& _vPosition, float _fRadius, float _fDamage)
{
    uint32_t uKills = 0;
    _Map.ForEachTileInRadius(_vPosition, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow)
                        {
                            // The callback receives column then row, while the map's own methods
                            // take row then column.
                            const Maths::CRect tile = _Map.GetTileRect(_uRow, _uColumn);
                            // A copy: a creep that dies of the damage may leave the tile.
                            const std::vector<CCreep*> creeps = _Map.GetCreepsOnTile(_uRow, _uColumn);
                            for (CCreep* pCreep : creeps)
                            {
                                if (pCreep->GetHitMark() != 0 || !pCreep->IntersectsWorldRect(tile))
                                    continue;
                                // A creep that was already dead still takes the damage but is not
                                // counted as a kill.
                                const bool bWasDead = pCreep->IsDead();
                                pCreep->SetHitMark(1);
                                pCreep->TakeDamage(_fDamage);
                                if (!bWasDead && pCreep->IsDead())
                                    ++uKills;
                            }
                        });
    return uKills;
}

void ClearHitMarksInRadius(const CMap& _Map, const Maths::CFloat2& _vPosition, float _fRadius)
{
    _Map.ForEachTileInRadius(_vPosition, _fRadius,
                        [&](uint8_t _uColumn, uint8_t _uRow)
                        {
                            for (CCreep* pCreep : _Map.GetCreepsOnTile(_uRow, _uColumn))
                                pCreep->SetHitMark(0);
                        });
}
} // namespace TD
