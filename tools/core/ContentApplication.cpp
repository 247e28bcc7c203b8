/*
 * Brings up the game application on a null system and a null sound player, ticks it until its
 * start-up has ended and hands it to the caller. The overrides supply those null parts and queue
 * the game's own start-up actions. A failure once the instance is set writes its message and then
 * goes through Stop, so no half-started application stays behind.
 */
#include "tools/core/ContentApplication.h"

#include "tools/core/PictureCache.h"

#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/level/TDInitActions.h"

#include "engine/app/InitAction.h"
#include "engine/platform/NullSystem.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/NullSoundPlayer.h"

#include <cstdio>
#include <exception>

namespace Tools
{
namespace
{
// Bounds the wait in Start: a start-up that never ends gives an error after 100 ticks instead of a
// hang.
constexpr int MaxStartUpFrames = 100;

template <class TAction> void Queue(Engine::CApplication& _Application)
{
    auto* pAction = new TAction();
    pAction->Init(new Engine::CInitActionParams(_Application.GetLogChannel()));
    _Application.AddInitAction(pAction);
}

} // namespace

CContentApplication* CContentApplication::Start(Engine::ResourceCheck::Type _eCheck, std::string* _pError)
{
    auto Report = [_pError](const char* _pMessage)
    {
        if (_pError)
            *_pError = _pMessage;
        else
            std::fprintf(stderr, "content application: %s\n", _pMessage);
    };
    if (Engine::CApplication::GetInstance())
    {
        Report("another application is running");
        return nullptr;
    }
    auto* pApplication = new CContentApplication();
    // Stop reaches the application only through the instance, so it is set before the calls that
    // can fail.
    SetInstance(pApplication);
    pApplication->SetResourceCheck(_eCheck);
    try
    {
        if (!pApplication->Init("Quillmoor content", "Quillmoor", 0, 0, 1024, 768))
        {
            Report("the application does not initialise");
            Stop();
            return nullptr;
        }
        pApplication->QueueInitActions();
        // The start-up counts as ended once the main actor is the root actor.
        for (int i = 0; i < MaxStartUpFrames && pApplication->GetMainActor() != pApplication->GetRootActor();
             ++i)
            pApplication->Tick();
    }
    catch (const std::exception& exception)
    {
        Report(exception.what());
        Stop();
        return nullptr;
    }
    // The loop also ends when the ticks run out, so the condition is tested again to tell a
    // finished start-up from one cut off.
    if (pApplication->GetMainActor() != pApplication->GetRootActor())
    {
        Report("the start-up does not end");
        Stop();
        return nullptr;
    }
    pApplication->GetResourceManager()->SetDeferredLoading(false);
    UsePictureCache(*pApplication->GetResourceManager());
    return pApplication;
}

void CContentApplication::Stop()
{
    if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
        pApplication->Shutdown();
    Engine::CApplication::DestroyInstance();
}

Engine::CSystem* CContentApplication::CreateSystem()
{
    return new Engine::CNullSystem();
}

Engine::CSoundPlayer* CContentApplication::CreateSoundPlayer()
{
    return new Engine::CNullSoundPlayer();
}

void CContentApplication::QueueGameInitActions()
{
    Queue<TD::CAddResourceLoaderFactories>(*this);
    Queue<TD::CAddResourceSaverFactories>(*this);
    Queue<TD::CAddCommands>(*this);
    Queue<TD::CAddMisc>(*this);
}
} // namespace Tools
