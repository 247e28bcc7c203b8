/*
 * Carries out the special abilities of creeps on the map around them. The kinds that fire by
 * themselves go from Update to Trigger when the base skill reports ready, while the rocket jump
 * and the teleporter wait for their creep. An animated skill works in two steps: Use puts the
 * creep in the skill state and subscribes to its skin, and the animation message later runs
 * ApplyOnTile over the tiles in the radius. The vacuum acts inside Use, and the last two kinds
 * only change the creep's state and leave the rest to the states.
 */
#include "towerdefense/kinds/creeps/CreepSkill.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/kinds/creeps/CreepKinds.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/creeps/ShieldModifier.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "game/Game.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Skin.h"
#include "engine/app/Application.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <vector>

namespace TD
{
namespace
{
// The animation message that marks the moment of an effect.
constexpr int32_t SkillDoEventMessage = 5;

// Game parameters of the skills.
constexpr uint32_t ShieldRadiusParam = 1;
constexpr uint32_t ShieldDurationParam = 2;
constexpr uint32_t RiffRadiusParam = 5;
constexpr uint32_t VacuumRadiusParam = 28;
constexpr uint32_t FreezeRadiusParam = 45;

const char* const ShieldSkillModifierName = "ShieldSkillModifier";
} // namespace

bool CCreepAutoSkill::Update(float _fDt)
{
    if (!Game::CSkill::Update(_fDt))
        return false;
    Trigger();
    return true;
}

// Animated skills.

CCreepAnimatedSkill::CCreepAnimatedSkill(CCreep* _pCreep)
    : CCreepAutoSkill(_pCreep), m_Subscriber(this, &CCreepAnimatedSkill::OnAnimationMessage)
{
}

CCreepAnimatedSkill::~CCreepAnimatedSkill()
{
    // The subscriber is a member of the skill, so the skin has to let go of it before the skill's
    // memory does. The creep must still be valid at this point, since its skin is asked for.
    Unsubscribe();
}

void CCreepAnimatedSkill::Unsubscribe()
{
    if (!m_bSubscribed)
        return;
    // Cleared even when no skin is left to unregister from, so that the next Use can subscribe
    // afresh.
    m_bSubscribed = false;
    if (Engine::CSkin* pSkin = GetCreep() ? GetCreep()->GetSkin() : nullptr)
        pSkin->UnregisterFromEventAnimationMessage(&m_Subscriber);
}

void CCreepAnimatedSkill::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CCreepSkillState>(_Names);
}

void CCreepAnimatedSkill::Use()
{
    CCreep* pCreep = GetCreep();
    if (!pCreep)
        return;
    // The state is changed before the skill subscribes, so on a first use it hears only messages
    // sent after the creep has entered the skill state.
    pCreep->ChangeState<CCreepSkillState>(CCreepStateParams(pCreep));
    // Listening already (fired again before the last effect): once is enough.
    if (Engine::CSkin* pSkin = pCreep->GetSkin(); pSkin && !m_bSubscribed)
    {
        pSkin->RegisterToEventAnimationMessage(&m_Subscriber);
        m_bSubscribed = true;
    }
}

void CCreepAnimatedSkill::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    if (_Message.m_iMessageTypeID != SkillDoEventMessage)
        return;
    CCreep* pCreep = GetCreep();
    // The centre is read now and not in Use: a creep that walks during its skill applies the
    // effect where it has got to by the time of the message.
    if (CMap* pMap = pCreep ? pCreep->GetMap() : nullptr)
        pMap->ForEachTileInRadius(pCreep->GetPosition(), GetRadius(),
                                  [this](uint8_t _uColumn, uint8_t _uRow) { ApplyOnTile(_uColumn, _uRow); });
    // One subscription gives one effect, so a further effect message in the same animation finds
    // no listener. This also runs when the creep has no map and nothing was applied.
    Unsubscribe();
}

// Freeze.

float CFreezeSkill::GetRadius() const
{
    return GetGameParam(FreezeRadiusParam);
}

// Creep and map are used unchecked because OnAnimationMessage has tested both before it visits the
// tiles. The visitor passes the column first, while the map's tile queries take the row first,
// hence the swap.
void CFreezeSkill::ApplyOnTile(uint8_t _uColumn, uint8_t _uRow)
{
    // A copy: freezing may change the tile's lists.
    const std::vector<CTower*> towers = GetCreep()->GetMap()->GetTowersOnTile(_uRow, _uColumn);
    for (CTower* pTower : towers)
        if (pTower)
            pTower->Freeze();
}

// Riff.

float CRiffSkill::GetRadius() const
{
    return GetGameParam(RiffRadiusParam);
}

void CRiffSkill::ApplyOnTile(uint8_t _uColumn, uint8_t _uRow)
{
    // Copied for the same reason as the towers above: the loop must not depend on the tile's list
    // staying as it is while the creeps react.
    const std::vector<CCreep*> creeps = GetCreep()->GetMap()->GetCreepsOnTile(_uRow, _uColumn);
    for (CCreep* pCreep : creeps)
        if (CRoadie* pRoadie = Base::DynamicCast<CRoadie>(pCreep, false))
            pRoadie->GoBerserk();
}

