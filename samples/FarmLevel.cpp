// Sample: a small level drawn in the window, with creeps walking.
//
// The game (TD::CTD) starts with the partial start-up of the headless level
// harness (its loaders and commands; no GUI or scripts) and plays the
// harness's farm (tests/sim/FarmBuilder.h) with the game's own kinds: the
// grunt, the cow, the cannon and Barney come from the built content set
// (Data/, made by the content tool: `cmake --build <build> --target
// content`), with their art and animations, and the game's parameters and
// resource paths come from the same set. The farm lies at the left edge of a
// level's grid, on a ground the content tool's map step composes from its
// tile pieces (tools/content/Art/Tiles.svg) as it does for a level: meadow
// and scenery, the road from the screen's edge, mown plots under the two
// cannons, the fenced pasture with its crop circle. A wave of grunts comes
// down the road; Barney stands where the game puts him.
//
//     sample_farm_level [--data <folder holding Data>] [--frames N] [--reference <file.png>]
//
// The data folder is the build folder this sample was built in by default;
// the sample works in it (the game's paths are relative to it).

#include "samples/SampleSupport.h"

#include "tests/sim/FarmBuilder.h"

#include "tools/maps/MapPicture.h"
#include "tools/maps/MapSource.h"

#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/MapData.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDInitActions.h"
#include "towerdefense/level/Tile.h"

#include "game/GameParamsData.h"
#include "game/GameParamsManager.h"

#include "engine/app/InitAction.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include "foundation/Buffer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifndef QM_SAMPLE_DATA_DIR
#define QM_SAMPLE_DATA_DIR "."
#endif
#ifndef QM_SAMPLE_ART_DIR
#define QM_SAMPLE_ART_DIR "tools/content/Art"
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
    // The harness's partial start-up: the game's loaders, savers, commands and the rest.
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

// Where the farm lies in the grid of a level's ground (13 x 8 tiles of 77
// units from (12, 40)): at the left edge, where the road comes in, in the
// middle rows.
constexpr int GroundColumns = 13;
constexpr int GroundRows = 8;
constexpr int FarmRow = 2;

Maths::CFloat2 FarmOrigin()
{
    return Maths::CFloat2(Tools::Maps::GridLeft, Tools::Maps::GridTop + float(FarmRow) * Tools::Maps::TileSide);
}

// The ground's grid as a map source of the content tool: the farm's tiles
// with their flags and its road, the other tiles free for the scenery of the
// first level.
Tools::Maps::SMapSource GroundSource(const TD::CMapData& _Farm)
{
    Tools::Maps::SMapSource source;
    source.m_strName = "Farm";
    source.m_Scenery = {"Deco.Tree0", "Deco.Tree0", "Deco.Tree1", "Deco.Bush", "Deco.Flowers"};
    source.m_iRows = GroundRows;
    source.m_iColumns = GroundColumns;
    source.m_Flags.assign(size_t(GroundRows) * GroundColumns, 0);
    for (int iRow = 0; iRow < int(_Farm.GetHeight()); ++iRow)
        for (int iColumn = 0; iColumn < int(_Farm.GetWidth()); ++iColumn)
            source.m_Flags[size_t(iRow + FarmRow) * GroundColumns + size_t(iColumn)] =
                _Farm.GetTile(uint8_t(iRow), uint8_t(iColumn))->GetFlags().GetValue();
    // The farm's road runs along its row 1 from the entrance to the grab point (FarmBuilder.h).
    source.m_MainPath = {{0, FarmRow + 1}, {4, FarmRow + 1}};
    return source;
}

