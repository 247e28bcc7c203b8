// Sample: a level drawn in the window, with creeps walking.
//
// The game (TD::CTD) starts with a partial start-up (its loaders, savers and
// commands; no GUI or scripts) and plays the sample's own level file,
// FarmLevel.tvklevel beside this source: the first story level's field (its
// built map and ground) with the game's kinds from the built content set
// (Data/, made by the content tool: `cmake --build <build> --target
// content`): the grunt, the cows, the cannon the map places and Barney, with
// their art and animations. The game's parameters and resource paths come
// from the same set. A wave of grunts comes down the road towards the herd;
// Barney stands where the game puts him.
//
//     sample_farm_level [--data <folder holding Data>] [--frames N] [--reference <file.png>]
//
// The data folder is the build folder this sample was built in by default;
// the sample works in it (the game's paths are relative to it).

#include "samples/SampleSupport.h"

#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/formats/TDLevelInfoData.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDInitActions.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/GameParamsData.h"
#include "game/GameParamsManager.h"

#include "engine/app/InitAction.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ResourceManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#ifndef QM_SAMPLE_DATA_DIR
#define QM_SAMPLE_DATA_DIR "."
#endif
#ifndef QM_SAMPLE_SOURCE_DIR
#define QM_SAMPLE_SOURCE_DIR "samples"
#endif

namespace
{
class CFarmGame : public TD::CTD
{
public:
    static CFarmGame* Create()
    {
        auto* pGame = new CFarmGame();
        SetInstance(pGame);
        return pGame;
    }

    // The level plays on without the window's focus: a virtual display has no
    // window manager to give it back.
    void OnFocusLost() override {}

protected:
    // A partial start-up: the game's loaders, savers, commands and the rest.
    void QueueGameInitActions() override
    {
        Queue<TD::CAddResourceLoaderFactories>();
        Queue<TD::CAddResourceSaverFactories>();
        Queue<TD::CAddCommands>();
        Queue<TD::CAddMisc>();
    }

private:
    template <class TAction> void Queue()
    {
        auto* pAction = new TAction();
        pAction->Init(new Engine::CInitActionParams(GetLogChannel()));
        AddInitAction(pAction);
    }
};

// The game's parameters and resource paths from the built set, as the game
// reads them; false when a file is missing.
bool UseBuiltParameters(TD::CTD& _Game)
{
    Engine::CResourceManager& manager = *_Game.GetResourceManager();
    const Engine::CTypedResourceHandle<Game::CGameParamsData> params(
        manager.LoadResource(Base::CFileName("Data/Params.tvkgameparams")));
    const Engine::CTypedResourceHandle<Game::CGameResourcePathsData> paths(
        manager.LoadResource(Base::CFileName("Data/ResourcePaths.tvkgameresourcepaths")));
    if (!params.IsValid() || !paths.IsValid() || !params->IsLoaded() || !paths->IsLoaded())
        return false;
    delete _Game.GetGameParamsManager();
    _Game.SetGameParamsManager(new Game::CGameParamsManager(params));
    delete _Game.GetGameResourcePathManager();
    _Game.SetGameResourcePathManager(new Game::CGameResourcePathManager(paths));
    return true;
}

// The sample's level file (a text tree as the game's level sources are),
// written with its resource header into the folder; its level info made in
// memory. Null, with a line on stderr, when the file cannot be read or written.
std::unique_ptr<TD::CTDLevelInfo> MakeLevelInfo(Engine::CResourceManager& _Manager, const std::string& _strFolder)
{
    const std::string strSource = std::string(QM_SAMPLE_SOURCE_DIR) + "/FarmLevel.tvklevel";
    std::ifstream file(strSource, std::ios::binary);
    const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string strLevel = _strFolder + "/FarmLevel.tvklevel";
    if (strText.empty() || !Samples::WriteTextResource(strLevel, "level", strText))
    {
        std::fprintf(stderr, "cannot read %s or write it into %s\n", strSource.c_str(), _strFolder.c_str());
        return nullptr;
    }
    auto info = _Manager.GetResource<TD::CTDLevelInfoData>(Base::CString(_strFolder + "/FarmLevel.tvklevelinfo"));
    info->SetStepFileName(Base::CFileName(Base::CString(strLevel)));
    info->SetCowCount(5);
    _Manager.SetLoaded(info);
    return std::make_unique<TD::CTDLevelInfo>(info);
}
} // namespace

int main(int _iArgc, char** _ppArgv)
{
    const Samples::SOptions options = Samples::ParseOptions(_iArgc, _ppArgv);
    const std::string strData = options.m_strData.empty() ? QM_SAMPLE_DATA_DIR : options.m_strData;
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::path(strData) / "Data" / "Params.tvkgameparams", error))
    {
        std::fprintf(stderr, "no built Data in %s: build the target \"content\" first, or name the folder with --data\n",
                     strData.c_str());
        return 2;
    }
    // The game's paths ("Data/...") are relative to the working folder.
    std::filesystem::current_path(strData, error);
    if (error)
    {
        std::fprintf(stderr, "cannot work in %s\n", strData.c_str());
        return 2;
    }

    CFarmGame* pGame = CFarmGame::Create();
    if (!pGame->Init("Farm level", "QuillmoorSample", 0, 0, 1024, 768))
        return 2;
    // No GUI manager: its start-up action (16) goes.
    for (Engine::CInitAction* pAction : pGame->GetInitActions())
        if (pAction->GetId() == 16)
        {
            pGame->RemoveInitAction(16);
            delete pAction;
            break;
        }
    if (!Samples::RunStartUp(*pGame, options))
        return 2;
    pGame->GetRenderer()->SetClearColor(Maths::CColor(0.15f, 0.1f, 0.05f, 1.0f));
    Engine::CResourceManager& manager = *pGame->GetResourceManager();
    manager.SetDeferredLoading(false);

    int iResult = 2;
    const std::string strFolder = Samples::MakeSampleFolder("farm");
    std::unique_ptr<TD::CTDLevelInfo> pLevelInfo;
    if (!UseBuiltParameters(*pGame))
        std::fprintf(stderr, "the built parameters and resource paths do not load\n");
    else if (!strFolder.empty() && (pLevelInfo = MakeLevelInfo(manager, strFolder)))
    {
        pGame->SetCurrentLevel(pLevelInfo.get());
        TD::CLevel* pLevel = pGame->GetLevel();
        for (int i = 0; i < 64 && pLevel && !pLevel->IsActive(); ++i)
            pGame->Tick();
        if (pLevel && pLevel->IsActive())
        {
            pLevel->Start();
            iResult = Samples::RunFrames(*pGame, options);
        }
        else
            std::fprintf(stderr, "the level did not start\n");
        // The level goes while its info lives.
        pGame->EndCurrentLevel();
        for (int i = 0; i < 64 && pGame->GetLevel(); ++i)
            pGame->Tick();
    }
    // Every resource goes before the manager.
    pLevelInfo.reset();
    Engine::CApplication::Quit(0);
    pGame->Shutdown();
    Engine::CApplication::DestroyInstance();
    if (!strFolder.empty())
        std::filesystem::remove_all(strFolder, error);
    return iResult;
}
