#include "tests/engine/resources/ResourceTestSupport.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/PvkDocument.h"
#include "engine/resources/PvkMasterFileLoader.h"
#include "engine/resources/ResourceHeader.h"

#include "foundation/Exception.h"

#include <filesystem>

using namespace Engine;
using namespace ResourceTest;

using ResourceTest::U32;

namespace
{
} // namespace

TEST(MasterFileData, EntriesByExactPath)
{
    CMasterFileData data;
    const Base::CFileName path("Data/Maps/Farm.tvkmap");
    EXPECT_EQ(data.Get(path), Base::CCRC32::Null());
    data.Set(path, Base::CCRC32(5));
    data.Set(Base::CFileName("Data/Other.tvkmap"), Base::CCRC32(6));
    data.Set(Base::CFileName("Data\\Maps\\Farm.tvkmap"), Base::CCRC32(7));
    EXPECT_EQ(data.GetEntryCount(), 2u);
    EXPECT_EQ(data.Get(path).GetValue(), 7u);
    EXPECT_EQ(data.GetPathCRC(0), Base::CCRC32("Data\\Maps\\Farm.tvkmap", 21));
    // Another letter case is another path: that file is not checked.
    EXPECT_EQ(data.Get(Base::CFileName("data/maps/farm.tvkmap")), Base::CCRC32::Null());
}

class CMasterFileTest : public CResourceManagerTest
{
protected:
    std::string SaveMasterFile(const CMasterFileData& _Data, const std::string& _strName)
    {
        CTypedResourceHandle<CMasterFileData> handle = m_pManager->GetResource<CMasterFileData>("tmp master");
        for (size_t i = 0; i < _Data.GetEntryCount(); ++i)
            handle->AddEntry(_Data.GetPathCRC(i), _Data.GetDataCRC(i));
        m_pManager->SaveResource(handle, FileOf(_strName));
        return ReadFile(PathOf(_strName));
    }

    CTypedResourceHandle<CMasterFileData> LoadMasterFile(const std::string& _strBytes)
    {
        WriteFile(PathOf("load.pvkmasterfile"), _strBytes);
        m_pManager->SetDeferredLoading(false);
        return m_pManager->LoadResource(FileOf("load.pvkmasterfile"));
    }

    // Starts the manager again with a master file and the check level 2.
    void RestartWithMasterFile(const std::string& _strName)
    {
        TearDown();
        Calls().clear();
        StartManager(ResourceCheck::UseMasterFile, FileOf(_strName));
        EXPECT_EQ(m_pManager->GetQueuedLoadCount(), 1u) << "the master file is requested at the start";
        Drain();
        ASSERT_NE(m_pManager->GetMasterFileData(), nullptr);
    }
};

TEST_F(CMasterFileTest, OneEntryGivesA40ByteDataPart)
{
    CMasterFileData data;
    data.AddEntry(Base::CCRC32(0x11223344u), Base::CCRC32(0x55667788u));
    const std::string strBytes = SaveMasterFile(data, "one.pvkmasterfile");
    ASSERT_EQ(strBytes.size(), CResourceHeader::BinarySize + 40);
    EXPECT_EQ(strBytes.substr(0, 7), std::string("ZKBpvk\0", 7));
    EXPECT_EQ(strBytes.substr(7, 11), std::string("masterfile\0", 11));
    const std::string strData = strBytes.substr(CResourceHeader::BinarySize);
    EXPECT_EQ(strData.substr(0, 12), U32(CPvkDocument::RootId) + U32(24) + U32(1));
    EXPECT_EQ(strData.substr(16, 12), U32(MasterFileCRCsChunkId) + U32(8) + U32(0));
    EXPECT_EQ(strData.substr(32), U32(0x11223344u) + U32(0x55667788u));

    CTypedResourceHandle<CMasterFileData> back = LoadMasterFile(strBytes);
    ASSERT_EQ(back->GetEntryCount(), 1u);
    EXPECT_EQ(back->GetPathCRC(0).GetValue(), 0x11223344u);
    EXPECT_EQ(back->GetDataCRC(0).GetValue(), 0x55667788u);
}

TEST_F(CMasterFileTest, AFlippedSignatureByteNamesTheMasterFile)
{
    std::string strBytes = SaveMasterFile(CMasterFileData(), "flip.pvkmasterfile");
    strBytes[1] = 'X';
    EXPECT_CHECK_FAILS(LoadMasterFile(strBytes), " (reading " + PathOf("load.pvkmasterfile") + ")");
    EXPECT_CHECK_FAILS(LoadMasterFile(strBytes), "0 failed\n Invalid file signature \nin ");
}

