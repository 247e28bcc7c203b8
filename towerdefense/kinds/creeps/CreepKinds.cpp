/*
 * Gives each special creep kind its difference from the plain creep, either as a skill attached in
 * its constructor or as an override of a creep hook such as depleted life, a zap, an animation
 * message or the frame update. The overrides that extend a hook run the base version first and
 * build on its result. Kinds that change form keep a flag that GetVariantName turns into a name
 * suffix, and their ListPlayedAnimations must name the same plain and suffixed forms. Kinds with
 * their own base speed hold it in a field that GetBaseSpeed returns in place of the template's
 * value.
 */
#include "towerdefense/kinds/creeps/CreepKinds.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/kinds/creeps/CreepSkill.h"
#include "towerdefense/kinds/creeps/CreepStates.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "game/Game.h"

#include "engine/animation/Animation.h"

#include <vector>

namespace TD
{
namespace
{
// The suffixes of the kinds' variants.
const char* const UnderCoverSuffix = "UnderCover";
const char* const BerserkSuffix = "Berserk";
const char* const UnarmedSuffix = "Unarmed";

// Appends each name of _Plain with the suffix.
void AppendWithSuffix(std::vector<Base::CString>& _Names, const std::vector<Base::CString>& _Plain,
                      const char* _pSuffix)
{
    for (const Base::CString& strName : _Plain)
        _Names.push_back(strName + _pSuffix);
}

// Game parameters of the kinds.
constexpr uint32_t ShieldCooldownParam = 0;
constexpr uint32_t RiffCooldownParam = 4;
constexpr uint32_t BerserkLifeParam = 6;
constexpr uint32_t BerserkSpeedParam = 7;
constexpr uint32_t ClownRadiusParam = 8;
constexpr uint32_t IncognitoSpeedParam = 22;
constexpr uint32_t FreezeCooldownParam = 44;

// World units in a tile: speeds in the parameters are in tiles a second.
constexpr float UnitsPerTile = 77.0f;
// The animation message that marks the moment of an effect.
constexpr int32_t KindDoEventMessage = 5;
// The squared distance within which a teleport user reaches a portal tile's centre.
constexpr float PortalReachSquared = 16.0f;

// Makes the skill with the cooldown, ready at once or not, and gives it to the creep.
template <class TSkill, class TCreep> TSkill* GiveSkill(TCreep* _pCreep, float _fCooldown, bool _bReady)
{
    // The creep owns the skill from AddSkill on and deletes it in its destructor, so the returned
    // pointer is only borrowed and must not be deleted by the caller.
    TSkill* pSkill = new TSkill(_pCreep);
    pSkill->SetCooldown(_fCooldown);
    if (_bReady)
        pSkill->MakeReady();
    _pCreep->AddSkill(pSkill);
    return pSkill;
}

// The tile under the creep has every bit of the flag (off the grid: no flags).
bool StandsOn(const CCreep& _Creep, const CTileFlag& _Flag)
{
    // A creep that is on no map counts as standing on no flagged tile, so callers get false
    // instead of a null access.
    CMap* pMap = _Creep.GetMap();
    const CTile* pTile = pMap ? pMap->GetTileAt(_Creep.GetPosition()) : nullptr;
    return pTile && pTile->HasFlag(_Flag);
}
} // namespace

// Clown.

void CClown::OnLifeDepleted()
{
    CCreep::OnLifeDepleted();
    CMap* pMap = GetMap();
    if (!pMap)
        return;
    pMap->ForEachTileInRadius(GetPosition(), GetGameParam(ClownRadiusParam),
                              [pMap](uint8_t _uColumn, uint8_t _uRow)
                              {
                                  // The visitor receives column then row, while GetTowersOnTile
                                  // takes row then column; swapping them would look up the
                                  // mirrored tile. The list is a local copy, so the loop doesn't
                                  // depend on the tile's own list staying unchanged.
                                  const std::vector<CTower*> towers = pMap->GetTowersOnTile(_uRow, _uColumn);
                                  for (CTower* pTower : towers)
                                      if (pTower)
                                          pTower->Overclock();
                              });
}

// Freezer, maid, metal guitarist, professor.

CFreezer::CFreezer(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    GiveSkill<CFreezeSkill>(this, GetGameParam(FreezeCooldownParam), true);
}

CMaid::CMaid(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    GiveSkill<CVacuumSkill>(this, 0.0f, false);
}

CMetalGuitarist::CMetalGuitarist(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    GiveSkill<CRiffSkill>(this, GetGameParam(RiffCooldownParam), false);
}

CProfessor::CProfessor(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    GiveSkill<CShieldSkill>(this, GetGameParam(ShieldCooldownParam), true);
}

// Incognito.

CIncognito::CIncognito(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    // GetBaseSpeed returns this field, which starts at 0, so it has to be filled from the template
    // here.
    m_fBaseSpeed = GetParams().m_fSpeed;
    SetThreat(-5.0f);
}

Base::CString CIncognito::GetVariantName(const Base::CString& _strName) const
{
    return m_bUnderCover ? _strName + UnderCoverSuffix : _strName;
}

void CIncognito::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    // The plain names go in twice, bare and suffixed: "Idle" yields "Idle" and "IdleUnderCover".
    // The skill state's names are added only bare, because OnZapped drops the cover before
    // entering that state.
    std::vector<Base::CString> plain;
    ListCreepAnimations(plain);
    _Names.insert(_Names.end(), plain.begin(), plain.end());
    AppendWithSuffix(_Names, plain, UnderCoverSuffix);
    AppendStateAnimations<CCreepSkillState>(_Names);
}

