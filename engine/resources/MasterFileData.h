#pragma once

// Engine::CMasterFileData: the master file in memory, a table of (path CRC,
// data CRC) entries. The path CRC of a file is the CRC-32 of the exact text of
// its full file name (directory with backslashes, bare name, ".", extension;
// letter case kept), so a path spelled otherwise is not found and that file is
// not checked. The data CRC is the header's data CRC, or for a file without
// header the CRC-32 of its whole content.
//
// On disk ("pvkmasterfile", PvkMasterFileLoader.h): a binary resource file whose
// data is a chunk tree; the root holds one chunk "CRCS" whose data is the
// entries, 8 bytes each (path CRC, data CRC; little-endian).

#include "engine/resources/Resource.h"

#include "foundation/CRC32.h"
#include "foundation/FileName.h"

#include <vector>

namespace Engine
{
class CMasterFileData : public IResource
{
    ZK_DECLARE_TYPE(CMasterFileData, IResource)

    CMasterFileData() = default;
    ~CMasterFileData() override = default;

    static CMasterFileData* CreateResource() { return new CMasterFileData(); }

    // The data CRC of the first entry for the path, or the null CRC.
    Base::CCRC32 Get(const Base::CFileName& _Path) const;
    // Replaces the data CRC of the first entry for the path, or appends one.
    void Set(const Base::CFileName& _Path, const Base::CCRC32& _DataCRC);

    // The path CRC of a file name.
    static Base::CCRC32 MakePathCRC(const Base::CFileName& _Path);

    // Entry access for the loader and saver.
    void AddEntry(const Base::CCRC32& _PathCRC, const Base::CCRC32& _DataCRC);
    void Clear();
    size_t GetEntryCount() const { return m_PathCRCs.size(); }
    const Base::CCRC32& GetPathCRC(size_t _uIndex) const { return m_PathCRCs[_uIndex]; }
    const Base::CCRC32& GetDataCRC(size_t _uIndex) const { return m_DataCRCs[_uIndex]; }

private:
    std::vector<Base::CCRC32> m_PathCRCs;
    std::vector<Base::CCRC32> m_DataCRCs;
};
} // namespace Engine
