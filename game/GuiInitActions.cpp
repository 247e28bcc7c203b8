#include "game/GuiInitActions.h"

#include "game/GuiManagerFactory.h"
#include "game/ResourceRows.h"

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
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting GuiManager");
    Engine::CApplication& application = App();
    Engine::IGuiManager** ppTarget = GetTarget<Engine::IGuiManager*>();
    IGuiManagerFactory* pFactory = GetGuiManagerFactory();
    Engine::IGuiManager* pManager = pFactory ? pFactory->Create() : nullptr;
    *ppTarget = pManager;

    bool bStarted = false;
    if (pManager)
    {
        float fWidth = float(application.GetWindowWidth());
        float fHeight = float(application.GetWindowHeight());
        if (const Engine::CViewport* pViewport = application.GetFirstViewport())
        {
            fWidth = float(pViewport->GetWidth());
            fHeight = float(pViewport->GetHeight());
        }
        pFactory->SetSize(*pManager, fWidth, fHeight);
        bStarted = pFactory->Start(*pManager);
    }
    if (!bStarted)
    {
        // A manager that did not start is neither kept nor made again.
        if (pManager)
            pFactory->Stop(*pManager);
        delete pManager;
        *ppTarget = nullptr;
        Log("Cannot start gui manager", Base::LogLevel::CriticalError);
        throw Base::CException("false", "Cannot start gui manager");
    }
    Base::CActor* pActor = GetGuiManagerActor(pManager);
    pActor->Activate();
    application.GetMainActor()->AddChild(pActor);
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
    RegisterLoaderRows(*pManager, loaders.first(2));
    Log("Adding Game LoadersFactory");
    RegisterLoaderRows(*pManager, loaders.subspan(2));
    Log("Adding Game SaverFactory");
    RegisterSaverRows(*pManager, GetGameLayerSaverRows());
    PopSelf();
    return true;
}
} // namespace Game