void CIncognito::OnZapped()
{
    // The flag makes uncovering a one-time change: later zaps return here and leave threat, speed
    // and state alone.
    if (!m_bUnderCover)
        return;
    m_bUnderCover = false;
    SetThreat(1.0f);
    // Tiles a second become world units a second: a parameter of 2 would give 154.
    m_fBaseSpeed = GetGameParam(IncognitoSpeedParam) * UnitsPerTile;
    ChangeState<CCreepSkillState>(CCreepStateParams(this));
}

// Red ninja.

void CRedNinja::OnAnimationMessage(const Engine::CAnimationMessage& _Message)
{
    CCreep::OnAnimationMessage(_Message);
    if (_Message.m_iMessageTypeID == KindDoEventMessage)
        SpawnGeneratedActor();
}

// Roadie.

CRoadie::CRoadie(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    m_fBaseSpeed = GetParams().m_fSpeed;
}

Base::CString CRoadie::GetVariantName(const Base::CString& _strName) const
{
    return m_bBerserk ? _strName + BerserkSuffix : _strName;
}

void CRoadie::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    std::vector<Base::CString> plain;
    ListCreepAnimations(plain);
    _Names.insert(_Names.end(), plain.begin(), plain.end());
    // The skill names join the list after the bare copy was made, so they come out only with the
    // suffix; GoBerserk sets its flag before it enters the skill state.
    AppendStateAnimations<CCreepSkillState>(plain);
    AppendWithSuffix(_Names, plain, BerserkSuffix);
}

void CRoadie::GoBerserk()
{
    // The dead check matters because SetLife below would otherwise give a dying creep new life.
    if (m_bBerserk || IsDead())
        return;
    m_bBerserk = true;
    SetLife(GetGameParam(BerserkLifeParam));
    m_fBaseSpeed = GetGameParam(BerserkSpeedParam) * UnitsPerTile;
    // Changing the base speed field doesn't touch the current speed, so that is set as well for
    // the creep to speed up at once.
    SetSpeed(m_fBaseSpeed);
    ChangeState<CCreepSkillState>(CCreepStateParams(this));
}

// Soldier.

CSoldier::CSoldier(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    m_pRocketJump = GiveSkill<CRocketJumpSkill>(this, 0.0f, true);
}

bool CSoldier::Update(float _fDt)
{
    if (!CCreep::Update(_fDt))
        return false;
    if (m_bUnarmed)
        return true;
    // Walking in, it jumps from the start marker; carrying its prey out, from
    // the end marker. Once only, whether the skill fired or not.
    const bool bEscaping = IsOnEscapePath();
    // A soldier on the way out without prey skips the marker and stays armed, so it can still jump
    // later if it gets hold of an objective.
    if (bEscaping && !GetObjective())
        return true;
    if (StandsOn(*this, bEscaping ? GetTileFlagRJEndDummy() : GetTileFlagRJStartDummy()))
    {
        // The jump is triggered while the soldier is still armed, so its start plays under the
        // bare name; the flag set next gives flight and landing the suffix.
        m_pRocketJump->Trigger();
        m_bUnarmed = true;
    }
    return true;
}

Base::CString CSoldier::GetVariantName(const Base::CString& _strName) const
{
    return m_bUnarmed ? _strName + UnarmedSuffix : _strName;
}

void CSoldier::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    std::vector<Base::CString> plain;
    ListCreepAnimations(plain);
    _Names.insert(_Names.end(), plain.begin(), plain.end());
    AppendStateAnimations<CCreepStartRocketJumpState>(_Names);
    // Flight and landing are added after the bare names were copied out, so they are listed only
    // as unarmed.
    AppendStateAnimations<CCreepRocketJumpState, CCreepEndRocketJumpState>(plain);
    AppendWithSuffix(_Names, plain, UnarmedSuffix);
}

// Teleport user.

CTeleporter::CTeleporter(const CreepTemplateHandle& _Template) : CCreep(_Template)
{
    m_pTeleporter = GiveSkill<CTeleporterSkill>(this, 1.0f, false);
    // The skill is active from construction, without waiting for ResumeGoToCow to activate the
    // creep's skills.
    m_pTeleporter->Activate();
}

bool CTeleporter::Update(float _fDt)
{
    if (!CCreep::Update(_fDt))
        return false;
    CMap* pMap = GetMap();
    if (!pMap || !StandsOn(*this, GetTileFlagPortalDummy()))
        return true;
    const CMap::TileCoordinates tile = pMap->GetTileCoordinates(GetPosition(), false);
    const Maths::CFloat2 vCentre = pMap->GetTileCenter(tile.second, tile.first);
    // Squared lengths are compared, which spares a square root: an offset of (3, 2) gives 13 and
    // is close enough, while (4, 0) gives exactly 16 and is not.
    if ((vCentre - GetPosition()).GetNorm2() >= PortalReachSquared)
        return true;
    const CPortal* pPortal = GetPortalOnTile(*pMap, tile.second, tile.first);
    // This is asked again at each update while the creep stands in reach of a closed portal; an
    // open one is left alone.
    if (pPortal && !pPortal->IsOpen())
        m_pTeleporter->Trigger();
    return true;
}
} // namespace TD
