/*
 * Converts between the master file table and a chunk tree: Load parses the whole tree and then
 * copies the entries out of one chunk, and Save fills that chunk before the document is written.
 * Both must keep the same order, path CRC before data CRC.
 */
#include "engine/resources/PvkMasterFileLoader.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/PvkDocument.h"
#include "engine/resources/ResourceManager.h"

namespace Engine
{
void CPvkMasterFileLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                uint32_t /*_uSize*/)
{
    CTypedResourceHandle<CMasterFileData> handle(_Handle);
    CMasterFileData* pData = handle.Get();
    if (!pData)
        return;

    CPvkDocument document(0);
    document.Read(_Reader);
    CPvkChunk* pChunk = document.GetRoot()->FindChild(MasterFileCRCsChunkId);
    if (!pChunk || pChunk->GetDataSize() == 0)
        return;

    Base::CStreamReader& reader = pChunk->GetReader();
    reader.SetPosition(0);
    // Each pass takes one 8-byte entry. With 20 bytes the passes start at 0, 8 and 16, and the
    // last finds only a path CRC, so its data CRC is 0.
    for (uint32_t uConsumed = 0; uConsumed < pChunk->GetDataSize(); uConsumed += 8)
    {
        uint32_t uPathCRC = 0;
        uint32_t uDataCRC = 0;
        reader >> uPathCRC >> uDataCRC;
        pData->AddEntry(Base::CCRC32(uPathCRC), Base::CCRC32(uDataCRC));
    }
}

CResourceHandle CPvkMasterFileLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CMasterFileData>(_strName);
}

void CPvkMasterFileSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    CTypedResourceHandle<CMasterFileData> handle(_Handle);
    const CMasterFileData* pData = handle.Get();

    CPvkDocument document(0);
    CPvkChunk* pChunk = document.GetRoot()->AddChild(MasterFileCRCsChunkId, Base::CCRC32());
    // Without a table the chunk is still written, but empty, which Load accepts as no entries.
    if (pData)
    {
        for (size_t i = 0; i < pData->GetEntryCount(); ++i)
            pChunk->GetWriter() << pData->GetPathCRC(i).GetValue() << pData->GetDataCRC(i).GetValue();
    }
    document.Write(_Writer);
}
} // namespace Engine