// The farm's ground, 1024 x 768, as a loaded material; an invalid handle
// (with a line on stderr) when the tile pieces cannot be read or drawn.
Engine::CTypedResourceHandle<Engine::CMaterial> MakeGround(Engine::CResourceManager& _Manager,
                                                           const TD::CMapData& _Map, const std::string& _strArt)
{
    const std::string strTiles = _strArt + "/Tiles.svg";
    std::ifstream file(strTiles, std::ios::binary);
    const std::string strSvg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string strDefs;
    std::vector<uint8_t> rgb;
    std::string strError;
    if (!Tools::Maps::ExtractPieces(strSvg, strDefs))
    {
        std::fprintf(stderr, "cannot read the tile pieces of %s\n", strTiles.c_str());
        return {};
    }
    const uint32_t uWidth = Tools::Maps::BackgroundWidth;
    const uint32_t uHeight = Tools::Maps::BackgroundHeight;
    if (!Tools::Maps::RenderGround(Tools::Maps::ComposeGround(GroundSource(_Map), strDefs, {}), uWidth, uHeight, rgb,
                                   strError))
    {
        std::fprintf(stderr, "the farm's ground: %s\n", strError.c_str());
        return {};
    }
    // B, G, R, A texels.
    std::vector<uint8_t> texels;
    texels.reserve(size_t(uWidth) * uHeight * 4);
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        texels.insert(texels.end(), {rgb[i + 2], rgb[i + 1], rgb[i], 255});
    Base::CBuffer buffer;
    buffer.Append(texels.data(), uint32_t(texels.size()));
    auto texture = _Manager.GetResource<Engine::CTexture>("Data\\Sample\\FarmGround.png");
    texture->SetWidth(uWidth);
    texture->SetHeight(uHeight);
    texture->SetFormat(Engine::PixelFormat::ARGB32);
    texture->Create(buffer);
    _Manager.SetLoaded(texture);
    auto material = _Manager.GetResource<Engine::CMaterial>("Data\\Sample\\FarmGround.tvkmaterial");
    material->SetTexture(texture);
    material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    _Manager.SetLoaded(material);
    return material;
}
} // namespace

int main(int _iArgc, char** _ppArgv)
{
    const Samples::SOptions options = Samples::ParseOptions(_iArgc, _ppArgv);
    const std::string strArt = std::filesystem::absolute(QM_SAMPLE_ART_DIR).string();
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
    if (!UseBuiltParameters(*pGame))
        std::fprintf(stderr, "the built parameters and resource paths do not load\n");
    else
    {
        Sim::SFarmOptions farmOptions;
        farmOptions.m_bTowers = true;
        farmOptions.m_iStartingCogs = 0;
        farmOptions.m_strKindsRoot = strData;
        farmOptions.m_Origin = FarmOrigin();
        farmOptions.m_Wave.clear();
        for (int i = 0; i < 12; ++i)
            farmOptions.m_Wave.push_back({float(i) * 1.2f, -1});
        Sim::CFarm farm(manager, farmOptions);
        TD::CMapData& map = *farm.GetMapData();
        const Engine::CTypedResourceHandle<Engine::CMaterial> ground = MakeGround(manager, map, strArt);
        if (ground.IsValid() && farm.GetCreepTemplate().IsValid() && farm.GetTowerTemplate().IsValid())
        {
            map.SetBackground(ground);
            map.SetBackgroundSize(
                Maths::CFloat2(float(Tools::Maps::BackgroundWidth), float(Tools::Maps::BackgroundHeight)));

            pGame->SetCurrentLevel(&farm.GetLevelInfo());
            TD::CLevel* pLevel = pGame->GetLevel();
            for (int i = 0; i < 64 && pLevel && !pLevel->IsActive(); ++i)
                pGame->Tick();
            if (pLevel && pLevel->IsActive())
            {
                pLevel->Start();
                iResult = Samples::RunFrames(*pGame, options);
            }
            // The level goes while the farm's data lives.
            pGame->EndCurrentLevel();
            for (int i = 0; i < 64 && pGame->GetLevel(); ++i)
                pGame->Tick();
        }
    }
    Engine::CApplication::Quit(0);
    pGame->Shutdown();
    Engine::CApplication::DestroyInstance();
    return iResult;
}
