/*
 * Opens a debug form over each creep and tower of the current map and closes it when its actor
 * leaves. The game's events switch the display on and off; while it is on, the map's events drive
 * the opening and closing. Two things are shared by all paths: the table from actor to open form,
 * which owns the forms, and the pointer to the followed map, which tells whether there are
 * subscriptions to undo.
 */
#include "towerdefense/level/DebugModule.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/level/DebugCreepForm.h"
#include "towerdefense/level/DebugTowerForm.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/TD.h"

#include "foundation/Conversions.h"

#include <vector>

namespace TD
{
namespace
{
// Null when the game, its level or the level's map is absent; ShowForms and HideForms then do
// nothing.
CMap* GetCurrentMap()
{
    CTD* pGame = CTD::GetInstance();
    CLevel* pLevel = pGame ? pGame->GetLevel() : nullptr;
    return pLevel ? pLevel->GetMap() : nullptr;
}

Base::CCRCString FormName(const char* _pPrefix, uint32_t _uNumber)
{
    return Base::CCRCString(Base::CString(_pPrefix) + Base::ConvertToString(_uNumber));
}
} // namespace

CDebugModule::CDebugModule(const Base::CCRCString& _Name, GUI::CFocusManager* _pFocusManager)
    : GUI::CGuiModule(_Name, _pFocusManager),
      m_DebugOnSubscriber(this, &CDebugModule::ShowForms),
      m_DebugOffSubscriber(this, &CDebugModule::HideForms),
      m_CreepCreatedSubscriber(this, &CDebugModule::OpenCreepForm),
      m_CreepDestroyedSubscriber(this, &CDebugModule::CloseCreepForm),
      m_TowerCreatedSubscriber(this, &CDebugModule::OpenTowerForm),
      m_TowerDestroyedSubscriber(this, &CDebugModule::CloseTowerForm),
      m_LevelChangedSubscriber(this, &CDebugModule::OnLevelChanged)
{
    // Only the game's events are subscribed here. The map's follow in ShowForms, because the map
    // changes with the level.
    if (CTD* pGame = CTD::GetInstance())
    {
        pGame->RegisterToEventDebugModeEntered(&m_DebugOnSubscriber);
        pGame->RegisterToEventDebugModeLeft(&m_DebugOffSubscriber);
        pGame->RegisterToEventLevelChanged(&m_LevelChangedSubscriber);
    }
}

CDebugModule::~CDebugModule()
{
    if (CTD* pGame = CTD::GetInstance())
    {
        pGame->UnregisterFromEventDebugModeEntered(&m_DebugOnSubscriber);
        pGame->UnregisterFromEventDebugModeLeft(&m_DebugOffSubscriber);
        pGame->UnregisterFromEventLevelChanged(&m_LevelChangedSubscriber);
    }
    CloseAllForms();
    Unfollow();
}

void CDebugModule::ShowForms()
{
    CMap* pMap = GetCurrentMap();
    if (!pMap)
        return;
    // A second DebugModeEntered follows the map once.
    Unfollow();
    m_pMap = pMap;
    pMap->RegisterToEventAlienCreated(&m_CreepCreatedSubscriber);
    pMap->RegisterToEventAlienDestroyed(&m_CreepDestroyedSubscriber);
    pMap->RegisterToEventTowerCreated(&m_TowerCreatedSubscriber);
    pMap->RegisterToEventTowerDestroyed(&m_TowerDestroyedSubscriber);

    // The map's events announce only later arrivals, so the creeps and towers already standing get
    // their forms from these lists.
    std::vector<CCreep*> creeps;
    pMap->GetAllCreeps(creeps);
    std::vector<CTower*> towers;
    pMap->GetAllTowers(towers);
    for (CCreep* pCreep : creeps)
        OpenCreepForm(pCreep);
    for (CTower* pTower : towers)
        OpenTowerForm(pTower);
    Activate();
}

void CDebugModule::HideForms()
{
    if (!GetCurrentMap())
        return;
    Deactivate();
    CloseAllForms();
    Unfollow();
}

void CDebugModule::OpenCreepForm(CCreep* _pCreep)
{
    // Creep and tower forms draw on the same counter: a creep, a tower and a creep opened in turn
    // get 0, 1 and 2.
    auto* pForm = new CDebugCreepForm(this, FormName("DebugCreepForm ", m_uiFormCount), _pCreep);
    pForm->Open();
    StoreForm(_pCreep, pForm);
    ++m_uiFormCount;
}

void CDebugModule::OpenTowerForm(CTower* _pTower)
{
    auto* pForm = new CDebugTowerForm(this, FormName("DebugTowerForm ", m_uiFormCount), _pTower);
    pForm->Open();
    StoreForm(_pTower, pForm);
    ++m_uiFormCount;
}

void CDebugModule::CloseCreepForm(CCreep* _pCreep)
{
    CloseForm(_pCreep);
}

void CDebugModule::CloseTowerForm(CTower* _pTower)
{
    CloseForm(_pTower);
}

void CDebugModule::StoreForm(const Base::CActor* _pActor, Game::CGameForm* _pForm)
{
    // An actor registered twice keeps one form: the earlier one goes.
    auto it = m_Forms.find(_pActor);
    if (it != m_Forms.end())
    {
        Game::CGameForm* pOld = it->second;
        // The table points to the new form before the old one is closed and deleted, so it does
        // not hold a deleted form at any moment.
        it->second = _pForm;
        pOld->Close();
        delete pOld;
        return;
    }
    m_Forms.emplace(_pActor, _pForm);
}

void CDebugModule::CloseForm(const Base::CActor* _pActor)
{
    // The actor serves only as a key and is not dereferenced; one without a form is ignored.
    auto it = m_Forms.find(_pActor);
    if (it == m_Forms.end())
        return;
    Game::CGameForm* pForm = it->second;
    // The entry goes before the form is closed, so a call that came back here for the same actor
    // would find nothing and could not delete the form twice.
    m_Forms.erase(it);
    pForm->Close();
    delete pForm;
}

void CDebugModule::CloseAllForms()
{
    std::map<const Base::CActor*, Game::CGameForm*> forms;
    // The table is emptied first and the forms are closed from the local copy, so closing a form
    // cannot disturb the loop.
    forms.swap(m_Forms);
    for (auto& entry : forms)
    {
        entry.second->Close();
        delete entry.second;
    }
}

void CDebugModule::Unfollow()
{
    if (!m_pMap)
        return;
    m_pMap->UnregisterFromEventAlienCreated(&m_CreepCreatedSubscriber);
    m_pMap->UnregisterFromEventAlienDestroyed(&m_CreepDestroyedSubscriber);
    m_pMap->UnregisterFromEventTowerCreated(&m_TowerCreatedSubscriber);
    m_pMap->UnregisterFromEventTowerDestroyed(&m_TowerDestroyedSubscriber);
    m_pMap = nullptr;
}

void CDebugModule::OnLevelChanged(CLevel* /*_pOld*/, CLevel* /*_pNew*/)
{
    // The followed map doubles as the sign that forms are being shown; without it a level change
    // needs no work.
    if (!m_pMap)
        return;
    // The old map may be gone already: forget it without touching it.
    m_pMap = nullptr;
    Deactivate();
    CloseAllForms();
}
} // namespace TD
