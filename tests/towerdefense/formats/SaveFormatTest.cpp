// The save file format: golden bytes built independently (make_saves.py), the
// reader's bounds, damaged files in the save folder, and a write cut short.

#include "tests/towerdefense/formats/TDFormatTest.h"

#include "towerdefense/formats/PvkSaveLoader.h"
#include "towerdefense/formats/TDSaveData.h"
#include "towerdefense/level/SaveManager.h"

#include "engine/resources/PvkDocument.h"
#include "engine/resources/ResourceHeader.h"

#include "foundation/CRC32.h"
#include "foundation/NativePath.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
using TD::CTDSaveData;

// The profile of the golden fixture (make_saves.py).
void FillGolden(CTDSaveData& _Data)
{
    _Data.m_Name = "Ann";
    _Data.m_uTimeValue = 7;
    // The times here and in the play time below are above 4294967295, the 32-bit maximum, so a
    // writer or reader that cut them to 32 bits would fail the comparison.
    _Data.m_LevelRecords = {
        {0x11223344, 5, 2, 3, 120, 900, 40, 850, 123456789012ull, 9},
        {0xA1B2C3D4, 1, 1, 0, 7, 50, 3, 20, 5000000, 0},
    };
    _Data.m_UnlockedAchievements = {0xDEADBEEF, 0x01020304};
    _Data.m_uPlayTime = 987654321098ull;
    _Data.m_uTowersOverclocked = 11;
    _Data.m_uElementsBuilt = 22;
    _Data.m_uElementsScrapped = 33;
    _Data.m_uZapperBreaks = 44;
    _Data.m_uCowsKept = 55;
    _Data.m_uCowsLost = 66;
    _Data.m_uPauses = 77;
    _Data.m_uBestBombKills = 88;
    _Data.m_uCowWalkDistance = 1000000001;
    _Data.m_uCowRunDistance = 2000000002;
    // This value and the next lie between 2147483647 and 4294967295: they fit an unsigned 32-bit
    // integer but would turn negative if handled as signed.
    _Data.m_uCowFlightDistance = 3000000003;
    _Data.m_uZappingTime = 4000000004;
    _Data.m_fMusicVolume = 0.25f;
    _Data.m_fFxVolume = 0.75f;
    _Data.m_bFullScreen = false;
}

// A file that can't be opened gives an empty string and no error, which is why callers assert that
// the result isn't empty before comparing with it. The stream buffer iterators copy each byte,
// whitespace included.
std::string ReadBytes(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& _strPath, const std::string& _strBytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete on
    // return. The folder must already exist, as a failed open goes unreported.
    std::ofstream(_strPath, std::ios::binary) << _strBytes;
}

