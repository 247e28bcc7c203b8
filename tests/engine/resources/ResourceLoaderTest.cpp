/*
 * Tests of loading and saving whole files through the resource manager, with a fake resource whose
 * data is plain text. SaveSample writes a file and returns its bytes, a test may change them on
 * disk, and LoadText loads the file at a chosen check level. At level None damage goes through,
 * while DataCRC and UseMasterFile must refuse it. Calls() shows what the loader was given in the
 * end. The last tests use a saver or loader directly, without the manager's load and save calls.
 */
#include "tests/engine/resources/ResourceTestSupport.h"

#include "engine/resources/ResourceHeader.h"

#include "foundation/Exception.h"
#include "foundation/Logger.h"

#include <filesystem>

using namespace Engine;
using namespace ResourceTest;

namespace
{
// Loads the file at once at the given level; the handle is released again.
std::string LoadText(CResourceManager& _Manager, const Base::CFileName& _File, ResourceCheck::Type _eLevel)
{
    // Both settings belong to the manager and stay in force after the call, so each call sets them
    // before it loads.
    _Manager.SetDeferredLoading(false);
    _Manager.SetCheckLevel(_eLevel);
    // The handle ends with this function. The tests count on that: the next call for the same file
    // must read it again, at its own level.
    CTypedResourceHandle<CFakeResource> handle = _Manager.LoadResource(_File);
    return handle->m_strText;
}
} // namespace

class CResourceLoaderTest : public CResourceManagerTest
{
protected:
    // Saves a "tvkfake" file (text header) with the given data and returns its bytes.
    std::string SaveSample(const std::string& _strName, const std::string& _strData)
    {
        CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("sample");
        handle->m_strText = _strData;
        m_pManager->SaveResource(handle, FileOf(_strName));
        // The extension decides the form: "tvkfake" puts a header before the data, while "fake"
        // gives the data alone.
        return ReadFile(PathOf(_strName));
    }
};

TEST_F(CResourceLoaderTest, SavedFileCarriesATextHeaderAndLoadsBack)
{
    const std::string strBytes = SaveSample("a.tvkfake", "ROOT \r\n{\r\n}\r\n");
    Base::CBuffer buffer;
    buffer.Assign(strBytes.data(), uint32_t(strBytes.size()));
    Base::CStreamReader reader(buffer);
    CResourceHeader header(true);
    header.Read(reader);
    EXPECT_EQ(header.GetFormatText(), "tvk");
    EXPECT_EQ(header.GetTypeText(), "fake");
    EXPECT_EQ(header.GetVersion(), 0x10001u);
    EXPECT_EQ(header.GetDataLength(), 13u);
    EXPECT_EQ(header.GetDataCRC(), Base::CCRC32("ROOT \r\n{\r\n}\r\n", 13));
    // After the header is read, the reader stands at the first byte of data.
    EXPECT_EQ(strBytes.substr(reader.GetPosition()), "ROOT \r\n{\r\n}\r\n");

    for (ResourceCheck::Type eLevel :
         {ResourceCheck::None, ResourceCheck::DataCRC, ResourceCheck::UseMasterFile})
        EXPECT_EQ(LoadText(*m_pManager, FileOf("a.tvkfake"), eLevel), "ROOT \r\n{\r\n}\r\n");
    EXPECT_EQ(Calls().back(), "Load " + FileOf("a.tvkfake").GetFullFileName() + " 13");
}

TEST_F(CResourceLoaderTest, ChangedHeaderFailsWhenChecked)
{
    std::string strBytes = SaveSample("a.tvkfake", "data");
    // The first "fake" in the file is the type line of the header. The data and its CRC stay
    // right, so only the header CRC can fail.
    strBytes[strBytes.find("fake")] = 'F';
    WriteFile(PathOf("a.tvkfake"), strBytes);
    EXPECT_EQ(LoadText(*m_pManager, FileOf("a.tvkfake"), ResourceCheck::None), "data");
    EXPECT_CHECK_FAILS(LoadText(*m_pManager, FileOf("a.tvkfake"), ResourceCheck::DataCRC),
                       "Header CRC does not match");
    EXPECT_CHECK_FAILS(LoadText(*m_pManager, FileOf("a.tvkfake"), ResourceCheck::UseMasterFile),
                       "Header CRC does not match");
}

