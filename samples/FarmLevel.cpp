// Sample: a small level drawn in the window, with creeps walking.
//
// The game (TD::CTD) starts with the partial start-up of the headless level
// harness (its loaders and commands; no GUI, scripts or content files), the
// harness's farm (tests/sim/FarmBuilder.h) is built in memory with two
// cannon towers and a wave of twelve sturdy grunts, dressed in red on a green
// field, and the level plays in real time. The map lies at the top left of
// the 1024 x 768 reference, in its own 462 x 308 units.
//
//     sample_farm_level [--frames N]

#include "samples/SampleSupport.h"

#include "tests/sim/FarmBuilder.h"
#include "tests/support/ActorBuilders.h"

#include "towerdefense/actors/CreepTemplate.h"
#include "towerdefense/formats/AddResourceLoaderFactories.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/MapData.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDInitActions.h"

#include "engine/app/InitAction.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include "foundation/Buffer.h"

#include <vector>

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

// A material over a 4 x 4 texture of one colour.
Engine::CTypedResourceHandle<Engine::CMaterial> MakeSolid(Engine::CResourceManager& _Manager, const char* _pName,
                                                          uint8_t _r, uint8_t _g, uint8_t _b)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {_b, _g, _r, 255});
    Base::CBuffer buffer;
    buffer.Append(pixels.data(), uint32_t(pixels.size()));
    auto texture = _Manager.GetResource<Engine::CTexture>(Base::CString(std::string(_pName) + ".png"));
    texture->SetWidth(4);
    texture->SetHeight(4);
    texture->SetFormat(Engine::PixelFormat::ARGB32);
    texture->Create(buffer);
    _Manager.SetLoaded(texture);
    auto material = _Manager.GetResource<Engine::CMaterial>(Base::CString(std::string(_pName) + ".tvkmaterial"));
    material->SetTexture(texture);
    _Manager.SetLoaded(material);
    return material;
}
} // namespace

int main(int _iArgc, char** _ppArgv)
{
    const Samples::SOptions options = Samples::ParseOptions(_iArgc, _ppArgv);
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
    if (!Samples::RunStartUp(*pGame))
        return 2;
    pGame->GetRenderer()->SetClearColor(Maths::CColor(0.15f, 0.1f, 0.05f, 1.0f));
    TestSupport::SetGameParams(*pGame, Sim::StartUpParams());
    TestSupport::SetGameResourcePaths(*pGame, Sim::StartUpResourcePaths());
    Engine::CResourceManager& manager = *pGame->GetResourceManager();
    manager.SetDeferredLoading(false);

    int iResult = 2;
    {
        Sim::SFarmOptions farmOptions;
        farmOptions.m_bTowers = true;
        farmOptions.m_iStartingCogs = 0;
        farmOptions.m_fCreepHitPoints = 60.0f;
        farmOptions.m_Wave.clear();
        for (int i = 0; i < 12; ++i)
            farmOptions.m_Wave.push_back({float(i) * 0.8f, -1});
        Sim::CFarm farm(manager, farmOptions);
        farm.GetMapData()->SetBackground(MakeSolid(manager, "Data\\Sample\\Field", 60, 150, 60));
        farm.GetMapData()->SetBackgroundSize(Maths::CFloat2(462.0f, 308.0f));
        farm.GetCreepTemplate()->SetSkin(
            Sim::MakeBodySkin(manager, "Data\\Sample\\Creep.tvkskin", MakeSolid(manager, "Data\\Sample\\Red", 220, 40, 40)));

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
    Engine::CApplication::Quit(0);
    pGame->Shutdown();
    Engine::CApplication::DestroyInstance();
    return iResult;
}
