#include "engine/resources/PvkDocument.h"

#include "engine/resources/ResourceLog.h"

#include <string>

namespace Engine
{
CPvkDocument::CPvkDocument(uint32_t _uTypeTag) : m_pRoot(new CPvkChunk(RootId, _uTypeTag, Base::CCRC32())) {}

CPvkDocument::~CPvkDocument()
{
    delete m_pRoot;
}

bool CPvkDocument::Read(Base::IBinaryStreamReader& _Reader)
{
    // The root keeps its id "Root" and CRC 0 whatever the file says.
    uint32_t uId = 0, uSize = 0, uCount = 0, uCRC = 0;
    _Reader >> uId >> uSize >> uCount >> uCRC;
    ReadChunks(_Reader, m_pRoot, uSize, uCount, 0);
    return true;
}

void CPvkDocument::ReadChunks(Base::IBinaryStreamReader& _Reader, CPvkChunk* _pParent, uint32_t _uSize,
                              uint32_t _uCount, uint32_t _uDepth)
{
    const uint32_t uStart = _Reader.GetPosition();
    for (uint32_t i = 0; i < _uCount; ++i)
    {
        if (_Reader.IsEndOfStream() || _Reader.GetPosition() - uStart >= _uSize)
            return;
        uint32_t uId = 0, uSize = 0, uCount = 0, uCRC = 0;
        _Reader >> uId >> uSize >> uCount >> uCRC;
        CPvkChunk* pChunk = _pParent->AddChild(uId, Base::CCRC32(uCRC));
        const uint32_t uBodyStart = _Reader.GetPosition();
        if (uCount != 0)
        {
            if (_uDepth + 1 >= MaxDepth)
            {
                // Too deep: the chunk's body is skipped and it stays empty.
                LogResource("Chunk tree nested deeper than " + Base::CString(std::to_string(MaxDepth)) +
                                " levels: the deeper chunks are ignored",
                            Base::LogLevel::Warning);
                _Reader.Skip(uSize);
                continue;
            }
            ReadChunks(_Reader, pChunk, uSize, uCount, _uDepth + 1);
        }
        // The rest of the body is the chunk's own data; sub-chunks that ran past
        // the body leave none (the size never wraps).
        const uint32_t uConsumed = _Reader.GetPosition() - uBodyStart;
        const uint32_t uRemaining = uConsumed >= uSize ? 0 : uSize - uConsumed;
        _Reader.ReadInto(pChunk->GetWriter(), uRemaining);
    }
}

bool CPvkDocument::Write(Base::IBinaryStreamWriter& _Writer)
{
    m_pRoot->ComputeCRCs();
    // The whole size is known: a writer into memory makes room once.
    _Writer.Reserve(m_pRoot->GetTotalSize());
    WriteChunk(_Writer, m_pRoot);
    return true;
}

void CPvkDocument::WriteChunk(Base::IBinaryStreamWriter& _Writer, CPvkChunk* _pChunk)
{
    _Writer << _pChunk->GetId() << (_pChunk->GetTotalSize() - CPvkChunk::HeaderSize)
            << _pChunk->GetChildCount() << _pChunk->GetCRC().GetValue();
    for (CPvkChunk* pChild = _pChunk->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        WriteChunk(_Writer, pChild);
    _pChunk->RewindReader();
    _Writer.Write(_pChunk->GetData());
}
} // namespace Engine
