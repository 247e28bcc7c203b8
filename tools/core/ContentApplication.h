#pragma once

// Tools::CContentApplication: the game application (TD::CTD) started headless
// for the content tools, so that what needs a running application works
// there: the animation player with the engine's message handlers and the
// game's "PlayVunVfx" (saving and loading animation messages), every loader
// and saver row of the engine, the game layer and the game, the actor
// factories. It needs no display and no sound device: the null system (a
// recording renderer, no window) and a sound player without device.
//
// The start-up is the engine's actions (the GUI manager with its loaders of
// style sheets and instruction files among them), the game layer's loaders and
// the game's actions 19, 20, 18 and 27; no script compiler, game scripts,
// parameters, resource paths or network. Loading is immediate once
// started (deferred loading off), and a picture is decoded once a process
// (PictureCache.h). The log goes to the user folder of
// QUILLMOOR_USER_DIR (content_build points it at a temporary folder).
//
//     Tools::CContentApplication* pApp = Tools::CContentApplication::Start(Engine::ResourceCheck::None);
//     if (!pApp) ...;                       // the message is on stderr
//     ... pApp->GetResourceManager() ...
//     Tools::CContentApplication::Stop();   // shuts down and deletes it
//
// There must be no other application while it lives; the working folder is
// the one that holds (or will hold) Data/.

#include "towerdefense/level/TD.h"

#include <string>

namespace Tools
{
class CContentApplication : public TD::CTD
{
public:
    // Makes the application the instance, initialises it at the check level
    // (at UseMasterFile the master file "Data/MasterFile.pvkmasterfile" is
    // requested while it starts) and runs its start-up. Null when that fails
    // (the application is gone then), with the message in *_pError when
    // given, else on stderr.
    static CContentApplication* Start(Engine::ResourceCheck::Type _eCheck, std::string* _pError = nullptr);
    // Shuts the instance down (whatever exists of it) and deletes it.
    static void Stop();

    Engine::CSystem* CreateSystem() override;
    Engine::CSoundPlayer* CreateSoundPlayer() override;

protected:
    void QueueGameInitActions() override;

private:
    CContentApplication() = default;
};
} // namespace Tools
