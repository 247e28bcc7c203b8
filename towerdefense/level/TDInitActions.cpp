/*
 * Carries out the game's start-up actions, each an Update that the engine repeats until the action
 * pops itself. An Update first asks the base class and leaves with false while that refuses, so
 * the work below starts only once the base lets it. Results travel through the game: a new object
 * goes into the action's typed target, or is kept by CTD and fetched from there by a later action,
 * as the script run fetches the compiler. Only the script run spreads over several frames; the
 * others finish in one pass.
 */
#include "towerdefense/level/TDInitActions.h"

#include "towerdefense/actors/DeckSlotCreationCommand.h"
#include "towerdefense/actors/PlayVunVfxHandler.h"
#include "towerdefense/actors/ToolSlotCreationCommand.h"
#include "towerdefense/level/DebugModule.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDScriptAPI.h"

#include "game/GameParamsData.h"
#include "game/GameParamsManager.h"
#include "game/ImmediateLoads.h"

#include "scripting/BaseScriptProgram.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiManager.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/resources/Program.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptCompiler.h"
#include "engine/resources/ScriptProject.h"

#include "foundation/CommandInterpreter.h"
#include "foundation/DataNode.h"
#include "foundation/Exception.h"

namespace TD
{
namespace
{
// Turns a missing instance into a failed check with a clear message, so the callers get a
// reference and need no null test. Resources and GuiManager build on it in the same way.
CTD& Game()
{
    CTD* pGame = CTD::GetInstance();
    ZK_CHECK(pGame, "The game's start-up actions run without the game");
    return *pGame;
}

Engine::CResourceManager& Resources()
{
    Engine::CResourceManager* pManager = Game().GetResourceManager();
    ZK_CHECK(pManager, "The game's start-up actions run without a resource manager");
    return *pManager;
}

GUI::CGuiManager& GuiManager()
{
    GUI::CGuiManager* pManager = Game().GetGuiManager();
    ZK_CHECK(pManager, "The game's start-up actions run without a GUI manager");
    return *pManager;
}

// Registers the component that the one creation command makes.
void RegisterComponent(GUI::CComponentFactory& _Factory, const char* _pName, GUI::CGuiCommand* _pCommand)
{
    // The root node lives on the stack, so the factory must be done with it, or hold its own copy,
    // when RegisterInstructionSet returns.
    GUI::CGuiInstructionNode root(_pCommand);
    _Factory.RegisterInstructionSet(Base::CCRCString(_pName), &root, true);
}
} // namespace

bool CAddCommands::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Adding VUN Commands");
    PopSelf();
    return true;
}

bool CCreateDebugModule::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting DebugModule");
    CDebugModule** ppTarget = GetTarget<CDebugModule*>();
    GUI::CGuiManager& gui = GuiManager();
    // The target is filled before AddModule, so code that runs while the module is added already
    // finds it there.
    auto* pModule = new CDebugModule(Base::CCRCString("DebugModule"), gui.GetFocusManager());
    *ppTarget = pModule;
    gui.AddModule(pModule);
    PopSelf();
    return true;
}

bool CCreateScriptCompiler::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Starting Angel Script Compiler");
    CTD& game = Game();
    Engine::CScriptCompiler* pCompiler = game.CreateScriptCompiler();
    // CreateScriptCompiler is virtual and may give null; the short circuit sends that case and a
    // failed Init down the same path, where deleting null does nothing.
    if (!pCompiler || !pCompiler->Init())
    {
        // Made once: a compiler that does not start ends the run.
        delete pCompiler;
        Log("Cannot start Angel Script Compiler", Base::LogLevel::CriticalError);
        throw Base::CException("false", "Cannot start Angel Script Compiler");
    }
    // The order matters: the game keeps the compiler and registers the engine's script API first,
    // because the game's declarations name engine types such as CString and CFileName.
    game.SetScriptCompiler(pCompiler);
    RegisterTDScriptAPI(*pCompiler);
    PopSelf();
    return true;
}

