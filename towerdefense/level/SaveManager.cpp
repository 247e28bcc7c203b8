/*
 * Moves a player's progress between the running game and save files, and keeps new profiles from
 * colliding with saves that already lie in the folder. CSaveManager turns a typed name into a file
 * name, makes or loads the CTDSaveData behind it and wraps that in a CTDSave, which copies the
 * game into the data (StoreFromGame) and the data back into the game (ApplyToGame). Storing has to
 * come before writing, since Save writes what the data holds at that moment. Write errors travel
 * back through m_iWriteError, to which the profiles made here keep a pointer, and the manager
 * turns them into a folder and a cause to show.
 */
#include "towerdefense/level/SaveManager.h"

#include "towerdefense/formats/PvkSaveLoader.h"
#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/StatManager.h"
#include "towerdefense/level/TD.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/Achievement.h"

#include "engine/resources/ResourceManager.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/AlphabetEncoder.h"
#include "foundation/CRCString.h"
#include "foundation/Conversions.h"
#include "foundation/FileSystem.h"
#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace TD
{
namespace
{
void Log(const Base::CString& _strText, uint32_t _uLevel)
{
    Base::CLogger::GetInstance().Log(_strText, _uLevel);
}

// The name in lower case for every letter the game's fonts hold (Latin-1):
// A-Z and the accented capitals U+00C0-U+00DE but the sign U+00D7, so that
// "Tess" and "tess", "\xC9lise" and "\xE9lise" are one name.
std::string FoldLetterCase(const Base::CString& _strName)
{
    std::string strFolded(_strName.c_str(), _strName.GetLength());
    for (char& c : strFolded)
    {
        // The cast comes first because a plain char may be signed: "\xC9" would then be negative
        // and fail the test against 0xC0. Adding 0x20 takes 'T' (0x54) to 't' (0x74) and 0xC9 to
        // 0xE9; 0xD7 is left out since it would become the division sign 0xF7.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = static_cast<char>(u + 0x20);
    }
    return strFolded;
}

// The CRC of the level's full file name ties a record to its level, so the place of a level in a
// progression may change without harm. A level whose file name changes no longer matches its old
// record, and ApplyRecord then locks it.
uint32_t LevelId(const CTDLevelInfo& _Level)
{
    return Base::CCRCString(_Level.GetLevelName().GetFullFileName()).GetValue();
}

// The counterpart of ApplyRecord: a counter added to the record has to be copied in both, and
// zeroed in the locked branch there. Whether the level is locked is not part of the record; the
// callers leave locked levels out instead.
CTDSaveData::CLevelRecord RecordOf(const CTDLevelInfo& _Level)
{
    CTDSaveData::CLevelRecord record;
    record.uLevelId = LevelId(_Level);
    record.uPlayCount = _Level.m_PlayCount;
    record.uLostCount = _Level.m_LostCount;
    record.uWonCount = _Level.m_WonCount;
    record.uKilledCount = _Level.m_KilledCount;
    record.uCogCollected = _Level.m_CogCollected;
    record.uCogDecayed = _Level.m_CogDecayed;
    record.uCogSpent = _Level.m_CogSpent;
    record.uTimePlayed = _Level.m_TimePlayed;
    record.uBestScore = _Level.m_BestScore;
    return record;
}

// Unlocks the level with the counters of its record, or zeroes and locks it.
void ApplyRecord(const CTDSaveData& _Data, CTDLevelInfo& _Level)
{
    const uint32_t uId = LevelId(_Level);
    for (const CTDSaveData::CLevelRecord& record : _Data.m_LevelRecords)
    {
        // The first record with the id decides and the search ends there, so a second record of
        // the same level would have no effect.
        if (record.uLevelId != uId)
            continue;
        _Level.Unlock();
        _Level.m_PlayCount = record.uPlayCount;
        _Level.m_LostCount = record.uLostCount;
        _Level.m_WonCount = record.uWonCount;
        _Level.m_KilledCount = record.uKilledCount;
        _Level.m_CogCollected = record.uCogCollected;
        _Level.m_CogDecayed = record.uCogDecayed;
        _Level.m_CogSpent = record.uCogSpent;
        _Level.m_TimePlayed = record.uTimePlayed;
        _Level.m_BestScore = record.uBestScore;
        return;
    }
    // No record means the level was locked when the profile was stored. The zeroing matters when
    // profiles are switched: without it the counters of the profile applied before would stay and
    // be stored into this one.
    _Level.Lock();
    _Level.m_PlayCount = 0;
    _Level.m_LostCount = 0;
    _Level.m_WonCount = 0;
    _Level.m_KilledCount = 0;
    _Level.m_CogCollected = 0;
    _Level.m_CogDecayed = 0;
    _Level.m_CogSpent = 0;
    _Level.m_TimePlayed = 0;
    _Level.m_BestScore = 0;
}

// The level steps of a progression, in order.
std::vector<CTDLevelInfo*> LevelsOf(const Game::CProgression* _pProgression)
{
    std::vector<CTDLevelInfo*> levels;
    if (!_pProgression)
        return levels;
    for (uint32_t i = 0; i < _pProgression->GetCount(); ++i)
    {
        // Steps that are not levels are passed over, so an index into the result is not an index
        // into the progression. The pointers are borrowed from the progression.
        if (auto* pLevel = Base::DynamicCast<CTDLevelInfo>(_pProgression->GetStep(i), false))
            levels.push_back(pLevel);
    }
    return levels;
}

// The challenge categories in order, with the progression of each.
std::vector<std::pair<Game::CProgressionStep*, CLevelProgression*>> CategoriesOf(const CChallengeCategories* _pCategories)
{
    std::vector<std::pair<Game::CProgressionStep*, CLevelProgression*>> categories;
    if (!_pCategories)
        return categories;
    for (uint32_t i = 0; i < _pCategories->GetCount(); ++i)
    {
        Game::CProgressionStep* pStep = _pCategories->GetStep(i);
        // The second of the pair is handed on unchecked; LevelsOf answers an empty list for a null
        // progression, so the loops over the result need no test of their own.
        if (pStep)
            categories.emplace_back(pStep, _pCategories->GetChallengeCategory(pStep->GetStepFileName()));
    }
    return categories;
}
} // namespace

const Base::CString& CTDSave::GetName() const
{
    // The method returns a reference, so the empty name for a profile without data needs an object
    // that outlives the call.
    static const Base::CString s_Empty;
    return m_Data.IsValid() ? m_Data->m_Name : s_Empty;
}

Base::CFileName CTDSave::GetFileName() const
{
    return m_Data.IsValid() ? m_Data->GetFileName() : Base::CFileName();
}

void CTDSave::Save()
{
    SaveAs(GetFileName());
}

// Success is judged by the CRC that SaveResource gives back: a null one means that nothing was
// written. The result stays in m_bLastSaveFailed, which SaveCurrent reads afterwards.
void CTDSave::SaveAs(const Base::CFileName& _FileName)
{
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    // Set before the checks so that the early return counts as a failed save as well. That return
    // leaves *m_piWriteError as it was, which is why the manager zeroes it before it asks for a
    // write.
    m_bLastSaveFailed = true;
    if (!pResources || !m_Data.IsValid() || !_FileName.IsValid())
    {
        Log("The profile " + GetName() + " has no file to be saved to", Base::LogLevel::Warning);
        return;
    }
    Base::GetFileSystem().CreateDirectoryTree(_FileName.GetDirName());
    m_bLastSaveFailed = pResources->SaveResource(m_Data, _FileName) == Base::CCRC32::Null();
    // errno is read right after the write, before another library call can change it. After a
    // write that worked its value means nothing, so 0 is stored.
    if (m_piWriteError)
        *m_piWriteError = m_bLastSaveFailed ? errno : 0;
}

// Refreshes the data in memory and writes no file. A part of the game that is absent (sound,
// achievements, statistics) keeps the values the data already had, while the level and achievement
// lists are rebuilt from nothing.
void CTDSave::StoreFromGame()
{
    CTD* pGame = CTD::GetInstance();
    if (!pGame || !m_Data.IsValid())
        return;
    CTDSaveData& data = *m_Data;

    if (Engine::CSoundPlayer* pSound = pGame->GetSoundPlayer(); pSound && pSound->GetSoundMixer())
    {
        data.m_fMusicVolume = pSound->GetSoundMixer()->GetGeneralVolume(Engine::SoundType::Music);
        data.m_fFxVolume = pSound->GetSoundMixer()->GetGeneralVolume(Engine::SoundType::FX);
    }
    // A window asked for this run leaves the profile's choice as it was.
    if (!pGame->IsWindowedForRun())
        data.m_bFullScreen = pGame->IsFullScreen();

    // Emptied first, since the loops below append: storing twice would otherwise leave two records
    // for a level, and ApplyRecord would go by the older one.
    data.m_LevelRecords.clear();
    for (CTDLevelInfo* pLevel : LevelsOf(pGame->GetStoryLine()))
    {
        // Leaving a locked level out is how its lock is saved; a record for it would make
        // ApplyRecord unlock it at the next load.
        if (!pLevel->IsLocked())
            data.m_LevelRecords.push_back(RecordOf(*pLevel));
    }
    for (const auto& category : CategoriesOf(pGame->GetChallengeCategories()))
    {
        for (CTDLevelInfo* pLevel : LevelsOf(category.second))
        {
            if (!pLevel->IsLocked())
                data.m_LevelRecords.push_back(RecordOf(*pLevel));
        }
    }

    data.m_UnlockedAchievements.clear();
    if (Game::CAchievementManager* pAchievements = pGame->GetAchievementManager())
    {
        for (uint32_t i = 0; i < pAchievements->GetAchievementCount(); ++i)
        {
            const Game::CAchievement* pAchievement = pAchievements->GetAchievementByIndex(i);
            // Achievements are kept as the CRC of their name, so their order in the manager may
            // change between runs. A changed name loses the unlocked state, as ApplyToGame
            // compares the same CRC.
            if (pAchievement && !pAchievement->IsLocked())
                data.m_UnlockedAchievements.push_back(Base::CCRCString(pAchievement->GetName()).GetValue());
        }
    }

    data.m_uPlayTime = pGame->GetRunTime();
    if (const CStatManager* pStats = pGame->GetStatManager())
    {
        // These counters and the ones at the end of ApplyToGame form pairs. One that is stored but
        // not applied would be overwritten at the next store with whatever the game holds by then.
        data.m_uTowersOverclocked = pStats->m_uTowersOverclocked;
        data.m_uElementsBuilt = pStats->m_uElementsBuilt;
        data.m_uElementsScrapped = pStats->m_uElementsScrapped;
        data.m_uZapperBreaks = pStats->m_uZapperBreaks;
        data.m_uCowsKept = pStats->m_uCowsKept;
        data.m_uCowsLost = pStats->m_uCowsLost;
        data.m_uPauses = pStats->m_uPauses;
        data.m_uBestBombKills = pStats->m_uBestBombKills;
        data.m_uCowWalkDistance = pStats->m_uCowWalkDistance;
        data.m_uCowRunDistance = pStats->m_uCowRunDistance;
        data.m_uCowFlightDistance = pStats->m_uCowFlightDistance;
        data.m_uZappingTime = pStats->m_uZappingTime;
    }
}

// Replaces the state of the profile applied before, locks included, so that nothing of it leaks
// into this one. Unsaved progress in the game is overwritten, so StoreFromGame has to run first
// where that progress is to be kept.
void CTDSave::ApplyToGame()
{
    CTD* pGame = CTD::GetInstance();
    if (!pGame || !m_Data.IsValid())
        return;
    const CTDSaveData& data = *m_Data;

    if (Engine::CSoundPlayer* pSound = pGame->GetSoundPlayer(); pSound && pSound->GetSoundMixer())
    {
        pSound->GetSoundMixer()->SetGeneralVolume(Engine::SoundType::Music, data.m_fMusicVolume);
        pSound->GetSoundMixer()->SetGeneralVolume(Engine::SoundType::FX, data.m_fFxVolume);
    }
    if (!pGame->IsWindowedForRun())
        pGame->SetFullScreen(data.m_bFullScreen);

    if (CLevelProgression* pStory = pGame->GetStoryLine())
    {
        const std::vector<CTDLevelInfo*> levels = LevelsOf(pStory);
        for (CTDLevelInfo* pLevel : levels)
            ApplyRecord(data, *pLevel);
        // Comes after the loop because the selection depends on the locks, which are right once
        // the last level has had its record applied.
        pStory->SelectLastUnlocked();
        // The finished state of the story has no field in the save and is derived from its last
        // level. With a last level that is unlocked but has a won count of 0 the story stays open;
        // from 1 on it is finished.
        if (!levels.empty() && !levels.back()->IsLocked() && levels.back()->m_WonCount >= 1)
            pStory->Finish();
    }
    for (const auto& category : CategoriesOf(pGame->GetChallengeCategories()))
    {
        // The lock of a category is not saved either: one unlocked level opens it. Of three levels
        // with a single record among them, the category is unlocked; a category without levels is
        // locked.
        bool bAnyUnlocked = false;
        for (CTDLevelInfo* pLevel : LevelsOf(category.second))
        {
            ApplyRecord(data, *pLevel);
            bAnyUnlocked = bAnyUnlocked || !pLevel->IsLocked();
        }
        if (bAnyUnlocked)
            category.first->Unlock();
        else
            category.first->Lock();
    }

    if (Game::CAchievementManager* pAchievements = pGame->GetAchievementManager())
    {
        for (uint32_t i = 0; i < pAchievements->GetAchievementCount(); ++i)
        {
            Game::CAchievement* pAchievement = pAchievements->GetAchievementByIndex(i);
            if (!pAchievement)
                continue;
            const uint32_t uId = Base::CCRCString(pAchievement->GetName()).GetValue();
            bool bUnlocked = false;
            for (uint32_t uUnlocked : data.m_UnlockedAchievements)
                bUnlocked = bUnlocked || uUnlocked == uId;
            // Both branches are needed: an achievement the previous profile had unlocked must be
            // locked again when this profile does not list it.
            if (bUnlocked)
                pAchievement->SetUnlockedSilently();
            else
                pAchievement->Lock();
        }
    }

    pGame->RaiseRunTime(data.m_uPlayTime);
    if (CStatManager* pStats = pGame->GetStatManager())
    {
        pStats->m_uTowersOverclocked = data.m_uTowersOverclocked;
        pStats->m_uElementsBuilt = data.m_uElementsBuilt;
        pStats->m_uElementsScrapped = data.m_uElementsScrapped;
        pStats->m_uZapperBreaks = data.m_uZapperBreaks;
        pStats->m_uCowsKept = data.m_uCowsKept;
        pStats->m_uCowsLost = data.m_uCowsLost;
        pStats->m_uPauses = data.m_uPauses;
        pStats->m_uBestBombKills = data.m_uBestBombKills;
        pStats->m_uCowWalkDistance = data.m_uCowWalkDistance;
        pStats->m_uCowRunDistance = data.m_uCowRunDistance;
        pStats->m_uCowFlightDistance = data.m_uCowFlightDistance;
        pStats->m_uZappingTime = data.m_uZappingTime;
    }
}

// The data comes from the resource manager under the file's full name and nothing is written here.
// The profile gets the address of m_iWriteError and writes to it at each attempted save, so this
// manager has to outlive the profile's last save.
Game::IProfile* CSaveManager::CreateProfile(const Base::CFileName& _FileName, const Base::CString& _strName)
{
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    if (!pResources)
        return nullptr;
    CTDSave::DataHandle handle = pResources->GetResource<CTDSaveData>(_FileName.GetFullFileName());
    handle->m_Name = _strName;
    // Its file from the start: a profile whose first write failed is written
    // there by the next save that works.
    handle->SetFileName(_FileName);
    // Made in memory: a later request for the file answers this data.
    pResources->SetLoaded(handle);
    return new CTDSave(handle, &m_iWriteError);
}

Game::IProfile* CSaveManager::LoadProfile(const Base::CFileName& _FileName)
{
    Engine::CResourceManager* pResources = Engine::CResourceManager::GetInstance();
    if (!pResources)
        return nullptr;
    Base::CString strCause;
    // Checked before the resource manager is asked, so that a damaged file is refused with a cause
    // for the log and leaves no resource registered under its name.
    if (!CPvkSaveLoader::CheckFile(_FileName, strCause))
    {
        Log("The save " + Base::ToNativePath(_FileName.GetFullFileName()) + " is skipped: " + strCause,
            Base::LogLevel::Error);
        return nullptr;
    }
    CTDSave::DataHandle handle = pResources->LoadResource(_FileName);
    if (!handle.IsValid())
        return nullptr;
    return new CTDSave(handle, &m_iWriteError);
}

Base::CDirName CSaveManager::GetSaveFolder()
{
    Base::CString strUser;
    if (Engine::CApplication* pApplication = Engine::CApplication::GetInstance())
        strUser = pApplication->GetUserFolder();
    // The test for an empty string guards back() and also keeps the path relative: without a user
    // folder the result is "Saves\", not "\Saves\" at the root. "D:\Data" and "D:\Data\" both give
    // "D:\Data\Saves\".
    if (!strUser.IsEmpty() && strUser.back() != '\\' && strUser.back() != '/')
        strUser += "\\";
    return Base::CDirName(strUser + FolderName + "\\");
}

// Packs the name's bytes, 7 bits to a character: "Tess" has 32 bits and takes 5 characters, the
// last of which carries 3 filling bits. DecodeName relies on the same alphabet, and another one
// would make existing files unreadable as names.
Base::CString CSaveManager::EncodeName(const Base::CString& _strName)
{
    Base::CAlphabetEncoder encoder;
    encoder.SetAlphabet(Base::CAlphabetEncoder::GetFileNameAlphabet());
    std::vector<char> output(encoder.GetEncodedLength(1, uint32_t(_strName.GetLength())) + 1, 0);
    const uint32_t uCount = encoder.Encode(output.data(), _strName.data(), uint32_t(_strName.GetLength()));
    // Built from the count and not from a terminating zero, so the text has exactly the characters
    // Encode reports.
    return Base::CString(std::string(output.data(), uCount)) + "." + Extension;
}

Base::CString CSaveManager::DecodeName(const Base::CString& _strBareName)
{
    if (_strBareName.IsEmpty())
        return Base::CString();
    Base::CAlphabetEncoder encoder;
    encoder.SetAlphabet(Base::CAlphabetEncoder::GetFileNameAlphabet());
    const auto uChars = uint32_t(_strBareName.GetLength());
    std::vector<char> decoded(encoder.GetDecodedLength(uChars) + 1, 0);
    const uint32_t uBytes = encoder.Decode(decoded.data(), _strBareName.data(), uChars);
    // Zero bytes means there is no name in the text; a result above MaxNameLength cannot come from
    // CreateNewSave, which refuses such names.
    if (uBytes == 0 || uBytes > MaxNameLength)
        return Base::CString();
    for (uint32_t i = 0; i < uBytes; ++i)
    {
        const auto u = static_cast<unsigned char>(decoded[i]);
        // Refuses the two control ranges of Latin-1, 0x00-0x1F and 0x7F-0x9F, since the result is
        // shown to the player. The no-break space 0xA0 passes.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return Base::CString();
    }
    Base::CString strName(std::string(decoded.data(), uBytes));
    // Only the one spelling EncodeName writes (its last character's filling
    // bits zero) is a name's file.
    if (EncodeName(strName) != _strBareName + "." + Extension)
        return Base::CString();
    return strName;
}

// The files told so far are the first m_uSkippedTold of the list, so the list must only grow at
// its end. With 2 told and 7 in the list, the names of entries 2, 3 and 4 are joined, ", ..."
// follows, and 5 is returned.
uint32_t CSaveManager::TakeSkippedProfilesToTell()
{
    m_strSkippedToTell = Base::CString();
    const std::vector<Base::CFileName>& skipped = GetSkippedFiles();
    const auto uCount = uint32_t(skipped.size()) - m_uSkippedTold;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        if (i == MaxSkippedNamesTold)
        {
            m_strSkippedToTell += ", ...";
            break;
        }
        const Base::CFileName& file = skipped[m_uSkippedTold + i];
        Base::CString strName = DecodeName(file.GetFileNameNoExt());
        // A file copied in or renamed by hand may not decode to a name; its file name at least
        // lets the player find it.
        if (strName.IsEmpty())
            strName = file.GetFileName();
        if (i > 0)
            m_strSkippedToTell += ", ";
        m_strSkippedToTell += strName;
    }
    // Set to the whole size, so the files covered by "..." count as told and are not brought up by
    // a later call.
    m_uSkippedTold = uint32_t(skipped.size());
    return uCount;
}

