/*
 * Gives obstacles their shared behaviour: a level that selects animation names, a flash when hit,
 * and what happens on removal. The level setters all report through OnLevelChanged, where a kind
 * can react or correct the value. Two free functions work on the map, one counting its obstacles
 * and the other creating one on a tile.
 */
#include "towerdefense/kinds/farm/Obstacle.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/farm/ObstacleStates.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"

#include <algorithm>
#include <vector>

namespace TD
{
CObstacle::CObstacle(const ObstacleTemplateHandle& _Template)
    : CTDObject(TemplateHandle(_Template)), m_ObstacleTemplate(_Template)
{
    // A missing template counts as not destroyed by the zapper, so such an obstacle gets this
    // darker flash colour too.
    if (!IsDestroyedByZapper())
        GetFlash().SetColor(Maths::CColor(0.302f, 0.278f, 0.2f, 1.0f));
}

bool CObstacle::IsDestroyedByZapper() const
{
    return m_ObstacleTemplate.IsValid() && m_ObstacleTemplate->IsDestroyedByZapper();
}

bool CObstacle::Update(float _fDt)
{
    if (!CTDObject::Update(_fDt))
        return false;
    // Started again on each update while flash time remains, so the flash is kept up for these
    // obstacles instead of being left to run out.
    if (GetFlashTime() > 0.0f && !IsDestroyedByZapper())
        GetFlash().Start();
    return true;
}

void CObstacle::ChangeToDefaultState()
{
    ChangeState<CObstacleIdleState>(CObstacleStateParams(this));
}

Base::CString CObstacle::GetVariantName(const Base::CString& _strName) const
{
    return LevelVariant(_strName, m_uLevel);
}

Base::CString CObstacle::LevelVariant(const Base::CString& _strName, uint32_t _uLevel)
{
    // The suffix is one above the level: "Idle" stays "Idle" at level 0 and becomes "IdleLevel2"
    // at level 1, so no name ends in "Level1".
    if (_uLevel == 0)
        return _strName;
    return _strName + "Level" + Base::ConvertToString(uint32_t(_uLevel + 1));
}

void CObstacle::ListPlayedAnimations(std::vector<Base::CString>& _Names) const
{
    std::vector<Base::CString> standing;
    AppendStateAnimations<CObstacleIdleState, CObstacleBeingDestroyedState>(standing);
    std::vector<Base::CString> transition;
    AppendStateAnimations<CObstacleLevelTransitionState>(transition);
    // The maximum level itself has no standing animation. With a maximum of 2, levels 0 and 1 are
    // listed, and the transition only at level 1.
    for (uint32_t uLevel = 0; uLevel < GetMaxLevel(); ++uLevel)
    {
        for (const Base::CString& strName : standing)
            _Names.push_back(LevelVariant(strName, uLevel));
        if (uLevel > 0)
            for (const Base::CString& strName : transition)
                _Names.push_back(LevelVariant(strName, uLevel));
    }
    AppendStateAnimations<CObstacleDestructionState>(_Names);
}

void CObstacle::Render(Engine::CRenderer& _Renderer)
{
    CTDObject::Render(_Renderer);
    if (GetFlashTime() > 0.0f)
        RenderInMap(_Renderer);
}

bool CObstacle::OnZapped()
{
    if (!IsDestroyedByZapper())
        return false;
    GetFlash().Start();
    return true;
}

void CObstacle::OnRemoved()
{
    // Listeners hear of the destruction before the generated actor is made. Kinds that must leave
    // quietly override this method with an empty one.
    m_EventDestroyed.Raise();
    SpawnGeneratedActor();
}

void CObstacle::SetLevel(uint32_t _uLevel)
{
    // The value is not limited here. An override of OnLevelChanged may call SetLevel again to
    // correct it, but must settle on a level it accepts, or the two would call each other without
    // end.
    m_uLevel = _uLevel;
    OnLevelChanged();
}

void CObstacle::IncreaseLevel()
{
    ++m_uLevel;
    OnLevelChanged();
}

void CObstacle::DecreaseLevel()
{
    // The level is unsigned, so going below 0 would wrap to a huge value. OnLevelChanged is not
    // called in this case, as nothing changed.
    if (m_uLevel == 0)
        return;
    --m_uLevel;
    OnLevelChanged();
}

void CObstacle::StartHitFlash()
{
    GetFlash().Start();
}

void CObstacle::StopHitFlash()
{
    GetFlash().Stop();
}

uint32_t GetObstacleCount(const CMap& _Map)
{
    std::vector<CTDObject*> objects;
    _Map.GetAllObjects(objects);
    // Tests the kind and not the exact type, so derived obstacles such as mushrooms are counted as
    // well.
    return uint32_t(std::count_if(objects.begin(), objects.end(),
                                  [](const CTDObject* _pObject)
                                  { return _pObject->IsKindOf(CObstacle::StaticTypeId()); }));
}

CObstacle* CreateActorOnTile(CMap& _Map, CTDActorManager* _pManager, const Engine::CResourceHandle& _Template,
                             uint8_t _uRow, uint8_t _uColumn)
{
    // An invalid template is an accepted case and quietly gives null, before the grid and the
    // manager are checked.
    if (!_Template.IsValid())
        return nullptr;
    ZK_CHECK_AS(_uRow < _Map.GetHeight() && _uColumn < _Map.GetWidth(),
                "_uRow < GetHeight() && _uColumn < GetWidth()",
                "No actor can be created on the cell (row " + Base::ConvertToString(_uRow) + ", column " +
                    Base::ConvertToString(_uColumn) + "), outside the map's grid");
    ZK_CHECK(_pManager != nullptr, "No actor manager to create an actor on the map with");
    CObstacle* pObstacle = _pManager->CreateActorOf<CObstacle>(_Template);
    if (!pObstacle)
        return nullptr;
    pObstacle->Activate();
    pObstacle->ChangeToDefaultState();
    // The map is set before the position so that a kind reacting to OnPositionChanged, as
    // mushrooms do to flag their tile, already finds its map.
    pObstacle->SetMap(&_Map);
    pObstacle->SetPosition(_Map.GetTileCenter(_uRow, _uColumn));
    _Map.AddChild(pObstacle);
    return pObstacle;
}
} // namespace TD
