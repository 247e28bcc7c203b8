#pragma once

// The master file format "pvkmasterfile" (MasterFileData.h): binary, with the
// resource header; the data is a chunk tree whose root holds the chunk "CRCS"
// (0x43524353) with the entries as its data, 8 bytes each.

#include "engine/resources/PvkChunk.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
constexpr uint32_t MasterFileCRCsChunkId = MakeChunkId("CRCS");

class CPvkMasterFileLoader : public CResourceLoader
{
    ZK_DECLARE_TYPE(CPvkMasterFileLoader, CResourceLoader)

    // Reads the chunk tree; no "CRCS" chunk, or an empty one, leaves the table
    // empty. A last partial entry reads its missing bytes as 0.
    void Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CPvkMasterFileSaver : public CResourceSaver
{
    ZK_DECLARE_TYPE(CPvkMasterFileSaver, CResourceSaver)

    void Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CPvkMasterFileLoaderFactory = CTypedResourceLoaderFactory<CPvkMasterFileLoader>;
using CPvkMasterFileSaverFactory = CTypedResourceSaverFactory<CPvkMasterFileSaver>;
} // namespace Engine