TEST_F(CMasterFileTest, MissingOrShortTables)
{
    // No "CRCS" chunk: an empty table. A partial last entry: missing bytes are 0.
    const std::string strEmpty =
        U32(CPvkDocument::RootId) + U32(16) + U32(1) + U32(0) + U32(7) + U32(0) + U32(0) + U32(0);
    const std::string strShort = U32(CPvkDocument::RootId) + U32(28) + U32(1) + U32(0) +
                                 U32(MasterFileCRCsChunkId) + U32(12) + U32(0) + U32(0) + U32(1) + U32(2) +
                                 std::string("\x03\x00", 2);
    struct SCase
    {
        std::string m_strData;
        size_t m_uEntries;
    };
    for (const SCase& testCase : {SCase{strEmpty, 0}, SCase{strShort, 2}, SCase{"", 0}})
    {
        CResourceHeader header;
        header.SetFormat(1);
        Base::CBuffer buffer;
        {
            Base::CStreamWriter writer(buffer);
            header.Write(writer);
            writer.Write(Base::CString(testCase.m_strData));
        }
        CTypedResourceHandle<CMasterFileData> handle =
            LoadMasterFile(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()));
        ASSERT_EQ(handle->GetEntryCount(), testCase.m_uEntries);
        if (testCase.m_uEntries == 2)
        {
            EXPECT_EQ(handle->GetPathCRC(1).GetValue(), 3u);
            EXPECT_EQ(handle->GetDataCRC(1).GetValue(), 0u);
        }
        handle.Release();
    }
}

TEST_F(CMasterFileTest, SavesAreRecordedAndChecked)
{
    // An empty master file, then the manager restarted on it.
    SaveMasterFile(CMasterFileData(), "Master.pvkmasterfile");
    RestartWithMasterFile("Master.pvkmasterfile");

    // Two saves under one path keep one entry with the newer CRC.
    CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("doc");
    handle->m_strText = "first";
    m_pManager->SaveResource(handle, FileOf("doc.tvkfake"));
    handle->m_strText = "second";
    const Base::CCRC32 crc = m_pManager->SaveResource(handle, FileOf("doc.tvkfake"));
    handle->m_strText = "raw";
    const Base::CCRC32 rawCRC = m_pManager->SaveResource(handle, FileOf("raw.fake"));
    CMasterFileData* pMaster = m_pManager->GetMasterFileData();
    EXPECT_EQ(pMaster->GetEntryCount(), 2u);
    EXPECT_EQ(pMaster->Get(FileOf("doc.tvkfake")), crc);
    EXPECT_EQ(pMaster->Get(FileOf("raw.fake")), rawCRC);
    handle.Release();

    // A failed save keeps the recorded CRC.
    const Base::CFileName nowhere(m_strDir + "/nowhere/doc.tvkfake");
    pMaster->Set(nowhere, Base::CCRC32(99));
    CTypedResourceHandle<CFakeResource> other = m_pManager->GetResource<CFakeResource>("other");
    m_pManager->SaveResource(other, nowhere);
    EXPECT_EQ(pMaster->Get(nowhere).GetValue(), 99u);
    other.Release();

    // The master file is written by SaveMasterFile only, without its own entry.
    m_pManager->SaveMasterFile();
    RestartWithMasterFile("Master.pvkmasterfile");
    EXPECT_EQ(m_pManager->GetMasterFileData()->GetEntryCount(), 3u);
    EXPECT_EQ(m_pManager->GetMasterFileData()->Get(FileOf("Master.pvkmasterfile")), Base::CCRC32::Null());

    // Files that match load at level 2.
    m_pManager->SetDeferredLoading(false);
    EXPECT_EQ(CTypedResourceHandle<CFakeResource>(m_pManager->LoadResource(FileOf("doc.tvkfake")))->m_strText,
              "second");

    // A file whose header and data agree but differ from the master file fails.
    CTypedResourceHandle<CFakeResource> changed = m_pManager->GetResource<CFakeResource>("changed");
    changed->m_strText = "changed";
    CFakeSaver saver;
    saver.SaveToFile(changed, FileOf("doc.tvkfake"),
                     *m_pManager->GetSaverManager()->GetResourceInfo("tvkfake"));
    changed.Release();
    try
    {
        m_pManager->LoadResource(FileOf("doc.tvkfake"));
        ADD_FAILURE() << "no exception";
    }
    catch (const Base::CException& exception)
    {
        EXPECT_EQ(exception.GetMessage(), PathOf("doc.tvkfake") + " : File data is corrupted");
    }

    // A file without header whose content changed fails at level 2 only.
    WriteFile(PathOf("raw.fake"), "RAW");
    for (ResourceCheck::Type eLevel : {ResourceCheck::None, ResourceCheck::DataCRC})
    {
        m_pManager->SetCheckLevel(eLevel);
        EXPECT_EQ(
            CTypedResourceHandle<CFakeResource>(m_pManager->LoadResource(FileOf("raw.fake")))->m_strText,
            "RAW");
    }
    m_pManager->SetCheckLevel(ResourceCheck::UseMasterFile);
    EXPECT_THROW(m_pManager->LoadResource(FileOf("raw.fake")), Base::CException);

    // A path the master file does not list loads at level 2.
    WriteFile(PathOf("unlisted.fake"), "free");
    EXPECT_EQ(
        CTypedResourceHandle<CFakeResource>(m_pManager->LoadResource(FileOf("unlisted.fake")))->m_strText,
        "free");
    // Stop succeeds although the manager holds the master file.
}