// Defined here, where CScriptProject is a complete type; the header only declares it ahead, which
// may not be enough to destroy the handle.
CExecScriptInit::~CExecScriptInit() = default;

bool CExecScriptInit::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    if (!m_bRequested)
    {
        m_bRequested = true;
        Log("Loading Game Scripts");
        m_Project = Resources().LoadResource(Base::CFileName("Data/Scripts/VUN.pvkproj"));
    }
    // Leaving without PopSelf keeps the action in place. If the project is ready on the fourth
    // update, the first one requests it, the second and third stop here, and the fourth goes on to
    // compile and run it.
    if (!m_Project.IsValid() || !m_Project->IsLoaded())
        return true;
    Log("Compiling Game Scripts");
    Engine::CProgram** ppTarget = GetTarget<Engine::CProgram*>();
    Log("Calling init Game Scripts");
    Engine::CScriptCompiler* pCompiler = Game().GetScriptCompiler();
    ZK_CHECK(pCompiler, "The game scripts are run without a script compiler");
    Engine::CProgram* pProgram = pCompiler->GetProgram(m_Project);
    *ppTarget = pProgram;
    // The null test comes first in the check, so a missing program stops here as well, before the
    // entry point is set on it.
    ZK_CHECK_AS(pProgram && pProgram->IsCompiled(), "m_pGameProgram->IsCompiled()",
                Scripting::CompileFailureText(pProgram));
    pProgram->SetEntryPoint("InitScripts");
    pProgram->Call(nullptr, 0, 0);
    PopSelf();
    return true;
}

bool CLoadGameParams::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Load Game Params");
    Engine::CResourceManager& resources = Resources();
    Engine::CTypedResourceHandle<Game::CGameParamsData> data;
    {
        // The inner block ends the immediate loading before the manager is built; the handle is
        // declared outside it so that the loaded data outlives the block.
        Game::CImmediateLoads immediate(&resources);
        data = resources.LoadResource(Base::CFileName("Data/Params.tvkgameparams"));
    }
    *GetTarget<Game::CGameParamsManager*>() = new Game::CGameParamsManager(data);
    PopSelf();
    return true;
}

bool CLoadGameResourcePaths::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Load Game Resource Paths");
    Engine::CResourceManager& resources = Resources();
    Engine::CTypedResourceHandle<Game::CGameResourcePathsData> data;
    {
        Game::CImmediateLoads immediate(&resources);
        data = resources.LoadResource(Base::CFileName("Data/ResourcePaths.tvkgameresourcepaths"));
    }
    *GetTarget<Game::CGameResourcePathManager*>() = new Game::CGameResourcePathManager(data);
    PopSelf();
    return true;
}

bool CAddComponentCreationCommands::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Adding Special components");
    GUI::CComponentFactory* pFactory = GuiManager().GetComponentFactory();
    ZK_CHECK(pFactory, "The GUI manager has no component factory");
    // Each slot is registered twice under one name: as a component of the GUI's factory, and below
    // as a command factory of the interpreter. The names must stay equal in both places.
    RegisterComponent(*pFactory, "DeckSlot", new CDeckSlotCreationCommand(Base::CCRCString("DeckSlot")));
    RegisterComponent(*pFactory, "ToolSlot", new CToolSlotCreationCommand(Base::CCRCString("ToolSlot")));
    Base::CCommandInterpreter::RegisterCommandFactory(
        new CDeckSlotCreationCommandFactory(Base::CCRCString("DeckSlot")));
    Base::CCommandInterpreter::RegisterCommandFactory(
        new CToolSlotCreationCommandFactory(Base::CCRCString("ToolSlot")));
    PopSelf();
    return true;
}

bool CAddMisc::Update(float _fDt)
{
    if (!CInitAction::Update(_fDt))
        return false;
    Log("Adding Misc stuff");
    Engine::CAnimationPlayer* pPlayer = Game().GetAnimationPlayer();
    ZK_CHECK(pPlayer, "The game's message handler has no animation player to go to");
    pPlayer->AddMessageHandler(new CPlayVunVfxHandler());
    PopSelf();
    return true;
}
} // namespace TD
