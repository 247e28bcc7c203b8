/*
 * Converts save data to and from a tree of chunks, and checks raw save files before they are used.
 * Loading copies the announced bytes into a buffer, parses them into a document and picks chunks
 * by id; saving builds the same tree and writes it out in one go. Values inside a chunk carry no
 * names, so the read order in ReadData and the write order in WriteData must stay identical. The
 * checks work on plain bytes without building a document: CheckFile reads the file and passes it
 * to CheckFileBytes, which tests the header, then the checksums, then the tree.
 */
#include "towerdefense/formats/PvkSaveLoader.h"

#include "towerdefense/formats/TDSaveData.h"

#include "engine/resources/PvkDocument.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRC32.h"
#include "foundation/Conversions.h"
#include "foundation/File.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <cstring>

namespace TD
{
namespace
{
// Bytes of the chunk's data not read yet.
uint32_t Left(Engine::CPvkChunk& _Chunk)
{
    // The comparison comes before the subtraction because these are unsigned: a position past the
    // end would otherwise wrap to a huge remainder. With 60 data bytes, position 56 gives 4 and
    // position 60 gives 0.
    const uint32_t uPosition = _Chunk.GetReader().GetPosition();
    return uPosition >= _Chunk.GetDataSize() ? 0 : _Chunk.GetDataSize() - uPosition;
}

// Reads the value only when the chunk's data still holds all of it.
template <class T> void ReadIfLeft(Engine::CPvkChunk& _Chunk, T& _Value)
{
    // When too little is left, the value keeps what it held before and the reader does not move.
    if (Left(_Chunk) >= sizeof(T))
        _Chunk.GetReader() >> _Value;
}

// Needs four readable bytes at the pointer; callers establish that first.
uint32_t ReadU32(const uint8_t* _pBytes)
{
    // Lowest byte first, whatever the machine's own byte order or the pointer's alignment: 10 01
    // 00 00 in hex gives 0x110, or 272. Each byte is widened before shifting so that a top byte of
    // 0x80 or more does not overflow a signed int.
    return uint32_t(_pBytes[0]) | (uint32_t(_pBytes[1]) << 8) | (uint32_t(_pBytes[2]) << 16) |
           (uint32_t(_pBytes[3]) << 24);
}

// Walks the chunks [_uOffset, _uEnd) of the bytes: _uCount chunks whose headers
// and bodies lie inside the range. Collects the root's direct children ids.
bool CheckChunks(const uint8_t* _pBytes, uint32_t _uOffset, uint32_t _uEnd, uint32_t _uCount, uint32_t _uDepth,
                 bool* _pbHasName)
{
    // Limits the recursion whatever the file says. The root is at depth 0 and chunks down to depth
    // 4 are accepted; saves written here reach depth 2, the level records and achievements.
    if (_uDepth > 4)
        return false;
    for (uint32_t i = 0; i < _uCount; ++i)
    {
        // The offset never exceeds the end on entry or after a step, so this subtraction cannot
        // wrap.
        if (_uEnd - _uOffset < Engine::CPvkChunk::HeaderSize)
            return false;
        const uint32_t uId = ReadU32(_pBytes + _uOffset);
        const uint32_t uSize = ReadU32(_pBytes + _uOffset + 4);
        const uint32_t uChildren = ReadU32(_pBytes + _uOffset + 8);
        const uint32_t uBody = _uOffset + Engine::CPvkChunk::HeaderSize;
        // The size is compared with the room left rather than added to the body offset, since that
        // sum could wrap: body 100 plus size 0xFFFFFFF0 gives 84, which would seem to fit before
        // an end of 200. The child count is limited too, because each child needs at least a
        // header inside the body.
        if (uSize > _uEnd - uBody || uChildren > uSize / Engine::CPvkChunk::HeaderSize)
            return false;
        // Deeper walks pass a null pointer, so a NAME id nested further down, such as a level id
        // with the same value, does not count.
        if (_pbHasName && uId == SaveChunk::Name)
            *_pbHasName = true;
        if (uChildren != 0 && !CheckChunks(_pBytes, uBody, uBody + uSize, uChildren, _uDepth + 1, nullptr))
            return false;
        // The next sibling starts right after this body, which the size test has kept within the
        // range.
        _uOffset = uBody + uSize;
    }
    return true;
}
} // namespace

void CPvkSaveLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize)
{
    Engine::CTypedResourceHandle<CTDSaveData> handle(_Handle);
    CTDSaveData* pData = handle.Get();
    // A handle without save data ends the load before anything is taken from the stream.
    if (!pData)
        return;
    // Only the data the header announces (never more than was read).
    Base::CBuffer bytes;
    Base::CStreamWriter writer(bytes);
    _Reader.ReadInto(writer, _uSize);
    // Flushed before the buffer is parsed, so that nothing is still held back in the writer.
    writer.Flush();
    ReadData(*pData, bytes);
}

