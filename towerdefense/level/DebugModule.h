#pragma once

// TD::CDebugModule: the GUI module ("DebugModule") of the debug forms. While
// the game's debug mode is on (from its DebugModeEntered event to its
// DebugModeLeft event) it shows a TD::CDebugCreepForm over every creep and a
// TD::CDebugTowerForm over every tower of the current level's map, and opens
// and closes them as creeps and towers register and unregister on the map.
//
// Forms are named "DebugCreepForm n" / "DebugTowerForm n", n counting every
// form opened in the module's lifetime (never reused). The module owns the
// open forms; they go when the debug mode is left, when their actor leaves the
// map, or with the module.
//
// The game raises neither debug event on its own; the module only reacts.
// When the game's level changes while forms are shown, the forms of the old
// map are closed and deleted and the module stops following it (it never
// touches a map that is gone); the next DebugModeEntered shows the new map's.

#include "ui/GuiModule.h"

#include "foundation/Event.h"

#include <cstdint>
#include <map>

namespace Base
{
class CActor;
}

namespace Game
{
class CGameForm;
}

namespace TD
{
class CCreep;
class CLevel;
class CMap;
class CTower;

class CDebugModule : public GUI::CGuiModule
{
    ZK_DECLARE_TYPE(CDebugModule, GUI::CGuiModule)

    // Subscribes to the running game's two debug events (none without a game).
    CDebugModule(const Base::CCRCString& _Name, GUI::CFocusManager* _pFocusManager);
    // Unsubscribes from them, closes and deletes the forms still open and stops
    // following the map.
    ~CDebugModule() override;
    CDebugModule(const CDebugModule&) = delete;
    CDebugModule& operator=(const CDebugModule&) = delete;

    // With a current level: follows its map, opens a form for each creep then
    // each tower on it, and activates the module. Nothing without a level.
    void ShowForms();
    // With a current level: deactivates the module, closes and deletes every
    // form and stops following the map.
    void HideForms();

    void OpenCreepForm(CCreep* _pCreep);
    void CloseCreepForm(CCreep* _pCreep);
    void OpenTowerForm(CTower* _pTower);
    void CloseTowerForm(CTower* _pTower);

    // The open forms by actor.
    const std::map<const Base::CActor*, Game::CGameForm*>& GetDebugForms() const { return m_Forms; }
    uint32_t GetFormCount() const { return m_uiFormCount; }

private:
    void StoreForm(const Base::CActor* _pActor, Game::CGameForm* _pForm);
    void CloseForm(const Base::CActor* _pActor);
    void CloseAllForms();
    void Unfollow();
    void OnLevelChanged(CLevel* _pOld, CLevel* _pNew);

    Base::CEventMemberSubscriber<CDebugModule, void()> m_DebugOnSubscriber;
    Base::CEventMemberSubscriber<CDebugModule, void()> m_DebugOffSubscriber;
    Base::CEventMemberSubscriber<CDebugModule, void(CCreep*)> m_CreepCreatedSubscriber;
    Base::CEventMemberSubscriber<CDebugModule, void(CCreep*)> m_CreepDestroyedSubscriber;
    Base::CEventMemberSubscriber<CDebugModule, void(CTower*)> m_TowerCreatedSubscriber;
    Base::CEventMemberSubscriber<CDebugModule, void(CTower*)> m_TowerDestroyedSubscriber;
    Base::CEventMemberSubscriber<CDebugModule, void(CLevel*, CLevel*)> m_LevelChangedSubscriber;
    std::map<const Base::CActor*, Game::CGameForm*> m_Forms;
    uint32_t m_uiFormCount = 0;
    // The map whose events the module follows (null when it follows none).
    CMap* m_pMap = nullptr;
};
} // namespace TD
