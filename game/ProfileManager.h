#pragma once

// Game::CProfileManager: the list of profiles (IProfile, owned) and the current
// one. The game derives it and makes its profiles (CreateProfile for a new
// file, LoadProfile over an existing one).
//
// No profile is current at first. Making a profile current applies it to the
// game; saving stores the game into the current profile and writes its file.
// Deleting the current profile's entry removes its file and its list entry but
// it stays current (saving it again writes the file again): the manager keeps
// it aside until another profile becomes current or the manager goes.

#include "game/Profile.h"

#include "foundation/DirName.h"
#include "foundation/FileName.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <vector>

namespace Game
{
class CProfileManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CProfileManager, Base::IUncopyable)

    CProfileManager() = default;
    // Deletes every profile.
    ~CProfileManager() override;

    // A new profile for a new file (not written yet).
    virtual IProfile* CreateProfile(const Base::CFileName& _FileName, const Base::CString& _strName) = 0;
    // A profile over an existing save file; null when the file is not a save.
    virtual IProfile* LoadProfile(const Base::CFileName& _FileName) = 0;

    IProfile* GetCurrentProfile() const { return m_pCurrent; }
    // The current profile's StoreFromGame, then Save; a warning and nothing
    // else without a current profile.
    void SaveCurrentSave() const;
    // Makes the profile current and applies it; null changes nothing.
    void SetAsCurrentSave(IProfile* _pProfile);
    // The same with the first profile of the name (exact); nothing when none has it.
    void SetAsCurrentSave(const Base::CString& _strName);
    uint32_t GetProfileCount() const { return uint32_t(m_Profiles.size()); }
    // Null (and a warning) past the last profile.
    IProfile* GetSave(uint32_t _uIndex) const;
    bool DoesProfileExist(const Base::CString& _strName) const;
    // The profile whose file was written last (the first one on equal times);
    // with one profile, that one; null without a profile or without any file.
    IProfile* GetNewestSave() const;
    // Deletes the profile's file and takes it off the list; nothing past the
    // last profile. The current profile stays current.
    void DeleteSave(uint32_t _uIndex);
    // Creates the profile (CreateProfile), writes it at once to the file, then
    // appends it and makes it current (without applying it). A profile that
    // could not be written is deleted: null, with an error in the log; with
    // _bKeepUnwritten it is kept all the same (an error says so), and the
    // next save that works writes its file.
    IProfile* AddProfile(const Base::CFileName& _FileName, const Base::CString& _strName,
                         bool _bKeepUnwritten = false);
    // Lists the folder's files "*.<extension>", newest first (equal times in
    // listing order), and appends the profile of each (LoadProfile, with
    // deferred loading off). A file already held by a profile (same upper-cased
    // path), a file whose LoadProfile gives null, and one whose load throws the
    // engine's exception (with an error naming it) are skipped. A folder that
    // cannot be entered lists nothing. The current profile does not change.
    // A skipped file is left as it is on disk.
    void LoadAll(const Base::CDirName& _Folder, const Base::CString& _strExtension);
    // The files LoadAll skipped because they could not be read (LoadProfile
    // gave null or threw), in the order met, each once however often listed.
    const std::vector<Base::CFileName>& GetSkippedFiles() const { return m_SkippedFiles; }

private:
    void SetCurrent(IProfile* _pProfile);
    bool HoldsFile(const Base::CFileName& _FileName) const;

    std::vector<IProfile*> m_Profiles;
    std::vector<Base::CFileName> m_SkippedFiles;
    IProfile* m_pCurrent = nullptr;
    // The current profile after its entry was deleted (owned here).
    IProfile* m_pDetachedCurrent = nullptr;
};
} // namespace Game