Engine::CResourceHandle CPvkSaveLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CTDSaveData>(_strName);
}

// Chunks that are absent leave their fields untouched, and the record and achievement lists are
// appended to, never cleared. Start from fresh data unless entries are meant to accumulate.
void CPvkSaveLoader::ReadData(CTDSaveData& _Data, const Base::CBuffer& _Bytes)
{
    Base::CStreamReader reader(_Bytes);
    Engine::CPvkDocument document(0);
    document.Read(reader);
    const Engine::CPvkChunk* pRoot = document.GetRoot();

    if (Engine::CPvkChunk* pName = pRoot->FindChild(SaveChunk::Name))
    {
        pName->RewindReader();
        Base::CString strName;
        pName->GetReader() >> strName;
        _Data.m_Name = strName;
    }
    if (Engine::CPvkChunk* pTime = pRoot->FindChild(SaveChunk::TimeValue))
    {
        pTime->RewindReader();
        // Provisional: the statistics chunk begins with the same field, and its value replaces
        // this one when present.
        ReadIfLeft(*pTime, _Data.m_uTimeValue);
    }
    if (Engine::CPvkChunk* pLevels = pRoot->FindChild(SaveChunk::Levels))
    {
        for (Engine::CPvkChunk* pChild = pLevels->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            // Skips just this record; the siblings after it are still read.
            if (pChild->GetDataSize() < LevelRecordSize)
                continue;
            CTDSaveData::CLevelRecord record;
            // The level id is the chunk's own id and is not repeated in its data.
            record.uLevelId = pChild->GetId();
            pChild->RewindReader();
            pChild->GetReader() >> record.uBestScore >> record.uPlayCount >> record.uWonCount >> record.uLostCount >>
                record.uKilledCount >> record.uCogCollected >> record.uCogDecayed >> record.uCogSpent >>
                record.uTimePlayed;
            _Data.m_LevelRecords.push_back(record);
        }
    }
    if (Engine::CPvkChunk* pAchievements = pRoot->FindChild(SaveChunk::Achievements))
    {
        // The id is the whole entry, so an achievement's data is not looked at.
        for (Engine::CPvkChunk* pChild = pAchievements->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            _Data.m_UnlockedAchievements.push_back(pChild->GetId());
    }
    if (Engine::CPvkChunk* pOptions = pRoot->FindChild(SaveChunk::Options))
    {
        // All or nothing, unlike the statistics: two four-byte volumes and a one-byte flag make 9,
        // so with 8 bytes even the complete volumes are ignored.
        if (pOptions->GetDataSize() >= OptionsSize)
        {
            pOptions->RewindReader();
            pOptions->GetReader() >> _Data.m_fFxVolume >> _Data.m_fMusicVolume >> _Data.m_bFullScreen;
        }
    }
    if (Engine::CPvkChunk* pStats = pRoot->FindChild(SaveChunk::Statistics))
    {
        Engine::CPvkChunk& stats = *pStats;
        stats.RewindReader();
        // Fields are located by position alone, so this sequence must match the writer's, and a
        // new field can only go at the end.
        ReadIfLeft(stats, _Data.m_uTimeValue);
        ReadIfLeft(stats, _Data.m_uZappingTime);
        ReadIfLeft(stats, _Data.m_uCowsLost);
        ReadIfLeft(stats, _Data.m_uCowsKept);
        ReadIfLeft(stats, _Data.m_uElementsBuilt);
        ReadIfLeft(stats, _Data.m_uElementsScrapped);
        ReadIfLeft(stats, _Data.m_uCowFlightDistance);
        ReadIfLeft(stats, _Data.m_uCowRunDistance);
        ReadIfLeft(stats, _Data.m_uCowWalkDistance);
        ReadIfLeft(stats, _Data.m_uTowersOverclocked);
        ReadIfLeft(stats, _Data.m_uZapperBreaks);
        ReadIfLeft(stats, _Data.m_uPauses);
        // With a 60-byte chunk the twelve reads above use up everything, so this field and the
        // next keep their earlier values.
        ReadIfLeft(stats, _Data.m_uBestBombKills);
        ReadIfLeft(stats, _Data.m_uPlayTime);
    }
}

// The tests run from cheap to costly, and later ones rely on earlier ones. The cause is written
// only on failure; on success it keeps its previous text.
bool CPvkSaveLoader::CheckFileBytes(const Base::CBuffer& _File, Base::CString& _strCause)
{
    const uint32_t uFileSize = _File.GetSize();
    const uint8_t* pBytes = _File.GetData();
    // Must come first: it makes the signature bytes readable and keeps the data size computed
    // below from wrapping.
    if (uFileSize < Engine::CResourceHeader::BinarySize)
    {
        _strCause = "the file is too short for a save (" + Base::ConvertToString(uFileSize) + " bytes)";
        return false;
    }
    if ((pBytes[0] != 'Z' && pBytes[0] != 'z') || (pBytes[1] != 'K' && pBytes[1] != 'k') ||
        (pBytes[2] != 'B' && pBytes[2] != 'b'))
    {
        _strCause = "no binary resource header";
        return false;
    }

    Engine::CResourceHeader header(false);
    {
        Base::CBuffer headerBytes;
        // Only the header's bytes are copied, so reading the header cannot run on into the data.
        headerBytes.Append(pBytes, Engine::CResourceHeader::BinarySize);
        Base::CStreamReader reader(headerBytes);
        header.Read(reader);
    }
    // Tested before the checksums, so that an intact resource of another kind is reported by its
    // type.
    if (header.GetTypeText() != "vunsave" || header.GetFormatText() != "pvk")
    {
        _strCause = "the file holds a resource of type \"" + header.GetTypeText() + "\", not a save";
        return false;
    }
    // Checked before the data length and data CRC, since both are taken from this header.
    if (header.GetHeaderCRC() != header.ComputeHeaderCRC())
    {
        _strCause = "the header CRC does not match";
        return false;
    }
    const uint32_t uDataSize = uFileSize - Engine::CResourceHeader::BinarySize;
    const uint8_t* pData = pBytes + Engine::CResourceHeader::BinarySize;
    // The match must be exact: a truncated file and one with extra bytes at the end are both
    // refused.
    if (header.GetDataLength() != uDataSize)
    {
        _strCause = "the header announces " + Base::ConvertToString(header.GetDataLength()) + " data bytes, the file holds " +
                    Base::ConvertToString(uDataSize);
        return false;
    }
    if (Base::CCRC32(pData, uDataSize) != header.GetDataCRC())
    {
        _strCause = "the data CRC does not match";
        return false;
    }
    bool bHasName = false;
    // Walks the whole tree as a single root chunk. Empty data fails here, as it has no room for a
    // header, so the root fields can be read directly afterwards.
    if (!CheckChunks(pData, 0, uDataSize, 1, 0, nullptr))
    {
        _strCause = "the chunk tree runs past the end of the file";
        return false;
    }
    const uint32_t uRootChildren = ReadU32(pData + 8);
    // Walks the root's children again, this time with the flag, to look for NAME at that level
    // only. The first walk already proved these bounds, so in practice a failure here means a
    // wrong root id.
    if (ReadU32(pData) != Engine::CPvkDocument::RootId ||
        !CheckChunks(pData, Engine::CPvkChunk::HeaderSize, Engine::CPvkChunk::HeaderSize + ReadU32(pData + 4),
                     uRootChildren, 1, &bHasName))
    {
        _strCause = "the chunk tree has no root";
        return false;
    }
    if (!bHasName)
    {
        _strCause = "the save has no NAME chunk";
        return false;
    }
    return true;
}

bool CPvkSaveLoader::CheckFile(const Base::CFileName& _FileName, Base::CString& _strCause)
{
    Base::CFile file;
    if (!file.OpenForRead(_FileName, false))
    {
        _strCause = "the file cannot be read";
        return false;
    }
    // Tested before reading, so an oversized file is never loaded into memory. The limit is
    // 16777216 bytes, and a file of exactly that size passes.
    if (file.GetSize() > MaxFileSize)
    {
        _strCause = "the file is too large for a save (" + Base::ConvertToString(file.GetSize()) + " bytes)";
        return false;
    }
    Base::CBuffer bytes;
    {
        Base::CStreamReader reader(file);
        reader.ReadAll(bytes);
    }
    // Repeated on what was actually read, because a file can grow between the size query and the
    // read.
    if (bytes.GetSize() > MaxFileSize)
    {
        _strCause = "the file is too large for a save";
        return false;
    }
    return CheckFileBytes(bytes, _strCause);
}

void CPvkSaveSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    Engine::CTypedResourceHandle<CTDSaveData> handle(_Handle);
    const CTDSaveData* pData = handle.Get();
    // Without save data nothing is written to the stream.
    if (pData)
        WriteData(*pData, _Writer);
}

