#include "towerdefense/formats/TDActorFromDeckTemplate.h"

#include "towerdefense/formats/ResourcePath.h"

#include "game/Game.h"
#include "game/GameParamsManager.h"

#include "engine/app/Application.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"

namespace TD
{
namespace
{
// Set while a deck template asks for its gear: content whose gear path names
// a deck template again does not recurse.
bool g_bLoadingGearTemplate = false;
} // namespace

const Base::CString& CTDActorFromDeckTemplate::Localize(const Base::CString& _strIdentifier)
{
    static const Base::CString s_Empty;
    if (_strIdentifier.empty())
        return s_Empty;
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    const Engine::CLocalizer* pLocalizer = pApplication ? pApplication->GetLocalizer() : nullptr;
    return pLocalizer ? pLocalizer->LocalizeText(_strIdentifier) : s_Empty;
}

CTDActorFromDeckTemplate::CTDActorFromDeckTemplate()
{
    if (m_GearTemplate.IsValid() || g_bLoadingGearTemplate)
        return;
    Game::CGame* pGame = Game::CGame::GetInstance();
    const Game::CGameResourcePathManager* pPaths = pGame ? pGame->GetGameResourcePathManager() : nullptr;
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    if (!pPaths || !pManager || pPaths->GetCount() <= ResourcePath::RefundGear)
        return;
    // A content set without the gear's file yet (an empty path) has no gear.
    if (!pPaths->GetPath(ResourcePath::RefundGear).IsValid())
        return;
    // The manager is re-entered from the creation of this resource: the gear
    // is requested (queued while loading is deferred) and mapped first.
    g_bLoadingGearTemplate = true;
    struct SReset
    {
        ~SReset() { g_bLoadingGearTemplate = false; }
    } reset;
    m_GearTemplate = pManager->LoadResource(pPaths->GetPath(ResourcePath::RefundGear));
}
} // namespace TD
