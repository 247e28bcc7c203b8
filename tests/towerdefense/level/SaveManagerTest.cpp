// Profiles of the game: new profiles and their file names, refused names,
// and a profile saved by one run and applied by the next; a window asked for
// the run over a profile's full-screen choice.

#include "towerdefense/level/LevelProgression.h"
#include "towerdefense/level/SaveManager.h"
#include "towerdefense/level/StatManager.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "game/Achievement.h"
#include "game/ResourceRows.h"

#include "engine/render/Renderer.h"
#include "engine/sound/SoundMixer.h"
#include "engine/sound/SoundPlayer.h"

#include "foundation/AlphabetEncoder.h"
#include "foundation/Logger.h"

#include "towerdefense/formats/ResourceRows.h"

#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string Hex(const std::string& _strBytes)
{
    static const char* s_pDigits = "0123456789abcdef";
    std::string strHex;
    for (unsigned char c : _strBytes)
    {
        strHex.push_back(s_pDigits[c >> 4]);
        strHex.push_back(s_pDigits[c & 15]);
    }
    return strHex;
}

std::string Unhex(const std::string& _strHex)
{
    std::string strBytes;
    for (size_t i = 0; i + 1 < _strHex.size(); i += 2)
        strBytes.push_back(char(std::stoi(_strHex.substr(i, 2), nullptr, 16)));
    return strBytes;
}

class SaveManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* pOld = std::getenv("QUILLMOOR_USER_DIR"))
            m_OldUserDir = pOld;
        m_strUserDir = TestSupport::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("QUILLMOOR_USER_DIR", m_strUserDir.c_str(), 1);
        StartGame();
    }
    void TearDown() override
    {
        StopGame();
        if (m_OldUserDir)
            setenv("QUILLMOOR_USER_DIR", m_OldUserDir->c_str(), 1);
        else
            unsetenv("QUILLMOOR_USER_DIR");
    }

    void StartGame()
    {
        m_pGame = TestSupport::CHeadlessGame::Create();
        ASSERT_TRUE(m_pGame->InitDefault());
        m_pGame->RunStartUp();
    }
    void StopGame()
    {
        if (!m_pGame)
            return;
        TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
    }

    TD::CSaveManager& Saves() const { return *static_cast<TD::CSaveManager*>(m_pGame->GetProfileManager()); }
    std::string SavesDir() const { return m_strUserDir + "/Saves"; }
    std::vector<std::string> SaveFiles() const
    {
        std::vector<std::string> files;
        if (fs::exists(SavesDir()))
        {
            for (const auto& entry : fs::directory_iterator(SavesDir()))
                files.push_back(entry.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    std::optional<std::string> m_OldUserDir;
    std::string m_strUserDir;
    TestSupport::CHeadlessGame* m_pGame = nullptr;
};

TEST_F(SaveManagerTest, ANewProfileIsWrittenAtOnceWithTheDefaults)
{
    ASSERT_NE(m_pGame->GetProfileManager(), nullptr);
    Saves().ParseDirForSaves();
    EXPECT_EQ(Saves().GetProfileCount(), 0u);

    Game::IProfile* pProfile = Saves().CreateNewSave("A");
    ASSERT_NE(pProfile, nullptr);
    EXPECT_EQ(Saves().GetCurrentProfile(), pProfile);
    EXPECT_EQ(SaveFiles(), (std::vector<std::string>{"Jk.pvkvunsave"}));
    const TD::CTDSaveData& data = *static_cast<TD::CTDSave*>(pProfile)->GetData();
    EXPECT_EQ(data.m_Name, "A");
    EXPECT_FLOAT_EQ(data.m_fMusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(data.m_fFxVolume, 1.0f);
    EXPECT_TRUE(data.m_bFullScreen);
    EXPECT_TRUE(data.m_LevelRecords.empty());

    // The next run lists it.
    StopGame();
    StartGame();
    Saves().ParseDirForSaves();
    ASSERT_EQ(Saves().GetProfileCount(), 1u);
    EXPECT_EQ(Saves().GetSave(0)->GetName(), "A");
    EXPECT_EQ(Saves().GetCurrentProfile(), nullptr);
}

TEST_F(SaveManagerTest, AWindowAskedForTheRunWinsOverTheProfileAndLeavesItAsItWas)
{
    // As QUILLMOOR_WINDOWED starts the renderer.
    Engine::CRenderer* pRenderer = m_pGame->GetRenderer();
    ASSERT_NE(pRenderer, nullptr);
    pRenderer->SetFullscreen(false);
    pRenderer->SetWindowedForRun(true);
    Game::IProfile* pProfile = Saves().CreateNewSave("A");
    ASSERT_NE(pProfile, nullptr);
    const TD::CTDSaveData& data = *static_cast<TD::CTDSave*>(pProfile)->GetData();
    ASSERT_TRUE(data.m_bFullScreen);

    pProfile->ApplyToGame();
    EXPECT_FALSE(m_pGame->IsFullScreen()) << "the run's window wins";
    pProfile->StoreFromGame();
    EXPECT_TRUE(data.m_bFullScreen) << "the profile keeps its choice";

    // The player's own switch is the profile's again.
    m_pGame->SetFullScreen(true);
    EXPECT_FALSE(m_pGame->IsWindowedForRun());
    m_pGame->SetFullScreen(false);
    pProfile->StoreFromGame();
    EXPECT_FALSE(data.m_bFullScreen);
}

TEST_F(SaveManagerTest, FileNamesComeFromTheAlphabetOnly)
{
    // The table of names and file names built by make_saves.py.
    std::ifstream table(TestSupport::DataPath("saves/names.txt"));
    std::string strLine;
    int iCount = 0;
    while (std::getline(table, strLine))
    {
        std::istringstream fields(strLine);
        std::string strName, strFile;
        fields >> strName >> strFile;
        EXPECT_EQ(Hex(TD::CSaveManager::EncodeName(Base::CString(Unhex(strName)))), strFile) << strName;
        ++iCount;
    }
    EXPECT_GE(iCount, 10);

    // Names that look like paths stay inside the folder under their encoding.
    for (const char* pName : {"../x", "a/b", "C:\\x", ".", "~", "\x80\xff"})
    {
        ASSERT_NE(Saves().CreateNewSave(pName), nullptr) << pName;
        EXPECT_TRUE(fs::exists(SavesDir() + "/" + TD::CSaveManager::EncodeName(pName))) << pName;
    }
    EXPECT_EQ(SaveFiles().size(), 6u);
    for (const auto& entry : fs::recursive_directory_iterator(m_strUserDir))
        EXPECT_TRUE(entry.path().parent_path() == fs::path(SavesDir()) || entry.path() == fs::path(SavesDir()) ||
                    entry.path().parent_path() == fs::path(m_strUserDir))
            << entry.path();
}

TEST_F(SaveManagerTest, TheLongestNameIsSavedAndListedAtTheNextStart)
{
    // 213 bytes make a file name of 255, the most a name may have; 214 is
    // refused (RefusedNamesWriteNothing).
    const Base::CString strLongest(std::string(TD::CSaveManager::MaxNameLength, 'x'));
    ASSERT_EQ(TD::CSaveManager::EncodeName(strLongest).size(), 255u);
    ASSERT_NE(Saves().CreateNewSave(strLongest), nullptr);
    EXPECT_EQ(SaveFiles(), (std::vector<std::string>{TD::CSaveManager::EncodeName(strLongest)}));
    StopGame();
    StartGame();
    Saves().ParseDirForSaves();
    ASSERT_EQ(Saves().GetProfileCount(), 1u);
    EXPECT_EQ(Saves().GetSave(0)->GetName(), strLongest);
}

TEST_F(SaveManagerTest, AProfileWhoseFirstSaveFailsIsNotKept)
{
    // A file where the folder of the saves should be: nothing can be written there.
    fs::remove_all(SavesDir());
    std::ofstream(SavesDir()) << "not a folder";
    ASSERT_TRUE(fs::is_regular_file(SavesDir()));
    EXPECT_EQ(Saves().CreateNewSave("A"), nullptr);
    EXPECT_EQ(Saves().GetProfileCount(), 0u);
    EXPECT_EQ(Saves().GetCurrentProfile(), nullptr);
}

TEST_F(SaveManagerTest, RefusedNamesWriteNothing)
{
    ASSERT_NE(Saves().CreateNewSave("A"), nullptr);
    Game::IProfile* pCurrent = Saves().GetCurrentProfile();
    // A file whose name differs only in letter case from the one "B" gets
    // ("K!.pvkvunsave").
    ASSERT_EQ(TD::CSaveManager::EncodeName("B"), "K!.pvkvunsave");
    std::ofstream(SavesDir() + "/k!.PVKVUNSAVE") << "someone else's";
    const std::vector<std::string> before = SaveFiles();

    // Empty, or no-break spaces only; 214 bytes (a file name of 256 bytes);
    // the file of a listed profile; a file already in the folder in other
    // letter case. Each says why.
    using Refusal = TD::CSaveManager::NameRefusal;
    const std::pair<std::string, Refusal> cases[] = {
        {"", Refusal::Empty},
        {" \xA0\xA0 ", Refusal::Empty},
        {std::string(214, 'x'), Refusal::TooLong},
        {"\xA0" "A ", Refusal::Taken},
        {"B", Refusal::Taken},
    };
    for (const auto& [strName, eRefusal] : cases)
    {
        EXPECT_EQ(Saves().CreateNewSave(Base::CString(strName)), nullptr) << strName.size();
        EXPECT_EQ(Saves().GetNameRefusal(), eRefusal) << strName.size();
    }
    EXPECT_EQ(SaveFiles(), before);
    EXPECT_EQ(Saves().GetProfileCount(), 1u);
    EXPECT_EQ(Saves().GetCurrentProfile(), pCurrent);

    // No-break spaces around a name are no part of it.
    ASSERT_NE(Saves().CreateNewSave("\xA0" "Cy\xA0"), nullptr);
    EXPECT_EQ(Saves().GetCurrentProfile()->GetName(), "Cy");
    EXPECT_EQ(Saves().GetNameRefusal(), Refusal::None);
}

// The names themselves are compared, in any letter case of the fonts' letters
// (Latin-1): their files differ, the names do not.
TEST_F(SaveManagerTest, ANameTakenInAnyLetterCaseIsRefused)
{
    for (const char* pName : {"Tess", "\xC9lise", "x\xD7"})
        ASSERT_NE(Saves().CreateNewSave(pName), nullptr) << pName;
    const std::vector<std::string> before = SaveFiles();
    for (const char* pName : {"tess", "TESS", "\xE9lise", "\xC9LISE", "\xE9LISE", "X\xD7"})
    {
        ASSERT_NE(TD::CSaveManager::EncodeName(pName), TD::CSaveManager::EncodeName("Tess"));
        EXPECT_EQ(Saves().CreateNewSave(pName), nullptr) << pName;
    }
    EXPECT_EQ(SaveFiles(), before);
    // Other letters are other names: an e with another accent, the division
    // sign beside the multiplication sign (neither is a letter).
    for (const char* pName : {"Tessa", "\xE8lise", "x\xF7"})
        EXPECT_NE(Saves().CreateNewSave(pName), nullptr) << pName;
    EXPECT_EQ(Saves().GetProfileCount(), 6u);
}

// A save that cannot be written says where, once for a run of failures; the
// profile stays as it was in memory and the next save that works writes it.
// A profile that cannot be written at its creation says where too, unlike a
// refused name.
TEST_F(SaveManagerTest, ASaveThatFailsSaysWhereOnceAndKeepsTheProfile)
{
    ASSERT_NE(Saves().CreateNewSave("A"), nullptr);
    EXPECT_EQ(Saves().GetSaveFailure(), "");
    auto* pCurrent = Saves().GetCurrentProfile();
    const auto breakFolder = [this]
    {
        fs::remove_all(SavesDir());
        std::ofstream(SavesDir()) << "not a folder";
    };
    const auto mendFolder = [this]
    {
        fs::remove(SavesDir());
        fs::create_directories(SavesDir());
    };
    breakFolder();
    EXPECT_FALSE(Saves().SaveCurrent());
    const std::string strWhere = Saves().GetSaveFailure().c_str();
    EXPECT_EQ(strWhere.rfind(m_strUserDir, 0), 0u) << strWhere;
    EXPECT_NE(strWhere.find("Saves"), std::string::npos) << strWhere;
    // The system's own words, not a guess (a full disk).
    EXPECT_EQ(Saves().GetSaveFailureCause(), std::strerror(ENOTDIR));
    EXPECT_TRUE(Saves().TakeSaveFailureToTell());
    EXPECT_FALSE(Saves().TakeSaveFailureToTell());
    EXPECT_FALSE(Saves().SaveCurrent());
    EXPECT_FALSE(Saves().TakeSaveFailureToTell()) << "told once for the run";
    EXPECT_EQ(Saves().GetCurrentProfile(), pCurrent);
    EXPECT_EQ(Saves().GetCurrentProfile()->GetName(), "A");

    // The name is fine but the file cannot be written; a refused name is no failure.
    EXPECT_EQ(Saves().CreateNewSave("B"), nullptr);
    EXPECT_NE(Saves().GetSaveFailure(), "");
    EXPECT_EQ(Saves().GetSaveFailureCause(), std::strerror(ENOTDIR));
    EXPECT_EQ(Saves().CreateNewSave("A"), nullptr);
    EXPECT_EQ(Saves().GetSaveFailure(), "");
    EXPECT_EQ(Saves().GetSaveFailureCause(), "");

    mendFolder();
    EXPECT_TRUE(Saves().SaveCurrent());
    EXPECT_EQ(Saves().GetSaveFailure(), "");
    EXPECT_EQ(Saves().GetSaveFailureCause(), "");
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{TD::CSaveManager::EncodeName("A")});
    breakFolder();
    EXPECT_FALSE(Saves().SaveCurrent());
    EXPECT_TRUE(Saves().TakeSaveFailureToTell()) << "a new run of failures";
    mendFolder();
}

// A folder too long for a box is told by its start and its end (the game's
// own folders), within MaxFolderShown characters, none of them cut.
TEST(SaveFolderTest, ALongFolderIsShownByItsStartAndEnd)
{
    constexpr size_t Max = TD::CSaveManager::MaxFolderShown;
    const std::string strEnd = "/Corvale Studio/Quillmoor/Saves/";
    const std::string strLong = "/home/" + std::string(2797, 'm') + strEnd;
    // Two-byte letters (UTF-8) throughout.
    std::string strWide = "/home/";
    for (int i = 0; i < 300; ++i)
        strWide += "\xC3\xA9";
    strWide += strEnd;
    const struct
    {
        const char* m_pName;
        std::string m_strFolder;
        std::string m_strShown;
    } cases[] = {
        {"short", "/home/ann/.local/share" + strEnd, "/home/ann/.local/share" + strEnd},
        {"as long as shown", std::string(Max, 'x'), std::string(Max, 'x')},
        {"long", strLong,
         "/home/" + std::string(52, 'm') + "..." + std::string(59 - strEnd.size(), 'm') + strEnd},
    };
    for (const auto& test : cases)
        EXPECT_EQ(TD::CSaveManager::ShownFolder(test.m_strFolder.c_str()), test.m_strShown) << test.m_pName;
    const std::string strShown = TD::CSaveManager::ShownFolder(strWide.c_str()).c_str();
    EXPECT_EQ(strShown.rfind("/home/\xC3\xA9", 0), 0u);
    EXPECT_TRUE(strShown.ends_with("\xC3\xA9" + strEnd)) << strShown;
    EXPECT_NE(strShown.find("\xC3\xA9...\xC3\xA9"), std::string::npos) << "no letter cut";
}

// A file's bare name gives back the name it was made from, and only then.
TEST_F(SaveManagerTest, FileNamesDecodeToTheirProfileNamesOnly)
{
    const auto bare = [](const std::string& _strName)
    {
        const std::string strFile = TD::CSaveManager::EncodeName(_strName.c_str()).c_str();
        return strFile.substr(0, strFile.rfind('.'));
    };
    const std::string strAnn = bare("Ann");
    // The same bits with the last character's filling bit set.
    const std::string strAlphabet = Base::CAlphabetEncoder::GetFileNameAlphabet();
    std::string strFilled = strAnn;
    strFilled.back() = strAlphabet[strAlphabet.find(strFilled.back()) ^ 1u];
    struct SCase
    {
        std::string m_strBare;
        std::string m_strName;
    };
    const SCase cases[] = {
        {strAnn, "Ann"},
        {bare("Zo\xEB"), "Zo\xEB"},
        {bare(std::string(TD::CSaveManager::MaxNameLength, 'w')), std::string(TD::CSaveManager::MaxNameLength, 'w')},
        {bare(std::string(TD::CSaveManager::MaxNameLength + 1, 'w')), ""},
        {bare("A\x01"), ""},
        {bare("A\x85"), ""},
        {strFilled, ""},
        {"x", ""},
        {"", ""},
    };
    for (const SCase& testCase : cases)
        EXPECT_EQ(TD::CSaveManager::DecodeName(testCase.m_strBare.c_str()), testCase.m_strName)
            << testCase.m_strBare;
}

// Profiles whose files cannot be read are skipped at the listing and told
// once each, by the names their files were made from (else by the file's
// name); their files stay as they are, and no new profile takes their place.
TEST_F(SaveManagerTest, ProfilesThatCannotBeReadAreToldOnceByNameAndLeftAsTheyAre)
{
    ASSERT_NE(Saves().CreateNewSave("Bea"), nullptr);
    fs::create_directories(SavesDir());
    // Oldest first: the listing takes the newest first.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {TD::CSaveManager::EncodeName("Cid").c_str(), "not a save"},
        {"x.pvkvunsave", ""},
        {TD::CSaveManager::EncodeName("Zo\xEB").c_str(), "ZKB"},
        {TD::CSaveManager::EncodeName("Ann").c_str(), std::string(200, '\0')},
    };
    const auto now = fs::file_time_type::clock::now();
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        std::ofstream(SavesDir() + "/" + damaged[i].first, std::ios::binary) << damaged[i].second;
        fs::last_write_time(SavesDir() + "/" + damaged[i].first, now - std::chrono::seconds(100 - i));
    }
    const auto contents = [this](const std::string& _strFile)
    {
        std::ifstream file(SavesDir() + "/" + _strFile, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };

    StopGame();
    StartGame();
    EXPECT_EQ(Saves().TakeSkippedProfilesToTell(), 0u) << "nothing listed yet";
    Saves().ParseDirForSaves();
    ASSERT_EQ(Saves().GetProfileCount(), 1u);
    EXPECT_EQ(Saves().GetSave(0)->GetName(), "Bea");
    EXPECT_EQ(Saves().TakeSkippedProfilesToTell(), 4u);
    EXPECT_EQ(Saves().GetSkippedProfiles(), "Ann, Zo\xEB, x.pvkvunsave, ...");
    EXPECT_EQ(Saves().TakeSkippedProfilesToTell(), 0u);
    EXPECT_EQ(Saves().GetSkippedProfiles(), "");
    Saves().ParseDirForSaves();
    EXPECT_EQ(Saves().TakeSkippedProfilesToTell(), 0u) << "told once for the run";

    // A new name over a skipped file is refused; the files stay as they were.
    EXPECT_EQ(Saves().CreateNewSave("Ann"), nullptr);
    EXPECT_EQ(Saves().GetSaveFailure(), "");
    Saves().SetAsCurrentSave("Bea");
    EXPECT_TRUE(Saves().SaveCurrent());
    // A file damaged later is told at the next listing, alone.
    std::ofstream(SavesDir() + "/" + TD::CSaveManager::EncodeName("Dee").c_str()) << "damaged";
    Saves().ParseDirForSaves();
    EXPECT_EQ(Saves().TakeSkippedProfilesToTell(), 1u);
    EXPECT_EQ(Saves().GetSkippedProfiles(), "Dee");
    StopGame();
    for (const auto& [strFile, strBytes] : damaged)
        EXPECT_EQ(contents(strFile), strBytes) << strFile;
    EXPECT_EQ(SaveFiles().size(), damaged.size() + 2);
}

// The story line (two levels) and one challenge category (one level) from files.
class SavedProgressTest : public SaveManagerTest
{
protected:
    Base::CFileName WriteTD(const std::string& _strName, const std::string& _strData) const
    {
        fs::create_directories(m_strUserDir + "/data");
        const Base::CFileName file(Base::CString(m_strUserDir + "/data/" + _strName));
        const Game::SLoaderRow* pRow = TD::FindResourceRow(file.GetExtension().GetString());
        EXPECT_NE(pRow, nullptr);
        EXPECT_TRUE(Game::WriteTextResource(Base::CString(_strData), *pRow, file));
        return file;
    }
    static std::string Step(const std::string& _strFile)
    {
        return "ROOT \r\n{\r\n\tStepFileName " + _strFile + "\r\n}\r\n";
    }
    static std::string Steps(const std::vector<Base::CFileName>& _Files)
    {
        std::string strData = "ROOT \r\n{\r\n\tSteps \r\n\t{\r\n";
        for (const Base::CFileName& file : _Files)
            strData += "\t\tStep " + file.GetFullFileName() + "\r\n";
        return strData + "\t}\r\n}\r\n";
    }
    void LoadProgressions()
    {
        const Base::CFileName one = WriteTD("One.tvklevelinfo", Step("Data\\One.tvklevel"));
        const Base::CFileName two = WriteTD("Two.tvklevelinfo", Step("Data\\Two.tvklevel"));
        const Base::CFileName bonus = WriteTD("Bonus.tvklevelinfo", Step("Data\\Bonus.tvklevel"));
        const Base::CFileName bonusLevels = WriteTD("Bonus.tvkprogression", Steps({bonus}));
        const Base::CFileName category = WriteTD("Bonus.tvkprogressionstep", Step(bonusLevels.GetFullFileName()));
        m_pGame->SetStoryLineFromFile(WriteTD("Story.tvkprogression", Steps({one, two})));
        m_pGame->SetChallengeCategoriesFromFile(WriteTD("Categories.tvkprogression", Steps({category})));
        m_pGame->RunUntil([this] { return !m_pGame->IsLoading(); }, 100);
        ASSERT_EQ(m_pGame->GetStoryLine()->GetCount(), 2u);
        ASSERT_EQ(m_pGame->GetChallengeCategories()->GetCount(), 1u);
        if (!m_pGame->GetAchievementManager()->GetAchievementByName("Winner"))
            m_pGame->GetAchievementManager()->CreateAchievement("Winner", "", "", Base::CFileName());
    }
    TD::CLevelProgression* Bonus() const
    {
        const Game::CProgressionStep* pStep = m_pGame->GetChallengeCategories()->GetStep(0);
        return m_pGame->GetChallengeCategories()->GetChallengeCategory(pStep->GetStepFileName());
    }
};

TEST_F(SavedProgressTest, AProfileSavedByOneRunIsAppliedByTheNext)
{
    LoadProgressions();
    Saves().ParseDirForSaves();
    Game::IProfile* pProfile = Saves().CreateNewSave("Ann");
    ASSERT_NE(pProfile, nullptr);
    m_pGame->GetStoryLine()->GetLevelInfo(0)->Unlock();
    Saves().SetAsCurrentSave(pProfile);
    // A fresh profile locks every level and category.
    EXPECT_TRUE(m_pGame->GetStoryLine()->AreLocked());
    EXPECT_TRUE(m_pGame->GetChallengeCategories()->AreLocked());

    // What a won first level leaves behind.
    TD::CTDLevelInfo* pFirst = m_pGame->GetStoryLine()->GetLevelInfo(0);
    pFirst->Unlock();
    pFirst->m_PlayCount = 1;
    pFirst->m_WonCount = 1;
    pFirst->m_KilledCount = 12;
    pFirst->m_TimePlayed = 3000000;
    pFirst->m_BestScore = 4;
    m_pGame->GetStoryLine()->GetLevelInfo(1)->Unlock();
    m_pGame->GetAchievementManager()->GetAchievementByName("Winner")->Unlock();
    m_pGame->GetStatManager()->m_uPauses = 3;
    m_pGame->GetStatManager()->m_uCowWalkDistance = 123456789;
    m_pGame->GetSoundPlayer()->GetSoundMixer()->SetGeneralVolume(Engine::SoundType::Music, 0.5f);
    m_pGame->RunFrames(3);
    const uint64_t uRunTime = m_pGame->GetRunTime();
    Saves().SaveCurrentSave();

    StopGame();
    StartGame();
    LoadProgressions();
    EXPECT_LT(m_pGame->GetRunTime(), uRunTime);
    Saves().ParseDirForSaves();
    ASSERT_EQ(Saves().GetProfileCount(), 1u);
    int iUnlockedEvents = 0;
    struct SCounter : Game::CAchievement::UnlockedSubscriber
    {
        explicit SCounter(int& _iCount) : m_iCount(_iCount) {}
        void operator()(Game::CAchievement*) override { ++m_iCount; }
        int& m_iCount;
    } counter(iUnlockedEvents);
    Game::CAchievement* pWinner = m_pGame->GetAchievementManager()->GetAchievementByName("Winner");
    pWinner->RegisterToEventUnlocked(&counter);
    Saves().SetAsCurrentSave("Ann");
    pWinner->UnregisterFromEventUnlocked(&counter);

    TD::CLevelProgression& story = *m_pGame->GetStoryLine();
    EXPECT_FALSE(story.GetLevelInfo(0)->IsLocked());
    EXPECT_FALSE(story.GetLevelInfo(1)->IsLocked()) << "the next level is unlocked";
    EXPECT_EQ(story.GetCurrentIndex(), 1u);
    EXPECT_FALSE(story.IsOver()) << "the last level is not won yet";
    EXPECT_EQ(story.GetLevelInfo(0)->m_WonCount, 1u);
    EXPECT_EQ(story.GetLevelInfo(0)->m_KilledCount, 12u);
    EXPECT_EQ(story.GetLevelInfo(0)->m_TimePlayed, 3000000u);
    EXPECT_EQ(story.GetLevelInfo(0)->m_BestScore, 4u);
    EXPECT_TRUE(Bonus()->GetLevelInfo(0)->IsLocked());
    EXPECT_TRUE(m_pGame->GetChallengeCategories()->GetStep(0)->IsLocked());
    EXPECT_FALSE(pWinner->IsLocked());
    EXPECT_EQ(iUnlockedEvents, 0) << "unlocked silently";
    EXPECT_EQ(m_pGame->GetStatManager()->m_uPauses, 3u);
    EXPECT_EQ(m_pGame->GetStatManager()->m_uCowWalkDistance, 123456789u);
    EXPECT_GE(m_pGame->GetRunTime(), uRunTime);
    EXPECT_FLOAT_EQ(m_pGame->GetSoundPlayer()->GetSoundMixer()->GetGeneralVolume(Engine::SoundType::Music), 0.5f);

    // A won last level ends the story line; an unlocked bonus level opens its category.
    story.GetLevelInfo(1)->m_WonCount = 1;
    Bonus()->GetLevelInfo(0)->Unlock();
    Saves().SaveCurrentSave();
    Saves().SetAsCurrentSave("Ann");
    EXPECT_TRUE(story.IsOver());
    EXPECT_EQ(story.GetCurrentIndex(), 1u);
    EXPECT_FALSE(m_pGame->GetChallengeCategories()->GetStep(0)->IsLocked());
}
} // namespace
