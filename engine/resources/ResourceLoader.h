#pragma once

// Engine::CResourceLoader: the base of every loader. One stateless loader object
// serves every file of its extension for the whole run (it is owned by its
// registration record, ResourceInfo.h).
//
// A concrete loader answers CreateHandle with CResourceManager::GetResource<T>
// of the name for its own resource class, and fills the resource in Load.
// Open (called by the resource manager) opens the file, reads and checks the
// header, reads the data into memory, checks the CRCs by the check level and
// the master file, and calls Load with a reader over the data.

#include "engine/resources/ResourceCheck.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/CRC32.h"
#include "foundation/FileName.h"
#include "foundation/Uncopyable.h"

#include <cstdint>

namespace Base
{
class CFile;
class CStreamReader;
} // namespace Base

namespace Engine
{
class CResourceInfo;
class CResourceManager;

class CResourceLoader : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CResourceLoader, Base::IUncopyable)

    CResourceLoader() = default;
    ~CResourceLoader() override = default;

    // Fills the handle's resource from the reader. _uSize is the number of data
    // bytes (never more than the reader holds after a file open; for a stream
    // request, the request's parameter).
    virtual void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) = 0;
    // CResourceManager::GetResource<T>(_strName) for the loader's resource class.
    virtual CResourceHandle CreateHandle(const Base::CString& _strName) = 0;
    // Prepares the resource to be fed from the open file (streamed sounds). The
    // base refuses: the check "Cannot stream resource <name>.\nThis type of
    // resource does not support streaming." fails.
    virtual void OpenStream(const CResourceHandle& _Handle, Base::CFile& _File);

    // Opens _Path, reads the header when the record has one (checking its CRC
    // unless the level is None), reads the data, checks the data CRC (levels 1
    // and 2) and the master file's CRC (level 2, unless it is null), then calls
    // Load. A file that cannot be opened fails the check "Can't open file <path>";
    // corrupted data throws Base::CException ("File data is corrupted in <path>",
    // "<path> : File data is corrupted").
    void Open(const CResourceHandle& _Handle, const Base::CFileName& _Path, const CResourceInfo& _Info,
              ResourceCheck::Type _eCheckLevel, const Base::CCRC32& _CRCFromMasterFile);

protected:
    // The resource manager (the one live instance).
    static CResourceManager& GetResourceManager();
};
} // namespace Engine