// Shield.

CShieldSkill::CShieldSkill(CProfessor* _pProfessor) : CCreepAnimatedSkill(_pProfessor)
{
    // Without an application or a resource manager the handle stays empty. The skill still plays
    // its animation then, but ApplyOnTile does nothing.
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CResourceManager* pManager = pApplication ? pApplication->GetResourceManager() : nullptr;
    if (!pManager)
        return;
    // The duration is written into the shared data and not into a single modifier, so it counts
    // for whatever else uses that data, and each new shield skill writes it again.
    m_ModifierData = pManager->GetResource<Game::CModifierData>(Base::CString(ShieldSkillModifierName));
    if (m_ModifierData.IsValid())
        m_ModifierData->SetDuration(GetGameParam(ShieldDurationParam));
}

CShieldSkill::~CShieldSkill()
{
    m_ModifierData = ModifierDataHandle();
}

float CShieldSkill::GetRadius() const
{
    return GetGameParam(ShieldRadiusParam);
}

void CShieldSkill::ApplyOnTile(uint8_t _uColumn, uint8_t _uRow)
{
    if (!m_ModifierData.IsValid())
        return;
    // Each creep gets a modifier object of its own, and only the data behind it is shared. The
    // skill keeps no pointer to the modifiers it hands out.
    const std::vector<CCreep*> creeps = GetCreep()->GetMap()->GetCreepsOnTile(_uRow, _uColumn);
    for (CCreep* pCreep : creeps)
        if (pCreep)
            pCreep->AddModifier(new CShieldModifier(m_ModifierData));
}

// Vacuum.

void CVacuumSkill::Use()
{
    CCreep* pCreep = GetCreep();
    CMap* pMap = pCreep ? pCreep->GetMap() : nullptr;
    if (!pMap)
        return;
    // Taken once, before any actor moves, so that all of them are pulled to the same point even if
    // the creep's position changes meanwhile.
    const Maths::CFloat2 vPoint = pCreep->GetPosition();
    pMap->ForEachTileInRadius(vPoint, GetGameParam(VacuumRadiusParam),
                              [&](uint8_t _uColumn, uint8_t _uRow)
                              {
                                  // Whether an actor can be pulled is asked again on each tile, so
                                  // the answer may differ once an earlier tile has already pulled
                                  // it.
                                  const std::vector<CTDActor*> actors = pMap->GetActorsOnTile(_uRow, _uColumn);
                                  for (CTDActor* pActor : actors)
                                      if (pActor && pActor->CanBeVacuumed())
                                          pActor->Vacuum(vPoint);
                              });
}

// Rocket jump.

void CRocketJumpSkill::Use()
{
    CCreep* pCreep = GetCreep();
    CMap* pMap = pCreep ? pCreep->GetMap() : nullptr;
    if (!pMap)
        return;
    const CTile* pOwn = pMap->GetTileAt(pCreep->GetPosition());
    // A creep off the grid has no tile and looks for the end marker, as does one standing on a
    // start marker.
    const CTileFlag& wanted = pOwn && pOwn->HasFlag(GetTileFlagRJEndDummy()) ? GetTileFlagRJStartDummy()
                                                                              : GetTileFlagRJEndDummy();
    bool bFound = false;
    Maths::CFloat2 vTarget;
    // Finding a tile ends both loops, so the lowest row wins before the lowest column: with
    // markers at row 2, column 0 and row 1, column 3, the creep jumps to row 1, column 3. The
    // casts to uint8_t keep the indices intact up to 256 rows and columns.
    for (uint32_t uRow = 0; uRow < pMap->GetHeight() && !bFound; ++uRow)
    {
        for (uint32_t uColumn = 0; uColumn < pMap->GetWidth() && !bFound; ++uColumn)
        {
            const CTile* pTile = pMap->GetTile(uint8_t(uRow), uint8_t(uColumn));
            if (pTile && pTile->HasFlag(wanted))
            {
                bFound = true;
                vTarget = pMap->GetTileCenter(uint8_t(uRow), uint8_t(uColumn));
            }
        }
    }
    // Map data without a landing place: reported, and the creep walks on.
    Base::ReportAssert(bFound, "bFound", "No rocket jump dummy to jump to has been found on map");
    // vTarget was never given a landing place here, so no jump may start from it.
    if (!bFound)
        return;
    // The target travels in the state parameters: the start state stores it and hands it on to the
    // flight.
    pCreep->ChangeState<CCreepStartRocketJumpState>(CCreepRocketJumpStateParams(pCreep, vTarget));
}

void CRocketJumpSkill::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CCreepStartRocketJumpState, CCreepRocketJumpState, CCreepEndRocketJumpState>(
        _Names);
}

// Teleporter.

void CTeleporterSkill::Use()
{
    // No portal opens here. That waits for the effect message of the open-portal state, so a creep
    // that leaves the state earlier opens none.
    if (CCreep* pCreep = GetCreep())
        pCreep->ChangeState<CCreepOpenPortalState>(CCreepStateParams(pCreep));
}

void CTeleporterSkill::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    AppendStateAnimations<CCreepOpenPortalState>(_Names);
}
} // namespace TD
