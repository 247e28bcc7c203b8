#pragma once

// Game::CGameParamsManager and Game::CGameResourcePathManager: the game's
// tuning numbers and resource file names by id, over their data resources
// (GameParamsData.h), which they keep loaded while they live. Actor code reads
// them through the global GetGameParam and GetGameResourcePath (Game.h).
//
// An id must name an entry: reading an id at or past the count, or before the
// data has loaded, fails a check that names the id. GetCount lets a caller
// test an id first. Lookups by name are linear and case-sensitive; the first
// entry of the name wins.

#include "game/GameParamsData.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/Uncopyable.h"

namespace Game
{
class CGameParamsManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CGameParamsManager, Base::IUncopyable)

    explicit CGameParamsManager(const Engine::CTypedResourceHandle<CGameParamsData>& _Data) : m_Data(_Data) {}
    ~CGameParamsManager() override = default;

    // The number of entries; 0 while the data is not loaded.
    uint32_t GetCount() const;
    float GetParam(uint32_t _uId) const;
    // 1.0 when no entry has the name (a factor the file does not name changes nothing).
    float GetParamByName(const Base::CString& _strName) const;
    void SetParam(uint32_t _uId, float _fValue);
    void AddParam(const Base::CString& _strName, float _fValue);

    const Engine::CTypedResourceHandle<CGameParamsData>& GetData() const { return m_Data; }

private:
    // The data, once loaded; otherwise the check names the id.
    CGameParamsData& Entry(uint32_t _uId) const;

    Engine::CTypedResourceHandle<CGameParamsData> m_Data;
};

class CGameResourcePathManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CGameResourcePathManager, Base::IUncopyable)

    explicit CGameResourcePathManager(const Engine::CTypedResourceHandle<CGameResourcePathsData>& _Data)
        : m_Data(_Data)
    {
    }
    ~CGameResourcePathManager() override = default;

    uint32_t GetCount() const;
    const Base::CFileName& GetPath(uint32_t _uId) const;
    // The empty file name, with a warning, when no entry has the name.
    const Base::CFileName& GetPathByName(const Base::CString& _strName) const;
    void AddPath(const Base::CString& _strName, const Base::CFileName& _Path);

    const Engine::CTypedResourceHandle<CGameResourcePathsData>& GetData() const { return m_Data; }

private:
    Engine::CTypedResourceHandle<CGameResourcePathsData> m_Data;
};
} // namespace Game
