/*
 * Runs a barrel that waits for one of two endings: enough zapping makes it explode, a creep on its
 * tile knocks it over. Either one stores the length of its end animation in m_fEndAnimationLength,
 * which is negative until then, and Update afterwards only counts time up to the removal. The tile
 * under the barrel is cached at each registration or move and serves both the creep check and the
 * shock waves. An explosion sends its waves first and raises its event last, both carrying the
 * same chain depth.
 */
#include "towerdefense/kinds/objects/ExplosiveBarrel.h"

#include "towerdefense/actors/LoadGameResourceNow.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/formats/ResourcePath.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/ShockWave.h"
#include "towerdefense/kinds/objects/TileUnder.h"

#include "game/Game.h"

#include "foundation/Logger.h"

namespace TD
{
namespace
{
// The animations it plays by name.
const char* const ExplosiveBarrelIdleAnimation = "Idle";
const char* const ExplosiveBarrelZappedAnimation = "Zapped";
const char* const ExplosiveBarrelDestructionAnimation = "Destruction";
const char* const ExplosiveBarrelExplosionAnimation = "Explosion";
} // namespace

namespace
{
constexpr uint32_t BarrelFlashTimeParam = 58;
constexpr float BarrelKnockStunTime = 0.2f;
} // namespace

CExplosiveBarrel::CExplosiveBarrel(const DeckObjectTemplateHandle& _Template) : CDeckObject(_Template) {}

bool CExplosiveBarrel::Update(float _fDt)
{
    if (!CDeckObject::Update(_fDt))
        return false;
    // During setup or destruction the state is in charge: neither zapping nor creeps can end the
    // barrel from here.
    if (GetCurrentState())
        return true;
    if (m_fEndAnimationLength >= 0.0f)
    {
        // With a length of 0.5 and steps of 0.2 the time goes 0.2, 0.4, 0.6, and the barrel is
        // removed on the third Update.
        m_fEndTime += _fDt;
        if (m_fEndTime >= m_fEndAnimationLength)
        {
            Remove();
            return false;
        }
        return true;
    }
    // Brings the barrel back from "Zapped" once the flash time has fallen to zero.
    if (GetFlashTime() <= 0.0f)
        SetAnimation(Base::CString(ExplosiveBarrelIdleAnimation));
    // The explosion is tested first, so a barrel that reaches the time in the same frame as a
    // creep arrives explodes. Depth 0 marks the start of a chain.
    if (GetFlashTime() >= GetGameParam(BarrelFlashTimeParam))
        Explode(0);
    else
        CheckCreepOnTile();
    return true;
}

void CExplosiveBarrel::OnAddedToMap()
{
    CDeckObject::OnAddedToMap();
    UpdateTile();
}

void CExplosiveBarrel::OnPositionChanged(const Maths::CFloat2& _vOld, const Maths::CFloat2& _vNew)
{
    CDeckObject::OnPositionChanged(_vOld, _vNew);
    UpdateTile();
}

void CExplosiveBarrel::UpdateTile()
{
    // Without a map the last known tile is kept.
    if (CMap* pMap = GetMap())
        m_Tile = TileUnder(*pMap, GetPosition());
}

void CExplosiveBarrel::Render(Engine::CRenderer& _Renderer)
{
    CDeckObject::Render(_Renderer);
    if (GetFlash().IsRunning())
        RenderInMap(_Renderer);
}

void CExplosiveBarrel::OnSetupEnded()
{
    CDeckObject::OnSetupEnded();
    SetAnimation(Base::CString(ExplosiveBarrelIdleAnimation));
}

bool CExplosiveBarrel::OnZapped()
{
    GetFlash().Start();
    // An ending barrel keeps its "Explosion" or "Destruction" on screen.
    if (GetFlashTime() <= 0.0f && m_fEndAnimationLength < 0.0f)
        SetAnimation(Base::CString(ExplosiveBarrelZappedAnimation));
    return true;
}

void CExplosiveBarrel::CheckCreepOnTile()
{
    CMap* pMap = GetMap();
    // Update does not get here once the barrel is ending, but the method is public, so it checks
    // for itself that a second knock cannot restart the ending.
    if (m_fEndAnimationLength >= 0.0f || !pMap || !pMap->IsInside(m_Tile))
        return;
    CCreep* pNearest = NearestCreepOnTile(*pMap, m_Tile, GetPosition());
    if (!pNearest)
        return;
    pNearest->Stun(BarrelKnockStunTime);
    // Storing the length also marks the barrel as ending, which stops the creep check from the
    // next Update on.
    m_fEndAnimationLength = SetAnimation(Base::CString(ExplosiveBarrelDestructionAnimation));
}

void CExplosiveBarrel::Explode(uint32_t _uChainDepth)
{
    // A builder's preview takes no part in play.
    if (!IsActive())
        return;
    // The elapsed end time is not reset. A barrel knocked over 0.4 s ago and now given a 1.5 s
    // explosion has 1.1 s left.
    m_fEndAnimationLength = SetAnimation(Base::CString(ExplosiveBarrelExplosionAnimation));
    LaunchShockWaves(_uChainDepth);
    m_EventExploded.Raise(this, _uChainDepth);
}

void CExplosiveBarrel::LaunchShockWaves(uint32_t _uChainDepth)
{
    const uint8_t uColumn = m_Tile.first;
    const uint8_t uRow = m_Tile.second;
    LaunchShockWave(uColumn, uint8_t(uRow - 1), _uChainDepth);
    LaunchShockWave(uColumn, uint8_t(uRow + 1), _uChainDepth);
    LaunchShockWave(uint8_t(uColumn - 1), uRow, _uChainDepth);
    LaunchShockWave(uint8_t(uColumn + 1), uRow, _uChainDepth);
}

void CExplosiveBarrel::LaunchShockWave(uint8_t _uColumn, uint8_t _uRow, uint32_t _uChainDepth)
{
    CMap* pMap = GetMap();
    if (!pMap || !pMap->IsInside(CMapData::TileCoordinates(_uColumn, _uRow)))
        return;
    const CTile* pTile = pMap->GetTile(_uRow, _uColumn);
    if (!pTile || !pTile->IsPath())
        return;
    // Checked before the wave is created, since the parent is what takes the wave as its child.
    Base::CActor* pParent = GetParent();
    if (!pParent)
    {
        Base::CLogger::GetInstance().Log("An explosive barrel without a parent sends no shock wave",
                                         Base::LogLevel::Warning);
        return;
    }
    const Engine::CTypedResourceHandle<CTDActorTemplate> waveTemplate =
        LoadGameResourceNow(ResourcePath::ShockWaveTemplate);
    if (!waveTemplate.IsValid())
        return;
    // The differences are taken as signed integers, so they can be negative: from tile (3, 5) to
    // (3, 4) the direction is (0, -1).
    const Maths::CFloat2 vDirection(float(int(_uColumn) - int(m_Tile.first)), float(int(_uRow) - int(m_Tile.second)));
    auto* pWave = new CShockWave(waveTemplate);
    pWave->SetChainDepth(_uChainDepth);
    // The wave starts from the barrel's own tile, not the neighbour's. Depth, course and map are
    // all set before it is activated and joins the parent.
    pWave->Launch(this, m_Tile, vDirection);
    pWave->SetMap(pMap);
    pWave->Activate();
    pParent->AddChild(pWave);
}

void CExplosiveBarrel::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    // The four names added below belong to no state and are passed to SetAnimation directly, so a
    // further animation played that way has to be added to this list by hand.
    CDeckObject::ListPlayedAnimations(_Names);
    for (const char* pName : {ExplosiveBarrelIdleAnimation, ExplosiveBarrelZappedAnimation,
                              ExplosiveBarrelDestructionAnimation, ExplosiveBarrelExplosionAnimation})
        _Names.emplace_back(pName);
}
} // namespace TD
