#pragma once

// Game::CGameParamsData and Game::CGameResourcePathsData: the game's tuning
// numbers and resource file names, each a list of named entries in file order
// ("Data/Params.tvkgameparams", "Data/ResourcePaths.tvkgameresourcepaths").
// An entry's id is its position; names may repeat (each occurrence is an entry
// of its own) and serve only the people who edit the files.

#include "engine/resources/Resource.h"

#include "foundation/FileName.h"
#include "foundation/String.h"

#include <cstdint>
#include <vector>

namespace Game
{
class CGameParamsData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CGameParamsData, Engine::IResource)

    CGameParamsData() = default;
    ~CGameParamsData() override = default;
    static CGameParamsData* CreateResource() { return new CGameParamsData(); }

    uint32_t GetCount() const { return uint32_t(m_Values.size()); }
    // Index below the count (the caller checks).
    const Base::CString& GetName(uint32_t _uIndex) const { return m_Names[_uIndex]; }
    float GetValue(uint32_t _uIndex) const { return m_Values[_uIndex]; }
    void SetValue(uint32_t _uIndex, float _fValue) { m_Values[_uIndex] = _fValue; }
    void Add(const Base::CString& _strName, float _fValue)
    {
        m_Names.push_back(_strName);
        m_Values.push_back(_fValue);
    }

private:
    std::vector<Base::CString> m_Names;
    std::vector<float> m_Values;
};

class CGameResourcePathsData : public Engine::IResource
{
    ZK_DECLARE_TYPE(CGameResourcePathsData, Engine::IResource)

    CGameResourcePathsData() = default;
    ~CGameResourcePathsData() override = default;
    static CGameResourcePathsData* CreateResource() { return new CGameResourcePathsData(); }

    uint32_t GetCount() const { return uint32_t(m_Paths.size()); }
    const Base::CString& GetName(uint32_t _uIndex) const { return m_Names[_uIndex]; }
    const Base::CFileName& GetPath(uint32_t _uIndex) const { return m_Paths[_uIndex]; }
    void Add(const Base::CString& _strName, const Base::CFileName& _Path)
    {
        m_Names.push_back(_strName);
        m_Paths.push_back(_Path);
    }

private:
    std::vector<Base::CString> m_Names;
    std::vector<Base::CFileName> m_Paths;
};
} // namespace Game
