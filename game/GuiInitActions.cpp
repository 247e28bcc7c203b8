/*
 * Two start-up steps that each wait for the base action, do their work in a single update and then
 * pop themselves. One creates and starts the GUI manager and hands it to the application and its
 * main actor; the other registers the game layer's resource loaders and savers. A GUI manager that
 * fails to start ends its step with an exception, so that step never pops itself.
 */
#include "game/GuiInitActions.h"

#include "game/Game.h"
#include "game/ResourceRows.h"

#include "ui/GuiManager.h"

#include "engine/app/Application.h"
#include "engine/render/Viewport.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Actor.h"
#include "foundation/Exception.h"

namespace Game
{
namespace
{
Engine::CApplication& App()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    ZK_CHECK(pApplication, "No application");
    return *pApplication;
}
} // namespace

bool CCreateGuiManagerState::Update(float _fDt)
{
    // Nothing below runs until the base's Update answers true.
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting GuiManager");
    Engine::CApplication& application = App();
    Engine::IGuiManager** ppTarget = GetTarget<Engine::IGuiManager*>();
    // An application that is not a CGame gives null here instead of a failed cast, and then gets a
    // plain GUI::CGuiManager.
    CGame* pGame = Base::DynamicCast<CGame>(&application, false);
    GUI::CGuiManager* pManager = pGame ? pGame->CreateGuiManager() : new GUI::CGuiManager();
    *ppTarget = pManager;

    // Stays false when CreateGuiManager returned null as well, so both cases take the same failure
    // path.
    bool bStarted = false;
    if (pManager)
    {
        // The reference size has to be set before Start.
        if (const Engine::CViewport* pViewport = application.GetFirstViewport())
            pManager->SetReferenceSize(*pViewport);
        else
            pManager->SetReferenceSize(
                Engine::CViewport(0, 0, application.GetWindowWidth(), application.GetWindowHeight()));
        bStarted = pManager->Start();
    }
    if (!bStarted)
    {
        // A manager that did not start is neither kept nor made again.
        if (pManager)
            pManager->Stop();
        // Deleting null is harmless, so this needs no test of its own.
        delete pManager;
        *ppTarget = nullptr;
        Log("Cannot start gui manager", Base::LogLevel::CriticalError);
        throw Base::CException("false", "Cannot start gui manager");
    }
    pManager->Activate();
    application.GetMainActor()->AddChild(pManager);
    // The pointer may have come over the window before the GUI was there.
    application.OfferPointerToGui();
    PopSelf();
    return true;
}

bool CAddGuiResourceLoadersState::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Engine::CResourceManager* pManager = App().GetResourceManager();
    ZK_CHECK(pManager, "No resource manager to register the game layer's loaders with");
    const std::span<const SLoaderRow> loaders = GetGameLayerLoaderRows();
    Log("Adding GUI LoadersFactory");
    // The split relies on the table's order: the first two rows are the script loaders and the
    // rest are the format loaders. It needs at least two rows, as std::span's first and subspan
    // require. With seven rows, 0 and 1 go here and 2 to 6 below.
    RegisterLoaderRows(*pManager, loaders.first(2));
    Log("Adding Game LoadersFactory");
    RegisterLoaderRows(*pManager, loaders.subspan(2));
    Log("Adding Game SaverFactory");
    RegisterSaverRows(*pManager, GetGameLayerSaverRows());
    PopSelf();
    return true;
}
} // namespace Game
