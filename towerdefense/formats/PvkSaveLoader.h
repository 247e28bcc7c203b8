#pragma once

// The save file format "pvkvunsave" (TDSaveData.h): binary, with the resource
// header (type "vunsave"); the data is a chunk tree whose root holds, in this
// order, NAME (the name, zero-ended), TIMP (the carried value, u32), LVLS (a
// child per level record, its id the level id, 27 bytes: best score u8, play,
// won, lost counts u16, killed, cogs collected, decayed, spent u32, time
// played u64), ACHU (a child without data per achievement id), OPTN (effects
// volume f32, music volume f32, full screen u8) and STAT (72 bytes; an older
// writer's 60 bytes lack the last two fields).
//
// The reader finds each chunk by id and bounds every read by its chunk: a
// level child shorter than 27 bytes is skipped, a short OPTN keeps its
// defaults, STAT reads each field only while its data holds it.

#include "engine/resources/PvkChunk.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

#include "foundation/Buffer.h"
#include "foundation/FileName.h"
#include "foundation/String.h"

namespace TD
{
class CTDSaveData;

namespace SaveChunk
{
constexpr uint32_t Name = Engine::MakeChunkId("NAME");
constexpr uint32_t TimeValue = Engine::MakeChunkId("TIMP");
constexpr uint32_t Levels = Engine::MakeChunkId("LVLS");
constexpr uint32_t Achievements = Engine::MakeChunkId("ACHU");
constexpr uint32_t Options = Engine::MakeChunkId("OPTN");
constexpr uint32_t Statistics = Engine::MakeChunkId("STAT");
} // namespace SaveChunk

class CPvkSaveLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CPvkSaveLoader, Engine::CResourceLoader)

    static constexpr uint32_t LevelRecordSize = 27;
    static constexpr uint32_t OptionsSize = 9;
    static constexpr uint32_t StatisticsSize = 72;
    // A save file larger than this is not a save.
    static constexpr uint32_t MaxFileSize = 16u << 20;

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;

    // Fills the data from the chunk tree held by the bytes.
    static void ReadData(CTDSaveData& _Data, const Base::CBuffer& _Bytes);

    // Whether the whole file (header and data) is a save: a binary resource
    // header of type "vunsave" whose header CRC, data CRC and data length hold,
    // and a chunk tree that lies within the data and holds NAME. _strCause
    // says why not.
    static bool CheckFileBytes(const Base::CBuffer& _File, Base::CString& _strCause);
    // The same for a file on disk (which must be readable and not too large).
    static bool CheckFile(const Base::CFileName& _FileName, Base::CString& _strCause);
};

class CPvkSaveSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(CPvkSaveSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;

    // The chunk tree of the data.
    static void WriteData(const CTDSaveData& _Data, Base::CStreamWriter& _Writer);
};

using CPvkSaveLoaderFactory = Engine::CTypedResourceLoaderFactory<CPvkSaveLoader>;
using CPvkSaveSaverFactory = Engine::CTypedResourceSaverFactory<CPvkSaveSaver>;
} // namespace TD