// The data part of a save of the profile.
std::string SaveData(const CTDSaveData& _Data)
{
    Base::CBuffer buffer;
    {
        Base::CStreamWriter writer(buffer);
        TD::CPvkSaveSaver::WriteData(_Data, writer);
        // The bytes have to be out of the writer before the buffer is read below; the inner scope
        // also ends the writer before that.
        writer.Flush();
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// A binary resource file of the type around the data, with valid CRCs.
std::string Wrap(const std::string& _strData, const std::string& _strType = "vunsave")
{
    Engine::CResourceHeader header(false);
    header.SetFormat(1);
    header.SetFormatText("pvk");
    header.SetTypeText(Base::CString(_strType));
    header.SetVersion(1, 1);
    header.SetDataLength(uint32_t(_strData.size()));
    // Length and CRC are taken from the data as passed in. Damage done before wrapping therefore
    // carries a matching CRC and gets as far as the chunk reader, while damage done afterwards is
    // caught by the CRC checks.
    header.SetDataCRC(Base::CCRC32(_strData.data(), uint32_t(_strData.size())));
    Base::CBuffer buffer;
    {
        Base::CStreamWriter writer(buffer);
        header.Write(writer);
        writer.Flush();
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()) + _strData;
}

void PutU32(std::string& _strBytes, size_t _uOffset, uint32_t _uValue)
{
    // Lowest byte first: 0x7FFFFFF0 is stored as F0 FF FF 7F. The four bytes are overwritten in
    // place, so the string must already reach past the offset by four.
    for (int i = 0; i < 4; ++i)
        _strBytes[_uOffset + i] = char((_uValue >> (8 * i)) & 0xFF);
}

class SaveFormatTest : public TDTest::CTDFormatTest
{
protected:
    TD::CTDSave::DataHandle LoadNow(const Base::CFileName& _File) { return Load<CTDSaveData>(_File, false); }
};

// Writer and reader are each held against the fixture, not against each other. The loaded file is
// the fixture, not the one just saved, so a mistake made the same way on both sides can't cancel
// out.
TEST_F(SaveFormatTest, WritesAndReadsTheGoldenBytes)
{
    const std::string strGolden = ReadBytes(TestSupport::DataPath("saves/Golden.pvkvunsave"));
    ASSERT_FALSE(strGolden.empty());

    TD::CTDSave::DataHandle data = m_pManager->GetResource<CTDSaveData>("Made in memory");
    FillGolden(*data);
    const Base::CFileName file = FileOf("Golden.pvkvunsave");
    m_pManager->SaveResource(data, file);
    EXPECT_EQ(ReadFile(file), strGolden);

    CTDSaveData expected;
    FillGolden(expected);
    TD::CTDSave::DataHandle loaded = LoadNow(Base::CFileName(Base::CString(TestSupport::DataPath("saves/Golden.pvkvunsave"))));
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded->m_Name, expected.m_Name);
    EXPECT_EQ(loaded->m_uTimeValue, 7u);
    EXPECT_EQ(loaded->m_LevelRecords, expected.m_LevelRecords);
    EXPECT_EQ(loaded->m_UnlockedAchievements, expected.m_UnlockedAchievements);
    EXPECT_EQ(loaded->m_uPlayTime, expected.m_uPlayTime);
    // Serialising both sides compares the fields without naming them; the byte comparison above
    // has already tied the writer's output to the fixture.
    EXPECT_EQ(SaveData(*loaded), SaveData(expected)); // every counter and option
    EXPECT_FALSE(loaded->m_bFullScreen);
    EXPECT_FLOAT_EQ(loaded->m_fMusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(loaded->m_fFxVolume, 0.75f);
}

TEST(SaveFixturesTest, AreFoundFromAnyFolderWithoutCtest)
{
    // As a suite started by hand sees it: no QM_TEST_DATA, another working folder.
    const char* pData = std::getenv("QM_TEST_DATA");
    // The value is copied because the pointer from getenv may no longer be valid once the
    // environment changes. The optional keeps "not set" apart from "set but empty".
    const std::optional<std::string> previousData = pData ? std::optional<std::string>(pData) : std::nullopt;
    const std::filesystem::path previousFolder = std::filesystem::current_path();
    unsetenv("QM_TEST_DATA");
    std::filesystem::current_path(TestSupport::MakeTempDir("elsewhere"));
    // Looked up while the other folder is current, so a path that only worked relative to the
    // starting folder would fail. The result is kept and checked after the restore, because
    // environment and working folder belong to the whole process and later tests use them.
    const bool bFound = std::filesystem::is_regular_file(TestSupport::DataPath("saves/Golden.pvkvunsave"));
    std::filesystem::current_path(previousFolder);
    if (previousData)
        setenv("QM_TEST_DATA", previousData->c_str(), 1);
    EXPECT_TRUE(bFound);
}

// Counters that the old chunk does hold are checked next to the absent ones, so a reader that
// rejected the whole chunk for being short would fail too.
TEST_F(SaveFormatTest, AnOlderStatisticsChunkLeavesTheLastTwoCountersAtZero)
{
    TD::CTDSave::DataHandle loaded = LoadNow(Base::CFileName(Base::CString(TestSupport::DataPath("saves/Legacy.pvkvunsave"))));
    ASSERT_TRUE(loaded.IsValid());
    EXPECT_EQ(loaded->m_Name, "Old");
    EXPECT_EQ(loaded->m_uPauses, 77u);
    EXPECT_EQ(loaded->m_uZapperBreaks, 44u);
    EXPECT_EQ(loaded->m_uBestBombKills, 0u);
    EXPECT_EQ(loaded->m_uPlayTime, 0u);
    EXPECT_TRUE(loaded->m_bFullScreen);
    EXPECT_EQ(loaded->m_LevelRecords.size(), 1u);
}

TEST_F(SaveFormatTest, TheReaderStaysInsideEachChunk)
{
    // A level child one byte short is skipped; a short OPTN keeps the defaults;
    // a STAT that ends inside a field keeps that field's default.
    CTDSaveData source;
    FillGolden(source);
    // Valid data is parsed, edited as a chunk tree and written again, so the chunk sizes match
    // their shortened contents. What is tested is a chunk with too little in it, not one with a
    // wrong size.
    std::string strData = SaveData(source);
    Base::CBuffer bytes;
    bytes.Append(strData.data(), uint32_t(strData.size()));

    Engine::CPvkDocument document(0);
    {
        Base::CStreamReader reader(bytes);
        document.Read(reader);
    }
    Engine::CPvkChunk* pRoot = document.GetRoot();
    Engine::CPvkChunk* pLevels = pRoot->FindChild(TD::SaveChunk::Levels);
    Engine::CPvkChunk* pShort = pLevels->AddChild(0x55555555);
    // A level record takes 27 bytes, so 26 is the nearest length that must be refused. The id
    // differs from both golden ids; if accepted, it would appear as a third record and break the
    // comparison below.
    for (int i = 0; i < 26; ++i)
        pShort->GetWriter() << uint8_t(1);
    Engine::CPvkChunk* pOptions = pRoot->FindChild(TD::SaveChunk::Options);
    // The chunk is replaced and not appended to, so that its contents are just the two volumes,
    // with nothing for the full-screen option.
    pRoot->RemoveChild(pOptions);
    pRoot->AddChild(TD::SaveChunk::Options)->GetWriter() << 0.5f << 0.5f;
    Engine::CPvkChunk* pStats = pRoot->FindChild(TD::SaveChunk::Statistics);
    pRoot->RemoveChild(pStats);
    // Two whole values, then two bytes of a field that needs more. Unlike the short options, the
    // values before the cut are kept: 99 must arrive as the zapping time.
    pRoot->AddChild(TD::SaveChunk::Statistics)->GetWriter() << uint32_t(7) << uint64_t(99) << uint16_t(1);

    Base::CBuffer changed;
    {
        Base::CStreamWriter writer(changed);
        document.Write(writer);
        writer.Flush();
    }
    CTDSaveData data;
    TD::CPvkSaveLoader::ReadData(data, changed);
    EXPECT_EQ(data.m_LevelRecords, source.m_LevelRecords);
    // The default of 1.0, not the 0.5 that was written: a short options chunk is dropped as a
    // whole instead of being read as far as it goes.
    EXPECT_FLOAT_EQ(data.m_fFxVolume, 1.0f);
    EXPECT_TRUE(data.m_bFullScreen);
    EXPECT_EQ(data.m_uZappingTime, 99u);
    EXPECT_EQ(data.m_uCowsLost, 0u);
}

TEST_F(SaveFormatTest, DamagedFilesInTheSaveFolderAreReportedAndSkipped)
{
    CTDSaveData good;
    FillGolden(good);
    const std::string strData = SaveData(good);
    const std::string strGood = Wrap(strData);

    struct SCase
    {
        std::string m_strName;
        std::string m_strBytes;
        std::string m_strCause;
    };
    // Entries 1, 2, 4 and 5 are patched by index below, so new cases belong after these or the
    // indices must move with them. The cut files are appended and shift nothing.
    std::vector<SCase> cases = {
        {"empty", "", "too short"},
        {"badheadercrc", strGood, "header CRC"},
        {"baddatacrc", strGood, "data CRC"},
        {"othertype", Wrap(strData, "masterfile"), "type \"masterfile\""},
        {"chunkpastend", "", "past the end"},
        {"noname", "", "no NAME"},
        {"lengthshort", strGood.substr(0, strGood.size() - 1), "data bytes"},
    };
    // The header cut after each of its fields (and inside the signature).
    for (size_t uCut : {2, 3, 7, 39, 43, 47, 51, 55, 58})
        cases.push_back({"cut" + std::to_string(uCut), strGood.substr(0, uCut), "too short"});
    // Byte 56 is still in the header, as the cuts at 55 and 58 show. The data and its CRC stay
    // intact, so the header check has to be the one that objects. XOR with a non-zero mask changes
    // the byte whatever it held.
    cases[1].m_strBytes[56] ^= 0x10;
    cases[2].m_strBytes.back() ^= 0x01;
    {
        std::string strBad = strData;
        // Far more than the data holds, yet still positive as a signed 32-bit number. It is
        // wrapped afterwards, so the CRCs match and only the chunk bounds can reveal it.
        PutU32(strBad, 4, 0x7FFFFFF0u); // the root's size
        cases[4].m_strBytes = Wrap(strBad);
        CTDSaveData nameless;
        std::string strNameless = SaveData(nameless);
        PutU32(strNameless, 16, 0x4E4F4E45); // "NONE" in NAME's place
        cases[5].m_strBytes = Wrap(strNameless);
    }

    std::filesystem::create_directories(m_strDir + "/Saves");
    for (const SCase& entry : cases)
        WriteBytes(m_strDir + "/Saves/" + entry.m_strName + ".pvkvunsave", entry.m_strBytes);
    // A folder whose name ends like a save must not become a profile or trip a check.
    std::filesystem::create_directories(m_strDir + "/Saves/folder.pvkvunsave");
    WriteBytes(m_strDir + "/Saves/good1.pvkvunsave", strGood);
    good.m_Name = "Bea";
    WriteBytes(m_strDir + "/Saves/good2.pvkvunsave", Wrap(SaveData(good)));

    for (Engine::ResourceCheck::Type eLevel : {Engine::ResourceCheck::None, Engine::ResourceCheck::UseMasterFile})
    {
        SCOPED_TRACE(int(eLevel));
        // Each check level has to report each damaged file once; lines left over from the first
        // pass would make the second count 2.
        m_LogLines.m_Lines.clear();
        m_pManager->SetCheckLevel(eLevel);
        TD::CSaveManager saves;
        EXPECT_NO_CHECK_FAILURE(saves.LoadAll(Base::CDirName(Base::CString(m_strDir + "/Saves")), "pvkvunsave"));
        std::vector<std::string> names;
        for (uint32_t i = 0; i < saves.GetProfileCount(); ++i)
            names.push_back(saves.GetSave(i)->GetName());
        // The order in which a folder lists its files isn't fixed.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bea"}));
        for (const SCase& entry : cases)
        {
            // Folder and extension around the name keep similar cases apart: "cut3" doesn't match
            // the line for "cut39".
            const std::string strFile = "/Saves/" + entry.m_strName + ".pvkvunsave is skipped: ";
            EXPECT_EQ(std::count_if(m_LogLines.m_Lines.begin(), m_LogLines.m_Lines.end(),
                                    [&](const std::string& _strLine) {
                                        return _strLine.find("[Error] ") != std::string::npos &&
                                               _strLine.find(strFile) != std::string::npos &&
                                               _strLine.find(entry.m_strCause) != std::string::npos;
                                    }),
                      1)
                << entry.m_strName;
        }
    }
}

TEST_F(SaveFormatTest, AWriteCutShortKeepsTheOldSave)
{
    TD::CSaveManager saves;
    const Base::CFileName file = FileOf("Saves/Jk.pvkvunsave");
    Game::IProfile* pProfile = saves.AddProfile(file, "A");
    ASSERT_NE(pProfile, nullptr);
    const std::string strOld = ReadFile(file);
    ASSERT_FALSE(strOld.empty());

    // A child whose file-size limit cuts the temporary file: the write fails
    // part-way (a bigger profile than the limit allows).
    auto& data = *static_cast<TD::CTDSave*>(pProfile)->GetData();
    // 500 records of 27 bytes are at least 13500 bytes, far above the 100 spare bytes the child
    // gets. The parent's profile keeps them for the final save.
    data.m_LevelRecords.resize(500);
    // The limit applies to a whole process and a lowered hard limit can't normally be raised
    // again, so it is set in a child and the parent can still write afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // By default this signal ends the process; ignored, it lets the write return an error that
        // the saver can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{uint64_t(strOld.size() + 100), uint64_t(strOld.size() + 100)};
        setrlimit(RLIMIT_FSIZE, &limit);
        pProfile->Save();
        // The child's log lines exist only in its own memory, so it checks them itself and passes
        // the answer on as its exit code.
        const bool bErrorLogged = LoggedAt("could not be saved", "Error");
        // Leaves at once, without running the destructors, exit handlers and remaining tests
        // inherited from the parent.
        _exit(bErrorLogged ? 0 : 1);
    }
    int iStatus = 0;
    ASSERT_EQ(waitpid(child, &iStatus, 0), child);
    ASSERT_TRUE(WIFEXITED(iStatus));
    EXPECT_EQ(WEXITSTATUS(iStatus), 0) << "the failed write logs its error";
    EXPECT_EQ(ReadFile(file), strOld);
    // The temporary file is the save's name with "~" added; a failed write must not leave it
    // behind.
    EXPECT_FALSE(std::filesystem::exists(Base::ToNativePath(file.GetFullFileName()) + "~"));

    // The next start lists the old save; a save that succeeds replaces it whole.
    {
        TD::CSaveManager next;
        next.LoadAll(Base::CDirName(Base::CString(m_strDir + "/Saves")), "pvkvunsave");
        ASSERT_EQ(next.GetProfileCount(), 1u);
        EXPECT_EQ(next.GetSave(0)->GetName(), "A");
    }
    pProfile->Save();
    const std::string strNew = ReadFile(file);
    // Each record adds its 27 bytes plus its chunk's own header, hence strictly greater.
    EXPECT_GT(strNew.size(), strOld.size() + 500 * 27);
    Base::CString strCause;
    EXPECT_TRUE(TD::CPvkSaveLoader::CheckFile(file, strCause)) << strCause;
}
} // namespace