void CSaveManager::ParseDirForSaves()
{
    LoadAll(GetSaveFolder(), Extension);
}

// Cleans and checks the name, then looks for a clash among the listed profiles and on disk, and
// has a file made only when nothing stands in the way. The getters for failure and refusal
// describe the latest call, so their members are reset before the first return.
Game::IProfile* CSaveManager::CreateNewSave(const Base::CString& _strName, bool _bKeepUnwritten)
{
    m_strSaveFailure = Base::CString();
    m_strSaveFailureCause = Base::CString();
    m_iWriteError = 0;
    m_eNameRefusal = NameRefusal::None;
    // A name is its letters: blanks around them (a no-break space is one)
    // would make a blank row.
    static constexpr const char* Blanks = " \xA0";
    const size_t uFirst = _strName.find_first_not_of(Blanks);
    // For "  Tess " the first letter is at 2 and the last at 5, which gives a length of 5 + 1 - 2
    // = 4. Blanks inside the name stay.
    const Base::CString strName = uFirst == std::string::npos
                                      ? Base::CString()
                                      : _strName.substr(uFirst, _strName.find_last_not_of(Blanks) + 1 - uFirst);
    if (strName.IsEmpty())
    {
        m_eNameRefusal = NameRefusal::Empty;
        Log("A profile needs a name", Base::LogLevel::Warning);
        return nullptr;
    }
    // The limit comes from the file name: 213 bytes are 1704 bits, hence 244 characters, and 11
    // more for the dot and the extension make 255. One byte more would need 245 characters and
    // reach 256.
    if (strName.GetLength() > MaxNameLength)
    {
        m_eNameRefusal = NameRefusal::TooLong;
        Log("The profile name is too long (" + Base::ConvertToString(uint32_t(strName.GetLength())) +
                " bytes, at most " + Base::ConvertToString(MaxNameLength) + ")",
            Base::LogLevel::Warning);
        return nullptr;
    }
    const Base::CDirName folder = GetSaveFolder();
    const Base::CString strFile = EncodeName(strName);
    const Base::CFileName fileName = folder + Base::CFileName(strFile);
    const Base::CString strKey = Engine::CResourceManager::MakeKey(fileName.GetFullFileName());

    bool bTaken = false;
    const std::string strFolded = FoldLetterCase(strName);
    for (uint32_t i = 0; i < GetProfileCount() && !bTaken; ++i)
    {
        const Game::IProfile* pProfile = GetSave(i);
        // Two tests, as neither covers the other: names that differ in case encode to different
        // files, and different names may encode to files that differ in letter case alone, which
        // are one file on a system that ignores case.
        bTaken = pProfile && (FoldLetterCase(pProfile->GetName()) == strFolded ||
                              Engine::CResourceManager::MakeKey(pProfile->GetFileName().GetFullFileName()) == strKey);
    }
    if (!bTaken)
    {
        // Any entry of the folder whose name differs only in letter case.
        const Base::CString strFileKey = Engine::CResourceManager::MakeKey(strFile);
        std::error_code error;
        // Finds files that no listed profile stands for, such as a save that was skipped as
        // unreadable, which the new profile would otherwise replace. When the folder cannot be
        // opened, as before the first save, the error code makes the iterator empty instead of
        // throwing.
        for (const auto& entry :
             std::filesystem::directory_iterator(Base::ToNativePath(folder.GetString()).c_str(), error))
        {
            if (Engine::CResourceManager::MakeKey(Base::CString(entry.path().filename().string())) == strFileKey)
            {
                bTaken = true;
                break;
            }
        }
    }
    if (bTaken)
    {
        m_eNameRefusal = NameRefusal::Taken;
        Log("A profile of that name (in any letter case) or with the file " + strFile + " exists already",
            Base::LogLevel::Warning);
        return nullptr;
    }
    Game::IProfile* pProfile = AddProfile(fileName, strName, _bKeepUnwritten);
    // The profile alone does not tell whether the write worked, because _bKeepUnwritten lets an
    // unwritten one through. A file time of 0 is taken to mean that no file is there.
    if (!pProfile || Base::GetFileSystem().GetFile(fileName).GetTime() == 0)
        SetSaveFailure(folder);
    return pProfile;
}

