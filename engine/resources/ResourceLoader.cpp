/*
 * Opens a resource file, checks it as strictly as the level asks and hands its data to Load. The
 * header, if the extension has one, is read first, and everything after it goes into a memory
 * buffer. The CRC comparisons run on that buffer, so Load starts only after they have passed. It
 * then reads from memory, not from the file.
 */
#include "engine/resources/ResourceLoader.h"

#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/Conversions.h"
#include "foundation/Exception.h"
#include "foundation/File.h"
#include "foundation/NativePath.h"
#include "foundation/StreamReader.h"

namespace Engine
{
// The fallback for loaders without streaming: it fails the check, naming the resource, or with an
// empty name when the handle is invalid.
void CResourceLoader::OpenStream(const CResourceHandle& _Handle, Base::CFile& /*_File*/)
{
    const IResource* pResource = _Handle.Get();
    Base::FailCheck("0", "Cannot stream resource " + (pResource ? pResource->GetName() : Base::CString()) +
                             ".\nThis type of resource does not support streaming.");
}

CResourceManager& CResourceLoader::GetResourceManager()
{
    CResourceManager* pManager = CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "There is no resource manager");
    return *pManager;
}

void CResourceLoader::Open(const CResourceHandle& _Handle, const Base::CFileName& _Path,
                           const CResourceInfo& _Info, ResourceCheck::Type _eCheckLevel,
                           const Base::CCRC32& _CRCFromMasterFile)
{
    // Messages name the file as the system does.
    const Base::CString strPath = Base::ToNativePath(_Path.GetFullFileName());
    // Every failed check of the header's or the loader's reading names the file.
    const Base::CReadScope scope(strPath);

    Base::CBuffer data;
    // The same level decides whether Read compares the header's own CRC.
    CResourceHeader header(_eCheckLevel != ResourceCheck::None);
    {
        // The block limits the file object's life to the reading, so it is gone before the checks
        // and Load run.
        Base::CFile file;
        if (!file.OpenForRead(_Path, false))
            Base::FailCheck("0", "Can't open file " + strPath);

        Base::CStreamReader fileReader(file);
        if (_Info.m_bHasHeader)
        {
            try
            {
                header.Read(fileReader);
            }
            catch (const Base::CException& exception)
            {
                // The header does not know which file it is reading, so its message is raised
                // again with the path added.
                Base::FailCheck("false", exception.GetMessage() + " in " + strPath);
            }
        }
        // The data part in one block read (the file's measured size, not a
        // size field, bounds what is allocated).
        fileReader.ReadAll(data);
    }
    uint32_t uSize = data.GetSize();

    // The data's CRC only when a check compares it.
    const bool bMasterFileCheck =
        _eCheckLevel == ResourceCheck::UseMasterFile && _CRCFromMasterFile != Base::CCRC32::Null();
    // With a header, any level but None needs the CRC. Without one, only the master file offers a
    // value to compare, so a file it does not list is loaded unchecked.
    const bool bDataCheck = _Info.m_bHasHeader ? _eCheckLevel != ResourceCheck::None : bMasterFileCheck;
    const Base::CCRC32 dataCRC = bDataCheck ? Base::CCRC32(data) : Base::CCRC32::Null();

    if (_Info.m_bHasHeader)
    {
        if (_eCheckLevel != ResourceCheck::None && dataCRC != header.GetDataCRC())
            throw Base::CException("_checkLevel == ResourceCheck::None || dataCRC == header.GetDataCRC()",
                                   "File data is corrupted in " + strPath);
        // Compared with the header's value, which the check above has already found equal to the
        // computed one; past this point all three agree.
        if (bMasterFileCheck && _CRCFromMasterFile != header.GetDataCRC())
            throw Base::CException("_checkLevel != ResourceCheck::UseMasterFile || _crcFromMasterFile == "
                                   "header.GetDataCRC() || _crcFromMasterFile == Base::CCRC32::Null()",
                                   strPath + " : File data is corrupted");
        // The loader never gets more bytes than were read, even unchecked.
        if (header.GetDataLength() != uSize)
        {
            LogResource("Data length of " + strPath + " is " + Base::ConvertToString(header.GetDataLength()) +
                            " in its header, but " + Base::ConvertToString(uSize) + " bytes were read",
                        Base::LogLevel::Warning);
            // Only a smaller header value changes the size. With 120 bytes read, a header length
            // of 100 passes 100 to Load, while 150 leaves it at 120; both log the warning. The CRC
            // above covers all 120 bytes either way.
            if (header.GetDataLength() < uSize)
                uSize = header.GetDataLength();
        }
    }
    else if (bMasterFileCheck && _CRCFromMasterFile != dataCRC)
    {
        throw Base::CException(
            "_checkLevel != ResourceCheck::UseMasterFile || _crcFromMasterFile == dataCRC || "
            "_crcFromMasterFile == Base::CCRC32::Null()",
            strPath + " : File data is corrupted");
    }

    Base::CStreamReader dataReader(data);
    // The reader spans the whole buffer, so uSize is what tells the loader where its data ends.
    Load(_Handle, dataReader, uSize);
}
} // namespace Engine
