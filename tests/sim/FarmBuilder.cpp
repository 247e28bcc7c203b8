/*
 * Builds a small playable level in memory and can write it out as files. The farm's constructor
 * works from the bottom up: a white material, a skin and a collision shape shared by the actors,
 * then the map, the templates, the level, and the level info that names the level's file. A
 * resource built here is fetched by name, filled in and only then entered as loaded, and later
 * steps hold handles to earlier ones. The constructor also lists resources with their names as it
 * goes, and WriteFiles walks that list. Two free functions read the start-up parameters and
 * resource paths from text sources.
 */
#include "tests/sim/FarmBuilder.h"

#include "tests/support/ActorBuilders.h"

#include "towerdefense/field/MapEntrance.h"
#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/CreepWaveInfo.h"
#include "towerdefense/formats/TemplateFormat.h"

#include "engine/render/Material.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"

#include "foundation/Buffer.h"
#include "foundation/Spline.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Sim
{
namespace
{
// The entries of a text tree "ROOT { entry ... }" of the content sources, one
// per line, split at blanks and tabs.
std::vector<std::vector<std::string>> ReadEntries(const std::string& _strFile)
{
    // A file that cannot be opened gives an empty list, not an error, because the first getline
    // already fails.
    std::vector<std::vector<std::string>> entries;
    std::ifstream file(_strFile, std::ios::binary);
    std::string strLine;
    while (std::getline(file, strLine))
    {
        // Splitting at whitespace also drops the carriage return that binary reading leaves at the
        // end of a line with Windows line ends.
        std::istringstream words(strLine);
        std::vector<std::string> entry;
        for (std::string strWord; words >> strWord;)
            entry.push_back(strWord);
        // Only the first word is tested, so "ROOT {" on one line is skipped as a whole, and so is
        // anything that follows a brace on its line.
        if (entry.empty() || entry[0] == "ROOT" || entry[0] == "{" || entry[0] == "}")
            continue;
        entries.push_back(entry);
    }
    return entries;
}

// The keys keep the order of the list, which gives the path its direction.
Maths::CLinearSpline Path(std::initializer_list<Maths::CFloat2> _Keys)
{
    Maths::CLinearSpline spline;
    for (const Maths::CFloat2& vKey : _Keys)
        spline.AddKey(vKey);
    return spline;
}
} // namespace

// The values are known by position alone: the first word of an entry is passed over and the second
// is read as the number.
std::vector<float> StartUpParams()
{
    std::vector<float> values;
    for (const std::vector<std::string>& entry : ReadEntries(QM_SIM_CONTENT_DIR "/Params.tvkgameparams"))
    {
        // An entry with no second word, or with one that is not a number, stays 0 and is still
        // added, so the entries after it keep their index. from_chars leaves the value untouched
        // when it fails, and does not depend on the locale.
        float fValue = 0.0f;
        if (entry.size() > 1)
            std::from_chars(entry[1].data(), entry[1].data() + entry[1].size(), fValue);
        values.push_back(fValue);
    }
    return values;
}

std::vector<std::string> StartUpResourcePaths()
{
    std::vector<std::string> paths;
    for (const std::vector<std::string>& entry : ReadEntries(QM_SIM_CONTENT_DIR "/ResourcePaths.tvkgameresourcepaths"))
        paths.push_back("Data\\Paths\\" + entry[0] + ".tvkres");
    // Index 7 must exist before it is written below. A short or missing source is filled up with
    // empty strings; a longer list keeps its length.
    if (paths.size() < 8)
        paths.resize(8);
    paths[7] = CFarm::GearTemplateName;
    return paths;
}

Engine::CTypedResourceHandle<Engine::CMaterial> MakeWhiteMaterial(Engine::CResourceManager& _Manager,
                                                                  const std::string& _strName)
{
    auto material = _Manager.GetResource<Engine::CMaterial>(Base::CString(_strName));
    // A material already loaded under this name is returned as it is, so repeated calls do not
    // build it again.
    if (material->IsLoaded())
        return material;
    // The texture is named after the material: "<folder>\\<name>.png".
    const std::string strBase = _strName.substr(0, _strName.rfind('.'));
    auto texture = _Manager.GetResource<Engine::CTexture>(Base::CString(strBase + ".png"));
    // Tested apart from the material, as the texture may be loaded already when the material is
    // not.
    if (!texture->IsLoaded())
    {
        texture->SetWidth(4);
        texture->SetHeight(4);
        texture->SetFormat(Engine::PixelFormat::ARGB32);
        // 4 x 4 pixels of 4 bytes make 64 bytes. With all of them 0xFF, the order of the channels
        // makes no difference.
        const std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
        Base::CBuffer buffer;
        buffer.Append(pixels.data(), uint32_t(pixels.size()));
        texture->Create(buffer);
        _Manager.SetLoaded(texture);
    }
    material->SetTexture(texture);
    _Manager.SetLoaded(material);
    return material;
}

Engine::CTypedResourceHandle<Engine::CSkinData>
MakeBodySkin(Engine::CResourceManager& _Manager, const std::string& _strName,
             const Engine::CTypedResourceHandle<Engine::CMaterial>& _Material)
{
    auto data = _Manager.GetResource<Engine::CSkinData>(Base::CString(_strName));
    if (data->IsLoaded())
        return data;
    // Body and Pivot are siblings below the root. The vertices hang on Body alone, so Pivot only
    // marks a point and moves no part of the quad.
    Engine::CJoint* pRoot = data->GetSkeleton()->GetRoot();
    Engine::CJoint* pBody = pRoot->AddNewChild();
    pBody->SetName(Base::CHierarchicalName("ROOT/Body"));
    Engine::CJoint* pPivot = pRoot->AddNewChild();
    pPivot->SetName(Base::CHierarchicalName("ROOT/Pivot"));
    pPivot->SetPosition(Maths::CFloat3(20.0f, 36.0f, 0.0f));
    std::vector<Engine::CSkinVertex> vertices(4);
    // The corners run round the square: (0, 0), (40, 0), (40, 40), (0, 40). The index list relies
    // on this order.
    const float fX[4] = {0.0f, 40.0f, 40.0f, 0.0f};
    const float fY[4] = {0.0f, 0.0f, 40.0f, 40.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        vertices[i].m_vPosition = Maths::CFloat3(fX[i], fY[i], 0.0f);
        // Dividing by the side length gives texture coordinates from 0 to 1; corner 2 at (40, 40)
        // gets (1, 1).
        vertices[i].m_vUV = Maths::CFloat2(fX[i] / 40.0f, fY[i] / 40.0f);
        vertices[i].m_pJoint = pBody;
    }
    data->SetVertices(vertices, true, true, false);
    // Two triangles that share the diagonal from corner 0 to corner 2.
    data->SetIndices({0, 1, 2, 0, 2, 3});
    data->SetMaterial(_Material);
    _Manager.SetLoaded(data);
    return data;
}

// Fetches a resource and lists it for WriteFiles in one step. The resource is not yet entered as
// loaded: the caller fills it and then calls SetLoaded, directly or through dress.
template <class T> CFarm::Handle<T> CFarm::Make(const std::string& _strName)
{
    Handle<T> handle = m_Manager.GetResource<T>(Base::CString(_strName));
    m_Saved.emplace_back(handle, _strName);
    return handle;
}

// The farm keeps a reference to the manager and uses it again in WriteFiles, so the manager must
// outlive the farm.
CFarm::CFarm(Engine::CResourceManager& _Manager, const SFarmOptions& _Options) : m_Manager(_Manager)
{
    // One material, skin and collision shape for all.
    m_White = MakeWhiteMaterial(_Manager, "Data\\Sim\\White.tvkmaterial");
    // The material, skin and collision shape come from helpers that do not go through Make, so
    // they are listed by hand, under the same names they were made with.
    m_Saved.emplace_back(m_White, "Data\\Sim\\White.tvkmaterial");
    auto skin = MakeBodySkin(_Manager, "Data\\Sim\\Body.tvkskin", m_White);
    auto collision = TestSupport::MakeCollisionData(_Manager, "Data\\Sim\\Body.tvk2dcollision",
                                                    {Maths::CRect(4.0f, 4.0f, 36.0f, 36.0f)});
    m_Saved.emplace_back(skin, "Data\\Sim\\Body.tvkskin");
    m_Saved.emplace_back(collision, "Data\\Sim\\Body.tvk2dcollision");
    // Sets what the farm's own templates have in common. It ends by entering the template as
    // loaded, so the parameters are set before it is called.
    const auto dress = [&](const auto& _Template, const std::string& _strClass)
    {
        _Template->SetClassName(Base::CString(_strClass));
        _Template->SetSkin(skin);
        _Template->SetCollisionData(collision);
        m_Manager.SetLoaded(_Template);
    };

    // The map.
    m_Map = Make<TD::CMapData>("Data\\Sim\\Farm.tvkmap");
    TD::CMapData& map = *m_Map;
    // Rows come first, then columns, here and in the tile calls below. The size in units follows
    // from it: 6 x 77 = 462 wide and 4 x 77 = 308 high.
    map.SetLogicSize(4, 6);
    const Maths::CFloat2 vOrigin = _Options.m_Origin;
    map.SetPosition(vOrigin);
    map.SetSize(Maths::CFloat2(462.0f, 308.0f));
    map.SetBackground(m_White);
    // All tiles are created before the flags are set, since flag looks each one up by row and
    // column.
    for (uint8_t uRow = 0; uRow < 4; ++uRow)
        for (uint8_t uColumn = 0; uColumn < 6; ++uColumn)
            map.CreateTile(uRow, uColumn);
    const auto flag = [&map](int _iRow, int _iColumn, std::initializer_list<const TD::CTileFlag*> _Flags)
    {
        for (const TD::CTileFlag* pFlag : _Flags)
            map.GetTile(uint8_t(_iRow), uint8_t(_iColumn))->AddFlag(*pFlag);
    };
    flag(1, 0, {&TD::GetTileFlagMainEntrance(), &TD::GetTileFlagPath()});
    for (int iColumn = 1; iColumn <= 3; ++iColumn)
        flag(1, iColumn, {&TD::GetTileFlagPath()});
    flag(1, 4, {&TD::GetTileFlagPath(), &TD::GetTileFlagPasture(), &TD::GetTileFlagGrabPoint()});
    flag(1, 5, {&TD::GetTileFlagPasture(), &TD::GetTileFlagCowSpawn()});
    flag(0, 5, {&TD::GetTileFlagPasture()});
    flag(2, 5, {&TD::GetTileFlagPasture()});
    if (_Options.m_bTowers)
    {
        flag(0, 1, {&TD::GetTileFlagBuildable(), &TD::GetTileFlagTower()});
        flag(2, 1, {&TD::GetTileFlagBuildable(), &TD::GetTileFlagTower()});
    }
    TD::CMapEntrance entrance;
    entrance.SetTile(map.GetTile(1, 0));
    entrance.SetCoordinates(1, 0, 6);
    // Both points are tile centres. Column 0 of row 1 gives (0.5 x 77, 1.5 x 77) = (38.5, 115.5),
    // and the grab point in column 4 gives 4.5 x 77 = 346.5. The origin is added here because the
    // splines are in world units.
    const Maths::CFloat2 vEntrance = vOrigin + Maths::CFloat2(38.5f, 115.5f);
    const Maths::CFloat2 vGrabPoint = vOrigin + Maths::CFloat2(346.5f, 115.5f);
    entrance.SetPosition(vEntrance);
    map.SetMainEntrance(entrance, Path({vEntrance, vGrabPoint}));
    map.SetToMainEntranceSpline(Path({vGrabPoint, vEntrance}));
    _Manager.SetLoaded(m_Map);

    // The templates.
    Handle<TD::CCowTemplate> cow;
    Handle<TD::CBarneyTemplate> barney;
    // Templates loaded from built content are not listed in m_Saved, so WriteFiles then writes
    // only the shared resources, the map and the level.
    if (!_Options.m_strKindsRoot.empty())
    {
        // The game's own kinds, loaded from the built content (the working
        // folder is the kinds root: CLevelSim::BuildFarm).
        const auto load = [&_Manager](const char* _pFile)
        { return _Manager.LoadResource(Base::CFileName(Base::CString(_pFile))); };
        cow = Handle<TD::CCowTemplate>(load(BuiltCowFile));
        barney = Handle<TD::CBarneyTemplate>(load(BuiltBarneyFile));
        m_Creep = Handle<TD::CCreepTemplate>(load(BuiltCreepFile));
        m_Tower = Handle<TD::CTowerTemplate>(load(BuiltTowerFile));
    }
    else
    {
        cow = Make<TD::CCowTemplate>("Data\\Sim\\Cow.tvkcowtemplate");
        // Speeds and ranges are world units in memory: the values in tiles times 77.
        cow->SetParams(TD::CCowTemplate::SParams{TD::TemplateFormat::TilesToWorld(1.0f)});
        dress(cow, _Options.m_strCowClass);

        // The level gets no handle to the gear. It is reached by its name, which
        // StartUpResourcePaths puts at path 7, and m_Saved keeps a handle to it after this block
        // ends.
        auto gear = Make<TD::CGearTemplate>(GearTemplateName);
        TD::CGearParams gearParams;
        gearParams.SetGearValue(1);
        gearParams.SetLifeTime(5.0f);
        gearParams.SetGrabRange(TD::TemplateFormat::TilesToWorld(1.0f));
        gear->SetParams(gearParams);
        dress(gear, _Options.m_strGearClass);

        barney = Make<TD::CBarneyTemplate>("Data\\Sim\\Barney.tvkbarneytemplate");
        dress(barney, _Options.m_strBarneyClass);

        m_Creep = Make<TD::CCreepTemplate>("Data\\Sim\\Grunt.tvkalientemplate");
        TD::CCreepTemplate::SParams creepParams;
        // The default of 1.5 tiles a second becomes 115.5 units a second; at that pace the 308
        // units from the entrance to the grab point take about 2.7 seconds.
        creepParams.m_fSpeed = TD::TemplateFormat::TilesToWorld(_Options.m_fCreepSpeed);
        creepParams.m_fHitPoints = _Options.m_fCreepHitPoints;
        creepParams.m_fThreat = 1.0f;
        m_Creep->SetParams(creepParams);
        dress(m_Creep, _Options.m_strCreepClass);

        // Made even when the options ask for no towers, so GetTowerTemplate has a template either
        // way; only the level's own reference depends on the option.
        m_Tower = Make<TD::CTowerTemplate>("Data\\Sim\\Cannon.tvktowertemplate");
        TD::CTowerParams towerParams;
        towerParams.SetImpactPower(5);
        towerParams.SetRange(2);
        towerParams.SetDamageRange(0.0f);
        towerParams.SetOverclockDuration(1.0f);
        towerParams.SetShootingDelay(0.5f);
        m_Tower->SetParams(towerParams);
        dress(m_Tower, _Options.m_strTowerClass);
    }

    // The level.
    m_Level = Make<TD::CLevelData>("Data\\Sim\\Farm.tvklevel");
    TD::CLevelData& level = *m_Level;
    level.SetMapData(m_Map);
    level.SetCowTemplate(cow);
    level.SetBarneyTemplate(barney);
    level.SetScriptProjectFileName(Base::CFileName());
    if (_Options.m_bTowers)
        level.SetTowerTemplate(m_Tower);
    level.SetZapperAvailability(false);
    level.SetCowBellAvailability(false);
    level.SetBuildTowerAvailability(false);
    level.SetScrapperAvailability(false);
    level.SetStartingCogsCount(_Options.m_iStartingCogs);
    TD::CCreepWaveInfo wave;
    // Every entry spawns the same creep template and differs only in time and entrance. The
    // entries are added in the order of the options, without sorting.
    for (const SWaveEntry& entry : _Options.m_Wave)
    {
        TD::CCreepWaveKey key;
        key.m_fTime = entry.m_fTime;
        key.m_iEntrance = entry.m_iEntrance;
        key.m_CreepTemplate = m_Creep;
        wave.AddEntry(key);
    }
    level.AddWave(wave);
    _Manager.SetLoaded(m_Level);

    m_pLevelInfo = MakeLevelInfo(_Manager, LevelFileName);
}

CFarm::~CFarm() = default;

// Stops at the first failure and gives its reason; files written before that stay on disk.
bool CFarm::WriteFiles(std::string& _strError) const
{
    std::error_code error;
    // With the error code passed in, a file system error does not throw, and a folder that already
    // exists is no error.
    std::filesystem::create_directories("Data/Sim", error);
    const std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
    // The texture is not in m_Saved, so it is written here, with the same white pixels
    // MakeWhiteMaterial uses.
    if (!Engine::CPngWriter::Save("Data/Sim/White.png", pixels.data(), 4, 4, 4))
    {
        _strError = "the texture was not written";
        return false;
    }
    for (const auto& [handle, strName] : m_Saved)
    {
        try
        {
            // A null checksum is taken to mean that nothing was written. That case and a caught
            // exception both fall through to the return below; only a success goes on to the next
            // resource.
            if (m_Manager.SaveResource(handle, Base::CFileName(Base::CString(strName))) != Base::CCRC32::Null())
                continue;
            _strError = "no saver wrote " + strName;
        }
        catch (const std::exception& _Error)
        {
            _strError = strName + ": " + _Error.what();
        }
        return false;
    }
    return true;
}

std::unique_ptr<TD::CTDLevelInfo> MakeLevelInfo(Engine::CResourceManager& _Manager, const std::string& _strLevelFile)
{
    // "Data\Sim\Farm.tvklevel" is cut at its last dot, so the info is named
    // "Data\Sim\Farm.tvklevelinfo".
    const std::string strBase = _strLevelFile.substr(0, _strLevelFile.rfind('.'));
    auto info = _Manager.GetResource<TD::CTDLevelInfoData>(Base::CString(strBase + ".tvklevelinfo"));
    // The info refers to the level by file name only and holds no handle to it.
    info->SetStepFileName(Base::CFileName(Base::CString(_strLevelFile)));
    _Manager.SetLoaded(info);
    return std::make_unique<TD::CTDLevelInfo>(info);
}
} // namespace Sim
