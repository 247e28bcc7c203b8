/*
 * Builds game resources in memory for tests and swaps the parameter and path managers of a running
 * game. Most resource builders follow one path: get the handle by name through Fresh, hand it back
 * untouched if it is loaded, otherwise fill it and call SetLoaded last, once the content is
 * complete. Arguments passed with a name that is already loaded therefore have no effect. The two
 * Set functions instead drop the old manager, fill a list under a new name and give it to a new
 * manager. Count and InnerRoadTile only read what they are given.
 */
#include "tests/support/ActorBuilders.h"

#include "towerdefense/field/Map.h"
#include "towerdefense/field/Tile.h"
#include "towerdefense/field/TileFlag.h"

#include "game/Game.h"
#include "game/GameParamsData.h"
#include "game/GameParamsManager.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/render/Material.h"

namespace TestSupport
{
namespace
{
// Despite its name, this can hand back a resource that an earlier call has filled under the same
// name, which is why callers test IsLoaded before they add content.
template <class T> Engine::CTypedResourceHandle<T> Fresh(Engine::CResourceManager& _Manager, const std::string& _strName)
{
    return _Manager.GetResource<T>(Base::CString(_strName));
}
} // namespace

Engine::CTypedResourceHandle<Engine::CSkinData> MakeSkinData(Engine::CResourceManager& _Manager,
                                                             const std::string& _strName,
                                                             const Maths::CFloat2& _vPivot, const Maths::CFloat2& _vSize)
{
    auto data = Fresh<Engine::CSkinData>(_Manager, _strName);
    // Without this return, a second call with the same name would add another Pivot joint to the
    // same skeleton.
    if (data->IsLoaded())
        return data;
    Engine::CJoint* pPivot = data->GetSkeleton()->GetRoot()->AddNewChild();
    pPivot->SetName(Base::CHierarchicalName("ROOT/Pivot"));
    pPivot->SetPosition(Maths::CFloat3(_vPivot.x, _vPivot.y, 0.0f));
    // The corners run around the quad: a size of 40 x 40 gives (0,0), (40,0), (40,40), (0,40).
    std::vector<Engine::CSkinVertex> vertices(4);
    const float fX[4] = {0.0f, _vSize.x, _vSize.x, 0.0f};
    const float fY[4] = {0.0f, 0.0f, _vSize.y, _vSize.y};
    for (size_t i = 0; i < 4; ++i)
    {
        vertices[i].m_vPosition = Maths::CFloat3(fX[i], fY[i], 0.0f);
        // Dividing by the size maps each corner to 0 or 1, so both sides of the size must be
        // non-zero.
        vertices[i].m_vUV = Maths::CFloat2(fX[i] / _vSize.x, fY[i] / _vSize.y);
        vertices[i].m_pJoint = data->GetSkeleton()->GetRoot();
    }
    data->SetVertices(vertices, true, true, false);
    // Both triangles share the diagonal from corner 0 to corner 2.
    data->SetIndices({0, 1, 2, 0, 2, 3});
    // The suffix is appended to the whole name, extension included: "Grunt.tvkskin" gives
    // "Grunt.tvkskin.tvkmaterial".
    auto material = Fresh<Engine::CMaterial>(_Manager, _strName + ".tvkmaterial");
    _Manager.SetLoaded(material);
    data->SetMaterial(material);
    _Manager.SetLoaded(data);
    return data;
}

Engine::CAnimationMessage MakeMessage(float _fTime, int32_t _iType, const std::vector<std::string>& _Parameters,
                                      const Engine::CResourceHandle& _Resource)
{
    Engine::CAnimationMessage message;
    message.m_fTime = _fTime;
    message.m_iMessageTypeID = _iType;
    for (const std::string& strParameter : _Parameters)
        message.m_ParamArray.push_back(Base::CString(strParameter));
    message.m_ResourceUsed = _Resource;
    return message;
}

Engine::CTypedResourceHandle<Engine::CAnimation> MakeAnimation(Engine::CResourceManager& _Manager,
                                                               const std::string& _strName, float _fLength,
                                                               const std::vector<Engine::CAnimationMessage>& _Messages)
{
    auto animation = Fresh<Engine::CAnimation>(_Manager, _strName);
    if (animation->IsLoaded())
        return animation;
    animation->SetLength(_fLength);
    for (const Engine::CAnimationMessage& message : _Messages)
        animation->AddMessage(message);
    _Manager.SetLoaded(animation);
    return animation;
}

Engine::CTypedResourceHandle<Engine::C2DCollisionData>
MakeCollisionData(Engine::CResourceManager& _Manager, const std::string& _strName, const std::vector<Maths::CRect>& _Rects,
                  const std::vector<Engine::CCollisionDisk>& _Disks)
{
    auto data = Fresh<Engine::C2DCollisionData>(_Manager, _strName);
    if (data->IsLoaded())
        return data;
    for (const Maths::CRect& rect : _Rects)
        data->AddRect(Engine::CCollisionRect(rect));
    for (const Engine::CCollisionDisk& disk : _Disks)
        data->AddDisk(disk);
    _Manager.SetLoaded(data);
    return data;
}

Engine::CTypedResourceHandle<Engine::CSound> MakeSound(Engine::CResourceManager& _Manager, const std::string& _strName)
{
    // No early return is needed, as nothing is added to the sound that a repeated call could
    // double.
    auto sound = Fresh<Engine::CSound>(_Manager, _strName);
    _Manager.SetLoaded(sound);
    return sound;
}

Engine::CTypedResourceHandle<Engine::CVfxData>
MakeVfxData(Engine::CResourceManager& _Manager, const std::string& _strName,
            const Engine::CTypedResourceHandle<Engine::CCompositeControllerData>& _Figure,
            const Engine::CTypedResourceHandle<Engine::CAnimation>& _Animation, bool _bLoop)
{
    auto data = Fresh<Engine::CVfxData>(_Manager, _strName);
    if (data->IsLoaded())
        return data;
    data->SetCompositeController(_Figure);
    data->SetAnimation(_Animation);
    data->SetLoop(_bLoop);
    _Manager.SetLoaded(data);
    return data;
}

Engine::CTypedResourceHandle<Engine::CTrailData> MakeTrailData(Engine::CResourceManager& _Manager,
                                                               const std::string& _strName, float _fLifeTime,
                                                               uint32_t _uCount, const Maths::CFloat2& _vSize)
{
    auto data = Fresh<Engine::CTrailData>(_Manager, _strName);
    if (data->IsLoaded())
        return data;
    data->SetSampleLifeTime(_fLifeTime);
    data->SetMaxSampleCount(_uCount);
    data->SetSampleSize(_vSize);
    _Manager.SetLoaded(data);
    return data;
}

Engine::CTypedResourceHandle<TD::CMapData> MakeMapData(Engine::CResourceManager& _Manager, const std::string& _strName,
                                                       uint8_t _uColumns, uint8_t _uRows,
                                                       const Maths::CFloat2& _vTileSize, const Maths::CFloat2& _vPosition)
{
    auto data = Fresh<TD::CMapData>(_Manager, _strName);
    if (data->IsLoaded())
        return data;
    // Rows come first here and in CreateTile, while this function takes columns first.
    data->SetLogicSize(_uRows, _uColumns);
    data->SetPosition(_vPosition);
    // The total size in map units: 12 columns and 9 rows of 77 x 77 tiles give 924 x 693.
    data->SetSize(Maths::CFloat2(_vTileSize.x * float(_uColumns), _vTileSize.y * float(_uRows)));
    for (uint8_t uRow = 0; uRow < _uRows; ++uRow)
        for (uint8_t uColumn = 0; uColumn < _uColumns; ++uColumn)
            data->CreateTile(uRow, uColumn);
    _Manager.SetLoaded(data);
    return data;
}

void SetGameParams(Game::CGame& _Game, const std::vector<float>& _Values)
{
    Engine::CResourceManager* pManager = _Game.GetResourceManager();
    // A fresh list each time (under a name of its own): the old data goes with
    // its manager.
    delete _Game.GetGameParamsManager();
    // The game must not hold the deleted pointer while the new list is built.
    _Game.SetGameParamsManager(nullptr);
    // The counter outlives the call and any one game, so names run Params1, Params2 and so on
    // without repeating in a process; hence there is no IsLoaded check below.
    static int s_iGeneration = 0;
    auto data = Fresh<Game::CGameParamsData>(
        *pManager, "Memory\\Params" + std::to_string(++s_iGeneration) + ".tvkgameparams");
    // Values {2.0f, 0.5f} become Param0 = 2 and Param1 = 0.5; the order of the Add calls must stay
    // that of the list.
    for (size_t i = 0; i < _Values.size(); ++i)
        data->Add("Param" + std::to_string(i), _Values[i]);
    pManager->SetLoaded(data);
    // This manager lives until the next call deletes it through the getter.
    _Game.SetGameParamsManager(new Game::CGameParamsManager(data));
}

void SetGameResourcePaths(Game::CGame& _Game, const std::vector<std::string>& _Paths)
{
    Engine::CResourceManager* pManager = _Game.GetResourceManager();
    delete _Game.GetGameResourcePathManager();
    _Game.SetGameResourcePathManager(nullptr);
    // Counts separately from the counter in SetGameParams; the differing name prefixes keep the
    // two kinds apart.
    static int s_iGeneration = 0;
    auto data = Fresh<Game::CGameResourcePathsData>(
        *pManager, "Memory\\ResourcePaths" + std::to_string(++s_iGeneration) + ".tvkgameresourcepaths");
    for (size_t i = 0; i < _Paths.size(); ++i)
        data->Add("Path" + std::to_string(i), Base::CFileName(Base::CString(_Paths[i])));
    pManager->SetLoaded(data);
    _Game.SetGameResourcePathManager(new Game::CGameResourcePathManager(data));
}

// Counts lines, not occurrences: a line holding the text twice adds one. The search is
// case-sensitive, and an empty text matches every line.
int CLogLines::Count(const std::string& _strText, const std::string& _strLevel) const
{
    int iCount = 0;
    for (const std::string& strLine : m_Lines)
    {
        if (strLine.find(_strText) == std::string::npos)
            continue;
        // An empty level skips this test; "Error" demands "[Error]" anywhere in the line, not just
        // at its start.
        if (!_strLevel.empty() && strLine.find("[" + _strLevel + "]") == std::string::npos)
            continue;
        ++iCount;
    }
    return iCount;
}
std::optional<std::pair<uint8_t, uint8_t>> InnerRoadTile(const TD::CMap& _Map)
{
    // On a map 12 wide and 9 high this visits rows 2 to 6 and columns 2 to 9; with a side of 4 or
    // less nothing is visited and the result is nullopt. Every visited cell must hold a tile,
    // since GetTile's result is used directly.
    for (uint8_t uRow = 2; uRow + 2 < _Map.GetHeight(); ++uRow)
        for (uint8_t uColumn = 2; uColumn + 2 < _Map.GetWidth(); ++uColumn)
            if (_Map.GetTile(uRow, uColumn)->HasFlag(TD::GetTileFlagPath()) &&
                !_Map.GetTile(uRow, uColumn)->HasFlag(TD::GetTileFlagPasture()))
                return std::make_pair(uRow, uColumn);
    return std::nullopt;
}

} // namespace TestSupport
