/*
 * Feeds raw bytes to the map and level loaders and tells whether they were accepted, and makes
 * valid texts to start such runs from. A read goes through Run, which swaps in a throwing check
 * handler, builds a manager for that input alone, parses the bytes into a document and hands its
 * root to the loader. The seeds go the other way: data objects are filled in memory and written
 * out by the savers, so their texts have the form the savers produce.
 */
#include "tests/support/FormatFuzzing.h"

#include "tests/support/FakeLoaders.h"

#include "towerdefense/field/MapData.h"
#include "towerdefense/formats/BarnData.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/formats/ResourceRows.h"
#include "towerdefense/formats/ShipData.h"
#include "towerdefense/formats/TDActorFromDeckTemplate.h"
#include "towerdefense/formats/TvkLevelLoader.h"
#include "towerdefense/formats/TvkMapLoader.h"

#include "game/ResourceRows.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <functional>
#include <memory>

namespace TestSupport
{
namespace
{
// A type of its own, so that the catch in Run takes only failed checks for refusals and no other
// exception.
struct SRefused
{
};

// Throwing leaves the loader at the failed check, so none of the code that relies on the checked
// condition runs.
[[noreturn]] void ThrowRefused(const char* /*_pReport*/)
{
    throw SRefused();
}

// A started manager with the game's rows and the fake loaders, for one run.
class CRunManager
{
public:
    CRunManager()
    {
        // The fakes come last because they replace template rows that the game has just
        // registered; in the other order the real loaders would take their place.
        m_pManager->Start();
        Game::RegisterLoaderRows(*m_pManager, TD::GetLoaderRows());
        Game::RegisterSaverRows(*m_pManager, TD::GetSaverRows());
        RegisterFakeLoaders(*m_pManager);
    }
    ~CRunManager()
    {
        // The rows are taken out while the manager is still started; the manager itself is deleted
        // after this body, with the member that owns it.
        Game::UnregisterLoaderRows(*m_pManager, TD::GetLoaderRows());
        Game::UnregisterSaverRows(*m_pManager, TD::GetSaverRows());
        m_pManager->Stop();
    }
    Engine::CResourceManager& Get() { return *m_pManager; }

private:
    std::unique_ptr<Engine::CResourceManager> m_pManager =
        std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
};

// Runs the reader with the throwing handler; false on a refusal.
bool Run(const uint8_t* _pData, size_t _uSize,
         const std::function<void(Engine::CResourceManager&, const Engine::CTvkNode&)>& _Read)
{
    // The buffer takes a 32-bit size, so a longer input would be cut by the cast below:
    // 0x100000005 bytes would be read as 5.
    if (_uSize > 0xFFFFFFFFu)
        return false;
    const Base::FailedCheckHandler previous = Base::SetFailedCheckHandler(&ThrowRefused);
    bool bRead = true;
    {
        // Declared first so that it is destroyed last, after the document, the reader and the
        // buffer.
        CRunManager manager;
        Base::CBuffer text;
        text.Append(_pData, uint32_t(_uSize));
        Base::CStreamReader reader(text);
        Engine::CTvkDocument document;
        document.Read(reader);
        try
        {
            _Read(manager.Get(), *document.GetRoot());
        }
        catch (const SRefused&)
        {
            // A refusal is an expected result for malformed input, not an error of the run.
            bRead = false;
        }
    }
    Base::SetFailedCheckHandler(previous);
    return bRead;
}

std::string Text(const Engine::CTvkDocument& _Document)
{
    Base::CBuffer text;
    {
        // The block ends the writer before the buffer is read, so nothing it might still hold is
        // missed.
        Base::CStreamWriter writer(text);
        _Document.Write(writer);
    }
    // The size is passed along, so the text needs no terminator and may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(text.GetData()), text.GetSize());
}

Maths::CLinearSpline Path(std::initializer_list<Maths::CFloat2> _Keys)
{
    Maths::CLinearSpline spline;
    for (const Maths::CFloat2& vKey : _Keys)
        spline.AddKey(vKey);
    return spline;
}

// A map of the size with a few flags, entrances and paths, with or without fence.
std::string MapSeed(Engine::CResourceManager& _Manager, uint8_t _uRows, uint8_t _uColumns, bool _bFence)
{
    Engine::CTypedResourceHandle<TD::CMapData> data = _Manager.GetResource<TD::CMapData>("Seed.tvkmap");
    data->SetPosition(Maths::CFloat2(12.0f, 34.0f));
    // Width comes from the columns and height from the rows, at 77 units a tile, while
    // SetLogicSize takes rows first. A map of 3 rows and 4 columns measures 308 by 231.
    data->SetSize(Maths::CFloat2(77.0f * _uColumns, 77.0f * _uRows));
    data->SetBackgroundSize(Maths::CFloat2(1024.0f, 768.0f));
    data->SetLogicSize(_uRows, _uColumns);
    data->SetBackground(_Manager.GetResource<Engine::CMaterial>("Data\\Field.tvkmaterial"));
    if (_bFence)
    {
        data->SetFence(_Manager.GetResource<Engine::CMaterial>("Data\\Fence.tvkmaterial"));
        data->SetFenceRect(Maths::CRect(0.0f, 700.0f, 1024.0f, 768.0f));
    }
    // Every tile must be created before the entrances below look theirs up. The formula varies the
    // flags by position: row 2, column 3 gives 14 + 9 = 23, and the mask leaves 19.
    for (uint8_t uRow = 0; uRow < _uRows; ++uRow)
        for (uint8_t uColumn = 0; uColumn < _uColumns; ++uColumn)
            data->CreateTile(uRow, uColumn)
                ->AddFlag(TD::CTileFlag((uRow * 7u + uColumn * 3u) % 0x7FFFu & 0x3F9Bu));
    TD::CMapEntrance entrance;
    entrance.SetTile(data->GetTile(0, 0));
    entrance.SetCoordinates(0, 0, _uColumns);
    data->GetTile(0, 0)->AddFlag(TD::GetTileFlagMainEntrance());
    data->SetMainEntrance(entrance, Path({{0.0f, 0.0f}, {77.0f, 0.0f}, {77.0f, 154.0f}}));
    data->SetToMainEntranceSpline(Path({{77.0f, 154.0f}, {0.0f, 0.0f}}));
    // Both counts must be at least 1, since 0 would wrap to 255 here. On a map of 1 by 1 both
    // results are 0, so the single tile carries both entrance flags.
    const uint8_t uLastRow = uint8_t(_uRows - 1);
    const uint8_t uLastColumn = uint8_t(_uColumns - 1);
    data->GetTile(uLastRow, uLastColumn)->AddFlag(TD::GetTileFlagSecondaryEntrance());
    entrance.SetTile(data->GetTile(uLastRow, uLastColumn));
    entrance.SetCoordinates(uLastRow, uLastColumn, _uColumns);
    data->AddSecondaryEntrance(entrance, Path({{500.0f, 500.0f}, {0.5f, 0.25f}}));
    Engine::CTvkDocument document;
    TD::CTvkMapSaver::WriteMap(*data, *document.GetRoot());
    return Text(document);
}

std::string LevelSeed(Engine::CResourceManager& _Manager, bool _bFull)
{
    // The extension picks the loader, so each path must end in the one whose class the setter
    // expects.
    auto Ref = [&_Manager](const char* _pPath) { return _Manager.LoadResource(Base::CFileName(_pPath)); };
    Engine::CTypedResourceHandle<TD::CLevelData> data = _Manager.GetResource<TD::CLevelData>("Seed.tvklevel");
    data->SetMapData(Ref("Data\\Field.tvkmap"));
    data->SetCowTemplate(Ref("Data\\Cow.tvkcowtemplate"));
    // Without this part only the map and the cow template are set, so the two seeds show the
    // loader a sparse level and a well-filled one.
    if (_bFull)
    {
        data->SetBarnData(Ref("Data\\Barn.tvkbarn"));
        data->SetBarnIdentifier("BARN");
        data->SetShipData(Ref("Data\\Ship.tvkship"));
        data->SetRockTemplate(Ref("Data\\Rock.tvkobstacletemplate"));
        data->SetPortalTemplate(Ref("Data\\Portal.tvkobstacletemplate"));
        data->SetFrostEnabled(true);
        data->SetDeckSize(5);
        data->SetStartingCogsCount(300);
        data->SetBuildTowerAvailability(true);
        data->SetMusic(Base::CFileName("Data\\Farm.ogg"));
        data->SetScriptProjectFileName(Base::CFileName("Data\\Level.pvkproj"));
        data->AddAvailableElement(Ref("Data\\Cannon.tvktowertemplate"));
        data->AddAvailableElement(Ref("Data\\Bomb.tvkobjecttemplate"));
        // Both handles are made once and shared by all twelve wave entries.
        const Engine::CTypedResourceHandle<TD::CCreepTemplate> a = Ref("Data\\A.tvkalientemplate");
        const Engine::CTypedResourceHandle<TD::CCreepTemplate> b = Ref("Data\\B.tvkalientemplate");
        for (int iWave = 0; iWave < 3; ++iWave)
        {
            TD::CCreepWaveInfo wave;
            // The entries get times 0, 1.5, 3 and 4.5 and second values -1, 0, 1 and 2, so
            // negative, zero and positive numbers all appear. Odd entries use a and even ones b.
            for (int iEntry = 0; iEntry < 4; ++iEntry)
                wave.AddEntry(TD::CCreepWaveKey{float(iEntry) * 1.5f, iEntry - 1, iEntry % 2 ? a : b});
            data->AddWave(wave);
        }
    }
    Engine::CTvkDocument document;
    TD::CTvkLevelSaver::WriteLevel(*data, *document.GetRoot());
    return Text(document);
}
} // namespace

// True means that the loader reached its end without a failed check; false means that it refused
// the input.
bool ReadMapText(const uint8_t* _pData, size_t _uSize)
{
    return Run(_pData, _uSize,
               [](Engine::CResourceManager& _Manager, const Engine::CTvkNode& _Root)
               {
                   // The data comes from this run's own manager, so it does not start with what an
                   // earlier input left behind.
                   Engine::CTypedResourceHandle<TD::CMapData> data =
                       _Manager.GetResource<TD::CMapData>("Fuzz.tvkmap");
                   TD::CTvkMapLoader::ReadMap(_Root, *data, "Fuzz.tvkmap");
               });
}

bool ReadLevelText(const uint8_t* _pData, size_t _uSize)
{
    return Run(_pData, _uSize,
               [](Engine::CResourceManager& _Manager, const Engine::CTvkNode& _Root)
               {
                   Engine::CTypedResourceHandle<TD::CLevelData> data =
                       _Manager.GetResource<TD::CLevelData>("Fuzz.tvklevel");
                   TD::CTvkLevelLoader::ReadLevel(_Root, *data, "Fuzz.tvklevel");
               });
}

std::vector<std::string> MakeMapSeeds()
{
    // Seeds are made outside Run, so a check that fails here goes to the handler already in force
    // and is not taken for a refusal.
    CRunManager manager;
    // The sizes run from the smallest map to one of 300 tiles, and only the middle one has a
    // fence. The strings own their bytes and so outlive the manager.
    return {MapSeed(manager.Get(), 1, 1, false), MapSeed(manager.Get(), 3, 4, true),
            MapSeed(manager.Get(), 15, 20, false)};
}

std::vector<std::string> MakeLevelSeeds()
{
    CRunManager manager;
    return {LevelSeed(manager.Get(), false), LevelSeed(manager.Get(), true)};
}
} // namespace TestSupport