void CPvkSaveSaver::WriteData(const CTDSaveData& _Data, Base::CStreamWriter& _Writer)
{
    Engine::CPvkDocument document(0);
    Engine::CPvkChunk* pRoot = document.GetRoot();
    pRoot->AddChild(SaveChunk::Name)->GetWriter() << _Data.m_Name;
    // Written here and again at the start of the statistics, both from the same field, so the two
    // copies agree.
    pRoot->AddChild(SaveChunk::TimeValue)->GetWriter() << _Data.m_uTimeValue;

    // Added even when there are no records, which leaves an empty chunk that reads back as no
    // entries.
    Engine::CPvkChunk* pLevels = pRoot->AddChild(SaveChunk::Levels);
    for (const CTDSaveData::CLevelRecord& record : _Data.m_LevelRecords)
    {
        pLevels->AddChild(record.uLevelId)->GetWriter()
            << record.uBestScore << record.uPlayCount << record.uWonCount << record.uLostCount << record.uKilledCount
            << record.uCogCollected << record.uCogDecayed << record.uCogSpent << record.uTimePlayed;
    }
    Engine::CPvkChunk* pAchievements = pRoot->AddChild(SaveChunk::Achievements);
    for (uint32_t uId : _Data.m_UnlockedAchievements)
        pAchievements->AddChild(uId);

    pRoot->AddChild(SaveChunk::Options)->GetWriter() << _Data.m_fFxVolume << _Data.m_fMusicVolume << _Data.m_bFullScreen;

    // Inserting or reordering a value here would shift those after it for the positional reader,
    // and for saves already written.
    pRoot->AddChild(SaveChunk::Statistics)->GetWriter()
        << _Data.m_uTimeValue << _Data.m_uZappingTime << _Data.m_uCowsLost << _Data.m_uCowsKept << _Data.m_uElementsBuilt
        << _Data.m_uElementsScrapped << _Data.m_uCowFlightDistance << _Data.m_uCowRunDistance << _Data.m_uCowWalkDistance
        << _Data.m_uTowersOverclocked << _Data.m_uZapperBreaks << _Data.m_uPauses << _Data.m_uBestBombKills
        << _Data.m_uPlayTime;

    // Written last, when the tree is complete: a chunk's size and child count stand before its
    // body, so they must be known first.
    document.Write(_Writer);
}
} // namespace TD
