/*
 * Keeps the list of player profiles and the one in use, and loads, adds, saves and deletes them.
 * The manager owns the listed profiles; deleting the current one from the list moves it to a
 * detached slot, where it stays usable until another profile becomes current. LoadAll fills the
 * list without selecting a profile, whereas AddProfile makes its new profile current but does not
 * apply it to the game. SetAsCurrentSave does both.
 */
#include "game/ProfileManager.h"

#include "game/ImmediateLoads.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Conversions.h"
#include "foundation/Exception.h"
#include "foundation/FileSystem.h"
#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include <algorithm>

namespace Game
{
namespace
{
// Files are compared by resource key, so names that differ only in case count as the same file.
Base::CString KeyOf(const Base::CFileName& _FileName)
{
    return Engine::CResourceManager::MakeKey(_FileName.GetFullFileName());
}

void Log(const Base::CString& _strText, uint32_t _uLevel)
{
    Base::CLogger::GetInstance().Log(_strText, _uLevel);
}

} // namespace

CProfileManager::~CProfileManager()
{
    for (IProfile* pProfile : m_Profiles)
        delete pProfile;
    // The detached profile is no longer in the list, so the loop above has not freed it.
    delete m_pDetachedCurrent;
}

void CProfileManager::SaveCurrentSave() const
{
    if (!m_pCurrent)
    {
        Log("No current profile to save", Base::LogLevel::Warning);
        return;
    }
    // The game's state must be copied in first, or the file would get the profile's older
    // contents.
    m_pCurrent->StoreFromGame();
    m_pCurrent->Save();
}

void CProfileManager::SetCurrent(IProfile* _pProfile)
{
    // Passing the detached profile itself keeps it alive, since it is about to be current again.
    if (m_pDetachedCurrent && m_pDetachedCurrent != _pProfile)
    {
        delete m_pDetachedCurrent;
        m_pDetachedCurrent = nullptr;
    }
    m_pCurrent = _pProfile;
}

void CProfileManager::SetAsCurrentSave(IProfile* _pProfile)
{
    if (!_pProfile)
        return;
    SetCurrent(_pProfile);
    _pProfile->ApplyToGame();
}

void CProfileManager::SetAsCurrentSave(const Base::CString& _strName)
{
    // The first profile of that name wins; an unknown name leaves the current one unchanged.
    for (IProfile* pProfile : m_Profiles)
    {
        if (pProfile->GetName() == _strName)
        {
            SetAsCurrentSave(pProfile);
            return;
        }
    }
}

IProfile* CProfileManager::GetSave(uint32_t _uIndex) const
{
    if (_uIndex >= m_Profiles.size())
    {
        Log("No profile " + Base::ConvertToString(_uIndex) + " (" + Base::ConvertToString(GetProfileCount()) +
                " profiles)",
            Base::LogLevel::Warning);
        return nullptr;
    }
    return m_Profiles[_uIndex];
}

bool CProfileManager::DoesProfileExist(const Base::CString& _strName) const
{
    return std::any_of(m_Profiles.begin(), m_Profiles.end(),
                       [&_strName](const IProfile* _pProfile) { return _pProfile->GetName() == _strName; });
}

IProfile* CProfileManager::GetNewestSave() const
{
    if (m_Profiles.empty())
        return nullptr;
    if (m_Profiles.size() == 1)
        return m_Profiles.front();
    // Only a time above 0 can win, so the result is null when several profiles exist and none has
    // such a file time. On equal times the earlier one in the list stays.
    IProfile* pNewest = nullptr;
    int64_t iNewestTime = 0;
    for (IProfile* pProfile : m_Profiles)
    {
        const int64_t iTime = Base::GetFileSystem().GetFile(pProfile->GetFileName()).GetTime();
        if (iTime > iNewestTime)
        {
            iNewestTime = iTime;
            pNewest = pProfile;
        }
    }
    return pNewest;
}

void CProfileManager::DeleteSave(uint32_t _uIndex)
{
    if (_uIndex >= m_Profiles.size())
        return;
    IProfile* pProfile = m_Profiles[_uIndex];
    Base::GetFileSystem().DeleteFile(pProfile->GetFileName());
    m_Profiles.erase(m_Profiles.begin() + _uIndex);
    // m_pCurrent still points at this profile, so it is detached rather than freed; SetCurrent or
    // the destructor deletes it later.
    if (pProfile == m_pCurrent)
    {
        delete m_pDetachedCurrent;
        m_pDetachedCurrent = pProfile;
    }
    else
    {
        delete pProfile;
    }
}

IProfile* CProfileManager::AddProfile(const Base::CFileName& _FileName, const Base::CString& _strName,
                                      bool _bKeepUnwritten)
{
    IProfile* pProfile = CreateProfile(_FileName, _strName);
    if (!pProfile)
        return nullptr;
    // Written before it is listed: a profile whose first save failed would be
    // gone at the next start, so it is not kept unless asked.
    pProfile->SaveAs(_FileName);
    // A save counts as failed if the profile did not take the new file name or the file's time is
    // 0. The first test matters when an older file already lies there, whose time alone would look
    // like success.
    if (pProfile->GetFileName() != _FileName || Base::GetFileSystem().GetFile(_FileName).GetTime() == 0)
    {
        Log("The profile " + _strName + " could not be saved to " +
                Base::ToNativePath(_FileName.GetFullFileName()) +
                (_bKeepUnwritten ? ": it is kept until a save works" : ": it is not kept"),
            Base::LogLevel::Error);
        if (!_bKeepUnwritten)
        {
            delete pProfile;
            return nullptr;
        }
    }
    m_Profiles.push_back(pProfile);
    SetCurrent(pProfile);
    return pProfile;
}

bool CProfileManager::HoldsFile(const Base::CFileName& _FileName) const
{
    const Base::CString strKey = KeyOf(_FileName);
    return std::any_of(m_Profiles.begin(), m_Profiles.end(),
                       [&strKey](const IProfile* _pProfile) { return KeyOf(_pProfile->GetFileName()) == strKey; });
}

void CProfileManager::LoadAll(const Base::CDirName& _Folder, const Base::CString& _strExtension)
{
    Base::CFileSystem& fileSystem = Base::GetFileSystem();
    if (!fileSystem.DoesFolderExist(_Folder))
        return;
    std::vector<Base::CFileSystemFile> files;
    fileSystem.ListFiles(files, _Folder, "*." + _strExtension, "");
    // Newest first; equal times keep the listing order.
    std::stable_sort(files.begin(), files.end(),
                     [](const Base::CFileSystemFile& _A, const Base::CFileSystemFile& _B) {
                         return _A.GetTime() > _B.GetTime();
                     });

    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    for (const Base::CFileSystemFile& file : files)
    {
        const Base::CFileName& fileName = file.GetFileName();
        // Makes a repeated call add only the files not yet listed.
        if (HoldsFile(fileName))
            continue;
        IProfile* pProfile = nullptr;
        try
        {
            // The guard lives inside the try block, so the earlier setting is back before the
            // handler runs.
            CImmediateLoads immediate(pResources);
            pProfile = LoadProfile(fileName);
        }
        catch (const Base::CException& exception)
        {
            Log("Cannot load the profile " + Base::ToNativePath(fileName.GetFullFileName()) + ": " +
                    exception.GetMessage(),
                Base::LogLevel::Error);
        }
        if (pProfile)
        {
            m_Profiles.push_back(pProfile);
            continue;
        }
        // Reached after a null result as well as an exception. A skipped file is tried again on
        // the next call, so the search keeps it from being recorded twice.
        const Base::CString strKey = KeyOf(fileName);
        if (std::none_of(m_SkippedFiles.begin(), m_SkippedFiles.end(),
                         [&strKey](const Base::CFileName& _Skipped) { return KeyOf(_Skipped) == strKey; }))
            m_SkippedFiles.push_back(fileName);
    }
}
} // namespace Game
