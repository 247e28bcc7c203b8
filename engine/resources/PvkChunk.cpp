/*
 * Implements one node of the chunk tree, whose checksum and size calculations walk the sub-chunks
 * recursively.
 */
#include "engine/resources/PvkChunk.h"

namespace Engine
{
// The reader and writer both work on m_Data, which is declared before them so that it is
// constructed first.
CPvkChunk::CPvkChunk(uint32_t _uId, uint32_t _uTypeTag, const Base::CCRC32& _CRC)
    : m_uTypeTag(_uTypeTag), m_uId(_uId), m_CRC(_CRC), m_Reader(m_Data), m_Writer(m_Data)
{
}

CPvkChunk::~CPvkChunk()
{
    DeleteAllChildren();
}

void CPvkChunk::RewindReader()
{
    m_Reader.SetPosition(0);
}

CPvkChunk* CPvkChunk::FindChild(uint32_t _uId) const
{
    for (CPvkChunk* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (pChild->m_uId == _uId)
            return pChild;
    }
    return nullptr;
}

CPvkChunk* CPvkChunk::AddChild(uint32_t _uId, const Base::CCRC32& _CRC)
{
    CPvkChunk* pChild = new CPvkChunk(_uId, m_uTypeTag, _CRC);
    AddChildOnEnd(pChild);
    return pChild;
}

void CPvkChunk::RemoveChild(CPvkChunk*& _pChunk)
{
    if (!_pChunk)
        return;
    DeleteChild(_pChunk);
    _pChunk = nullptr;
}

void CPvkChunk::ComputeCRCs()
{
    // The CRC covers this chunk's own bytes and not its sub-chunks, so parent and children can be
    // computed in either order.
    m_CRC = Base::CCRC32(m_Data);
    for (CPvkChunk* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->ComputeCRCs();
}

uint32_t CPvkChunk::GetTotalSize() const
{
    // For example, 10 bytes of data and one childless sub-chunk with 4 bytes give 16 + 10 + 16 + 4
    // = 46.
    uint32_t uSize = HeaderSize + m_Data.GetSize();
    for (const CPvkChunk* pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        uSize += pChild->GetTotalSize();
    return uSize;
}
} // namespace Engine