bool CSaveManager::SaveCurrent()
{
    m_strSaveFailure = Base::CString();
    m_strSaveFailureCause = Base::CString();
    m_iWriteError = 0;
    // Taken before the save and asked after it, as the base class's SaveCurrentSave gives no
    // result here. Without a current profile the pointer is null and the call counts as a success.
    auto* pCurrent = Base::DynamicCast<CTDSave>(GetCurrentProfile(), false);
    SaveCurrentSave();
    if (!pCurrent || !pCurrent->DidLastSaveFail())
    {
        // Ends the run of failures, so the next failed save is told again.
        m_bSaveFailureTold = false;
        return true;
    }
    SetSaveFailure(pCurrent->GetFileName().GetDirName());
    return false;
}

// A non-empty m_strSaveFailure is what marks a failure for TakeSaveFailureToTell. Code 0 is kept
// from strerror, which would answer with a text for "no error".
void CSaveManager::SetSaveFailure(const Base::CDirName& _Folder)
{
    m_strSaveFailure = ShownFolder(Base::ToNativePath(_Folder.GetString()));
    m_strSaveFailureCause =
        m_iWriteError != 0 ? Base::CString(std::strerror(m_iWriteError)) : Base::CString();
}

Base::CString CSaveManager::ShownFolder(const Base::CString& _strFolder)
{
    // Where each character starts (a byte that continues none).
    std::vector<size_t> starts;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so masking with
    // 0xC0 gives 0x80 for them. Counting the others counts characters, and cutting at their
    // positions does not split one.
    for (size_t i = 0; i < _strFolder.size(); ++i)
        if ((static_cast<unsigned char>(_strFolder[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    if (starts.size() <= MaxFolderShown)
        return _strFolder;
    // Of the 120 characters 3 go to the dots, which leaves 117: 58 at the head and 59 at the tail.
    // In a path of 200 characters the tail starts at starts[141]. The indices are valid because
    // more than 120 starts exist here.
    constexpr size_t Kept = MaxFolderShown - 3;
    const size_t uHead = Kept / 2;
    const size_t uTail = Kept - uHead;
    return _strFolder.substr(0, starts[uHead]) + "..." + _strFolder.substr(starts[starts.size() - uTail]);
}

// Asked after each save, it answers true for the first failure of a run: for fail, fail, success,
// fail it is true at the first and the fourth. The success has to go through SaveCurrent, which
// resets the flag.
bool CSaveManager::TakeSaveFailureToTell()
{
    if (m_strSaveFailure.IsEmpty() || m_bSaveFailureTold)
        return false;
    m_bSaveFailureTold = true;
    return true;
}
} // namespace TD
