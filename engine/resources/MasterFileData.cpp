/*
 * Keeps checksums in two parallel arrays, where the same position in both makes one entry, and
 * finds them by a linear scan for the path's CRC. Set avoids duplicates by scanning before it
 * appends.
 */
#include "engine/resources/MasterFileData.h"

#include "foundation/CRCString.h"

namespace Engine
{
Base::CCRC32 CMasterFileData::MakePathCRC(const Base::CFileName& _Path)
{
    return Base::CCRCString(_Path.GetFullFileName());
}

Base::CCRC32 CMasterFileData::Get(const Base::CFileName& _Path) const
{
    const Base::CCRC32 pathCRC = MakePathCRC(_Path);
    for (size_t i = 0; i < m_PathCRCs.size(); ++i)
    {
        if (m_PathCRCs[i] == pathCRC)
            return m_DataCRCs[i];
    }
    return Base::CCRC32::Null();
}

void CMasterFileData::Set(const Base::CFileName& _Path, const Base::CCRC32& _DataCRC)
{
    const Base::CCRC32 pathCRC = MakePathCRC(_Path);
    for (size_t i = 0; i < m_PathCRCs.size(); ++i)
    {
        if (m_PathCRCs[i] == pathCRC)
        {
            m_DataCRCs[i] = _DataCRC;
            return;
        }
    }
    AddEntry(pathCRC, _DataCRC);
}

void CMasterFileData::AddEntry(const Base::CCRC32& _PathCRC, const Base::CCRC32& _DataCRC)
{
    // Both arrays must grow together, since an index found in one is used unchecked in the other.
    // A repeated path CRC is accepted here.
    m_PathCRCs.push_back(_PathCRC);
    m_DataCRCs.push_back(_DataCRC);
}

void CMasterFileData::Clear()
{
    m_PathCRCs.clear();
    m_DataCRCs.clear();
}
} // namespace Engine
