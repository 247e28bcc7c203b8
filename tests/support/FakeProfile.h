#pragma once

// A profile and a profile manager for tests of Game::CProfileManager. A fake
// profile's file holds its name; LoadProfile reads it back. A file holding
// "null" loads as no profile, one holding "throw" throws the engine's
// exception. Every call is recorded as "<name> <call>".

#include "game/Profile.h"
#include "game/ProfileManager.h"

#include "foundation/Exception.h"
#include "foundation/NativePath.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace TestSupport
{
inline std::vector<std::string>& ProfileCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

class CFakeProfile : public Game::IProfile
{
public:
    CFakeProfile(const Base::CFileName& _FileName, const Base::CString& _strName)
        : m_FileName(_FileName), m_strName(_strName)
    {
        ++LiveCount();
    }
    ~CFakeProfile() override { --LiveCount(); }

    const Base::CString& GetName() const override { return m_strName; }
    Base::CFileName GetFileName() const override { return m_FileName; }
    void Save() override
    {
        Record("Save");
        std::ofstream file(Base::ToNativePath(m_FileName.GetFullFileName()), std::ios::binary | std::ios::trunc);
        file << m_strName;
    }
    void SaveAs(const Base::CFileName& _FileName) override
    {
        m_FileName = _FileName;
        Save();
    }
    void StoreFromGame() override { Record("StoreFromGame"); }
    void ApplyToGame() override { Record("ApplyToGame"); }

    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }

private:
    void Record(const std::string& _strCall) { ProfileCalls().push_back(m_strName + " " + _strCall); }

    Base::CFileName m_FileName;
    Base::CString m_strName;
};

class CFakeProfileManager : public Game::CProfileManager
{
public:
    Game::IProfile* CreateProfile(const Base::CFileName& _FileName, const Base::CString& _strName) override
    {
        return new CFakeProfile(_FileName, _strName);
    }
    Game::IProfile* LoadProfile(const Base::CFileName& _FileName) override
    {
        std::ifstream file(Base::ToNativePath(_FileName.GetFullFileName()), std::ios::binary);
        const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (strText == "null")
            return nullptr;
        if (strText == "throw")
            throw Base::CException("false", "Broken profile");
        return new CFakeProfile(_FileName, strText);
    }
};
} // namespace TestSupport