TEST_F(CResourceLoaderTest, ChangedDataThrowsWhenChecked)
{
    std::string strBytes = SaveSample("a.tvkfake", "data");
    // Only the last byte of data changes, from 'a' to 'A'. The header remains valid, and the
    // failure must come from the data CRC.
    strBytes.back() = 'A';
    WriteFile(PathOf("a.tvkfake"), strBytes);
    EXPECT_EQ(LoadText(*m_pManager, FileOf("a.tvkfake"), ResourceCheck::None), "datA");
    for (ResourceCheck::Type eLevel : {ResourceCheck::DataCRC, ResourceCheck::UseMasterFile})
    {
        try
        {
            // Damaged data is reported by an exception with the path in it, not by a failed check
            // as for the header; the catch compares the whole message.
            LoadText(*m_pManager, FileOf("a.tvkfake"), eLevel);
            ADD_FAILURE() << "no exception at level " << eLevel;
        }
        catch (const Base::CException& exception)
        {
            EXPECT_EQ(exception.GetMessage(), "File data is corrupted in " + PathOf("a.tvkfake"));
        }
    }
}

TEST_F(CResourceLoaderTest, LoaderNeverGetsMoreBytesThanWereRead)
{
    // Unchecked ("-unsafe"), a truncated file gives the loader what is there.
    std::string strBytes = SaveSample("a.tvkfake", "0123456789");
    // Cuts 4 of the 10 data bytes. The loader must be told 6, the count really read, and a warning
    // names both numbers.
    WriteFile(PathOf("a.tvkfake"), strBytes.substr(0, strBytes.size() - 4));
    EXPECT_EQ(LoadText(*m_pManager, FileOf("a.tvkfake"), ResourceCheck::None), "012345");
    EXPECT_EQ(Calls().back(), "Load " + FileOf("a.tvkfake").GetFullFileName() + " 6");
    EXPECT_TRUE(LoggedAt("10 in its header, but 6 bytes were read", Base::LogLevel::Warning));

    // Trailing bytes beyond the header's length are not given as data length.
    WriteFile(PathOf("a.tvkfake"), strBytes + "extra");
    // The file now holds 15 bytes after the header, but the header's 10 remains the limit.
    LoadText(*m_pManager, FileOf("a.tvkfake"), ResourceCheck::None);
    EXPECT_EQ(Calls().back(), "Load " + FileOf("a.tvkfake").GetFullFileName() + " 10");
}

TEST_F(CResourceLoaderTest, SaveIntoAMissingFolderCreatesNothing)
{
    CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("x");
    CFakeSaver saver;
    CResourceInfo info(0, "tvk", "fake", 1, true, nullptr, nullptr);
    // Starts as true so that the false below must have been set by SaveToFile.
    bool bSaved = true;
    const Base::CFileName target(m_strDir + "/nowhere/x.tvkfake");
    // The null CRC alone does not mean failure, since an empty save returns it too; the flag tells
    // the two apart.
    EXPECT_EQ(saver.SaveToFile(handle, target, info, &bSaved), Base::CCRC32::Null());
    EXPECT_FALSE(bSaved);
    EXPECT_FALSE(std::filesystem::exists(m_strDir + "/nowhere"));
}

TEST_F(CResourceLoaderTest, SaveReplacesTheOldFileWhole)
{
    SaveSample("a.fake", "a long first version");
    // The second text is shorter on purpose: writing over the old file without cutting it would
    // leave "shortg first version".
    const std::string strSecond = SaveSample("a.fake", "short");
    EXPECT_EQ(strSecond, "short");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_strDir))
        names.push_back(entry.path().filename().string());
    // Nothing but the target may remain in the folder, so a helper file used while saving would
    // have to be gone by now.
    EXPECT_EQ(names, std::vector<std::string>{"a.fake"});

    // An empty save is a success with the CRC 0.
    CTypedResourceHandle<CFakeResource> handle = m_pManager->GetResource<CFakeResource>("empty");
    CFakeSaver saver;
    CResourceInfo info(0, "", "fake", 1, false, nullptr, nullptr);
    // Starts as false, the opposite of the test above, so that success has to be reported.
    bool bSaved = false;
    EXPECT_EQ(saver.SaveToFile(handle, FileOf("empty.fake"), info, &bSaved), Base::CCRC32::Null());
    EXPECT_TRUE(bSaved);
    EXPECT_TRUE(std::filesystem::exists(PathOf("empty.fake")));
}

TEST_F(CResourceLoaderTest, BaseLoaderRefusesStreaming)
{
    WriteFile(PathOf("a.fake"), "");
    CResourceHandle handle = m_pManager->GetResource<CFakeResource>("name");
    CFakeLoader loader;
    Base::CFile file;
    // The file object was never opened: the refusal has to come before any use of it. The message
    // carries the resource's name, not a file name.
    EXPECT_CHECK_FAILS(
        loader.OpenStream(handle, file),
        "0 failed\n Cannot stream resource name.\nThis type of resource does not support streaming.");
}
