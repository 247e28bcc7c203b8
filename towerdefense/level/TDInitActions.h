#pragma once

// The game's start-up actions (see engine/app/InitAction.h), queued by
// TD::CTD::Init beside the engine's and the game layer's, in the order 19, 20,
// 18, 26, 22, 23, 21, 24, 25, 27, 11:
//
// | id | action                          | prio | depends on | does                                  |
// | 18 | CAddCommands                    |  2   | 1          | nothing yet                           |
// | 19 | CAddResourceLoaderFactories     |  5   | 7          | (formats/AddResourceLoaderFactories.h)|
// | 20 | CAddResourceSaverFactories      |  2   | 7          | (formats/AddResourceLoaderFactories.h)|
// | 21 | CCreateDebugModule              |  2   | 23         | the debug module (typed target)       |
// | 22 | CCreateScriptCompiler           |  3   | 7          | the script compiler, its script API   |
// | 23 | CExecScriptInit                 |  3   | 22, 26, 4  | the game program, "InitScripts" run   |
// | 24 | CLoadGameParams                 |  2   | 19         | the parameter manager (typed target)  |
// | 25 | CLoadGameResourcePaths          |  2   | 19         | the resource path manager (typed)     |
// | 26 | CAddComponentCreationCommands   |  3   | 16         | "DeckSlot" and "ToolSlot" components  |
// | 27 | CAddMisc                        |  3   | 7, 0       | the "PlayVunVfx" message handler      |
// | 11 | Engine::CCreateNetworkManagerState (the engine's, queued by the game)  |
//
// Each logs its line at the level Information on its parameters' channel,
// does its work and pops itself:
//   18 "Adding VUN Commands"; 26 "Adding Special components"; 27 "Adding
//   Misc stuff"; 21 "Starting DebugModule"; 24 "Load Game Params"; 25 "Load
//   Game Resource Paths".
//   22 "Starting Angel Script Compiler": makes the compiler once
//   (CTD::CreateScriptCompiler) and starts it; a compiler that does not start
//   is deleted, "Cannot start Angel Script Compiler" is logged at the level
//   Critical Error and thrown as the engine's exception (the run ends with
//   -1 and that message). Otherwise CGame keeps it (and registers the engine's
//   script API) and the game's script API is registered.
//   23 logs "Loading Game Scripts" on its first update and requests
//   "Data/Scripts/VUN.pvkproj" (a missing file stops the run at the resource
//   manager's "Can't open file"); it waits over the frames until the project
//   has loaded, then logs "Compiling Game Scripts" and "Calling init Game
//   Scripts", takes the project's program from the compiler into its target
//   (a program that did not compile fails the check
//   "m_pGameProgram->IsCompiled()") and calls "InitScripts".
//   24 and 25 load their files at once (deferred loading switched off around
//   the load and restored), so the parameters and paths can be read as soon
//   as their managers exist.

#include "engine/app/InitActions.h"
#include "engine/resources/ResourceHandle.h"

namespace Engine
{
class CScriptProject;
}

namespace TD
{
class CAddCommands : public Engine::CEngineInitAction<18, 2, 1>
{
    ZK_DECLARE_TYPE(CAddCommands, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CCreateDebugModule : public Engine::CEngineInitAction<21, 2, 23>
{
    ZK_DECLARE_TYPE(CCreateDebugModule, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CCreateScriptCompiler : public Engine::CEngineInitAction<22, 3, 7>
{
    ZK_DECLARE_TYPE(CCreateScriptCompiler, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CExecScriptInit : public Engine::CEngineInitAction<23, 3, 22, 26, 4>
{
    ZK_DECLARE_TYPE(CExecScriptInit, Engine::CInitAction)

    // The project handle goes with the action.
    ~CExecScriptInit() override;

    // The project is asked for on the first update (never on entering: the
    // shutdown enters the actions left on the stack while it pops them).
    bool Update(float _fDt) override;

private:
    Engine::CTypedResourceHandle<Engine::CScriptProject> m_Project;
    bool m_bRequested = false;
};

class CLoadGameParams : public Engine::CEngineInitAction<24, 2, 19>
{
    ZK_DECLARE_TYPE(CLoadGameParams, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CLoadGameResourcePaths : public Engine::CEngineInitAction<25, 2, 19>
{
    ZK_DECLARE_TYPE(CLoadGameResourcePaths, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CAddComponentCreationCommands : public Engine::CEngineInitAction<26, 3, 16>
{
    ZK_DECLARE_TYPE(CAddComponentCreationCommands, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CAddMisc : public Engine::CEngineInitAction<27, 3, 7, 0>
{
    ZK_DECLARE_TYPE(CAddMisc, Engine::CInitAction)

    bool Update(float _fDt) override;
};
} // namespace TD