// A streamed file (music) is compared with the master file as it opens, at
// level 2 only: a changed one is refused by name, every time it is asked for;
// an unchanged or unlisted one streams.
TEST_F(CMasterFileTest, StreamedFilesAreCheckedToo)
{
    CMasterFileData data;
    data.Set(FileOf("Menu.stream"), Base::CCRC32("menu music", 10));
    data.Set(FileOf("Won.stream"), Base::CCRC32("won music!", 10));
    SaveMasterFile(data, "Master.pvkmasterfile");
    RestartWithMasterFile("Master.pvkmasterfile");
    // Menu.stream replaced by Won.stream.
    WriteFile(PathOf("Menu.stream"), "won music!");
    WriteFile(PathOf("Won.stream"), "won music!");
    WriteFile(PathOf("Free.stream"), "not listed");
    for (int iAttempt = 0; iAttempt < 2; ++iAttempt)
    {
        try
        {
            m_pManager->StreamResource(FileOf("Menu.stream"));
            ADD_FAILURE() << "no exception";
        }
        catch (const Base::CException& exception)
        {
            EXPECT_EQ(exception.GetMessage(), PathOf("Menu.stream") + " : File data is corrupted");
        }
    }
    EXPECT_EQ(m_pManager->GetStreamCount(), 0u);
    for (const char* pName : {"Won.stream", "Free.stream"})
    {
        CTypedResourceHandle<CFakeResource> stream = m_pManager->StreamResource(FileOf(pName));
        ASSERT_TRUE(stream.IsValid()) << pName;
        // Read from the start after the check.
        EXPECT_EQ(stream->m_pStreamReader->Read(10), ReadFile(PathOf(pName))) << pName;
    }
    m_pManager->SetCheckLevel(ResourceCheck::DataCRC);
    EXPECT_TRUE(CTypedResourceHandle<CFakeResource>(m_pManager->StreamResource(FileOf("Menu.stream"))).IsValid());
}

namespace
{
const char* const OracleSample = "Sample text\r\nwith two lines\r\n";
const char* const OracleRaw = "raw bytes, no header";

// The fixtures of tests/data/resources/oracle: Sample.tvkfake and Raw.fake were
// written by our saver (this test saves them again and compares), Tampered.fake
// was changed after MasterFile.pvkmasterfile was made by make_masterfile.py:
//
//   python3 tests/engine/resources/make_masterfile.py tests/data
//       resources/oracle/MasterFile.pvkmasterfile resources/oracle/Sample.tvkfake
//       resources/oracle/Raw.fake resources/oracle/Tampered.fake
class CCurrentFolder
{
public:
    explicit CCurrentFolder(const std::string& _strFolder) : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(_strFolder);
    }
    ~CCurrentFolder() { std::filesystem::current_path(m_Previous); }

private:
    std::filesystem::path m_Previous;
};
} // namespace

TEST_F(CMasterFileTest, MasterFileMadeByAnIndependentToolChecksOurFiles)
{
    // Our saver still makes the fixture files byte for byte.
    CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("oracle");
    handle->m_strText = OracleSample;
    m_pManager->SaveResource(handle, FileOf("Sample.tvkfake"));
    handle->m_strText = OracleRaw;
    m_pManager->SaveResource(handle, FileOf("Raw.fake"));
    handle.Release();
    const std::string strOracle = TestSupport::DataPath("resources/oracle/");
    EXPECT_EQ(ReadFile(PathOf("Sample.tvkfake")), ReadFile(strOracle + "Sample.tvkfake"));
    EXPECT_EQ(ReadFile(PathOf("Raw.fake")), ReadFile(strOracle + "Raw.fake"));

    // Our saver writes the tool's master file back byte for byte.
    const std::string strMaster = ReadFile(strOracle + "MasterFile.pvkmasterfile");
    CTypedResourceHandle<CMasterFileData> master = LoadMasterFile(strMaster);
    EXPECT_EQ(master->GetEntryCount(), 3u);
    EXPECT_EQ(SaveMasterFile(*master, "Copy.pvkmasterfile"), strMaster);
    master.Release();

    // Checked against it, the fixtures load and the tampered one is refused.
    CCurrentFolder folder(TestSupport::DataPath(""));
    TearDown();
    StartManager(ResourceCheck::UseMasterFile, Base::CFileName("resources/oracle/MasterFile.pvkmasterfile"));
    Drain();
    m_pManager->SetDeferredLoading(false);

    const CMasterFileData* pMaster = m_pManager->GetMasterFileData();
    ASSERT_NE(pMaster, nullptr);
    for (const char* pPath : {"resources/oracle/Sample.tvkfake", "resources\\oracle\\Raw.fake"})
    {
        EXPECT_NE(pMaster->Get(Base::CFileName(pPath)), Base::CCRC32::Null()) << pPath;
        CTypedResourceHandle<CFakeResource> loaded = m_pManager->LoadResource(Base::CFileName(pPath));
        EXPECT_TRUE(loaded->IsLoaded()) << pPath;
    }
    EXPECT_THROW(m_pManager->LoadResource(Base::CFileName("resources/oracle/Tampered.fake")),
                 Base::CException);
}
