#pragma once

// TD::CSaveManager: the game's profile manager. Profiles are save files in
// the folder "Saves" of the user folder, extension "pvkvunsave"; a new
// profile's file is named from the typed name with the file-name alphabet
// (7 bits a character), so no typed text ever enters a path: no name leaves
// the folder, changes the extension or forms "..".
//
// TD::CTDSave: one profile over its save data (TDSaveData.h); it stores the
// game into the data (options, unlocked levels and their counters, unlocked
// achievements, running time, statistics) and applies the data to the game.
// While a window is asked for the run (CApplication::IsWindowedForRun), the
// profile's full-screen choice is neither applied nor stored over.

#include "towerdefense/formats/TDSaveData.h"

#include "game/Profile.h"
#include "game/ProfileManager.h"

#include "engine/resources/ResourceHandle.h"

namespace TD
{
class CTDSave : public Game::IProfile
{
    ZK_DECLARE_TYPE(CTDSave, Game::IProfile)

    using DataHandle = Engine::CTypedResourceHandle<CTDSaveData>;

    // _piWriteError, when given, gets the system's cause (errno) of each write
    // that fails, 0 for one that works or fails with none.
    explicit CTDSave(const DataHandle& _Data, int* _piWriteError = nullptr)
        : m_Data(_Data), m_piWriteError(_piWriteError)
    {
    }
    ~CTDSave() override = default;

    const Base::CString& GetName() const override;
    Base::CFileName GetFileName() const override;
    // Creates the missing folders of the file, then has the resource manager
    // write the data there (through a temporary file renamed into place).
    void Save() override;
    void SaveAs(const Base::CFileName& _FileName) override;
    void StoreFromGame() override;
    void ApplyToGame() override;

    const DataHandle& GetData() const { return m_Data; }
    // Whether the last Save or SaveAs wrote nothing (the data in memory is
    // untouched either way).
    bool DidLastSaveFail() const { return m_bLastSaveFailed; }

private:
    DataHandle m_Data;
    int* m_piWriteError;
    bool m_bLastSaveFailed = false;
};

class CSaveManager : public Game::CProfileManager
{
    ZK_DECLARE_TYPE(CSaveManager, Game::CProfileManager)

    static constexpr const char* Extension = "pvkvunsave";
    static constexpr const char* FolderName = "Saves";
    // The longest name whose file name stays within 255 bytes.
    static constexpr uint32_t MaxNameLength = 213;

    CSaveManager() = default;
    ~CSaveManager() override = default;

    // A new, empty save data registered under the file's full name, with the name.
    // The data knows its file from the start (written or not).
    Game::IProfile* CreateProfile(const Base::CFileName& _FileName, const Base::CString& _strName) override;
    // The file is checked first (readable, a save's header with its CRCs, a
    // chunk tree inside the file that holds NAME): a file that fails gives null
    // and an error naming it and the cause. Otherwise the profile over the
    // file's data.
    Game::IProfile* LoadProfile(const Base::CFileName& _FileName) override;

    // Lists "<user folder>/Saves" and loads every save there.
    void ParseDirForSaves();
    // Why CreateNewSave last gave null without a failed write.
    enum class NameRefusal : int32_t
    {
        None = 0,
        Empty = 1,
        TooLong = 2,
        Taken = 3
    };

    // A new profile of the name without the blanks (spaces and no-break
    // spaces) that lead or trail it,
    // current (not applied) and written at once. Null, a warning and nothing
    // written (GetNameRefusal says which) for an empty name (blanks only, too), a name longer than
    // MaxNameLength bytes, a name a listed profile has in any letter case
    // (every Latin-1 letter: "\xE9" and "\xC9" are one), or one whose file (in
    // any letter case) is a listed profile's or already lies in the folder.
    // A profile whose file cannot be written is null too (GetSaveFailure
    // says where), unless _bKeepUnwritten: a first profile is then kept,
    // current, for the player to play on; GetSaveFailure says where all the
    // same, and the next save that works writes it.
    Game::IProfile* CreateNewSave(const Base::CString& _strName, bool _bKeepUnwritten = false);
    // The current profile stored from the game and written; false when it
    // could not be written (nothing in memory is lost: the next save that
    // works writes it all). True without a current profile.
    bool SaveCurrent();
    // Where the last write asked for (CreateNewSave, SaveCurrent) could not go:
    // the save folder as the system names it, kept to MaxFolderShown
    // characters (ShownFolder) for the box that tells it. Empty when it was
    // written, or when CreateNewSave refused the name.
    const Base::CString& GetSaveFailure() const { return m_strSaveFailure; }
    // Why it could not: the system's words for its cause ("No space left on
    // device", "Not a directory"); empty when written, refused or given no
    // cause.
    const Base::CString& GetSaveFailureCause() const { return m_strSaveFailureCause; }
    // Why the last CreateNewSave refused its name; None after one that did not.
    NameRefusal GetNameRefusal() const { return m_eNameRefusal; }
    // True once for a run of failed saves (SaveCurrent), so that the player is
    // told once; a save that works ends the run.
    bool TakeSaveFailureToTell();

    // The profiles whose files could not be read (GetSkippedFiles) and were not
    // told yet: their number (0 when none is new), each told once a run.
    // GetSkippedProfiles then names them.
    uint32_t TakeSkippedProfilesToTell();
    // The profiles the last TakeSkippedProfilesToTell gave, ", " between them:
    // each by the name its file was made from, or by its file's name when that
    // is no profile's (DecodeName); after MaxSkippedNamesTold names, "...".
    const Base::CString& GetSkippedProfiles() const { return m_strSkippedToTell; }
    static constexpr uint32_t MaxSkippedNamesTold = 3;

    // "<user folder>/Saves/".
    static Base::CDirName GetSaveFolder();
    // A folder as a box tells it: whole up to MaxFolderShown characters (of
    // UTF-8, as the system names folders), else its start and its end (the
    // game's own folders) around "...", MaxFolderShown characters in all.
    static Base::CString ShownFolder(const Base::CString& _strFolder);
    static constexpr size_t MaxFolderShown = 120;
    // The file name of a profile of the name (without a check of its length).
    static Base::CString EncodeName(const Base::CString& _strName);
    // The name a file's bare name (without its extension) was encoded from:
    // empty unless EncodeName gives that bare name back from a name of 1 to
    // MaxNameLength printable Latin-1 characters (no control character).
    static Base::CString DecodeName(const Base::CString& _strBareName);

private:
    // Records the failure of the last write asked for: where, and why.
    void SetSaveFailure(const Base::CDirName& _Folder);

    Base::CString m_strSaveFailure;
    Base::CString m_strSaveFailureCause;
    // The cause of the last write of a profile that failed (CTDSave).
    int m_iWriteError = 0;
    NameRefusal m_eNameRefusal = NameRefusal::None;
    bool m_bSaveFailureTold = false;
    // The skipped files told so far (the first ones of GetSkippedFiles).
    uint32_t m_uSkippedTold = 0;
    Base::CString m_strSkippedToTell;
};
} // namespace TD
