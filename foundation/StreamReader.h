#pragma once

// Base::CStreamReader: reads bytes from a stream (a file or a socket), read
// ahead in chunks of 4096 bytes, or from a CBuffer in place, through the text
// (IAsciiStreamReader) and binary (IBinaryStreamReader) interfaces.

#include "foundation/AsciiStreamReader.h"
#include "foundation/BinaryStreamReader.h"

#include <memory>

namespace Base
{
class CBuffer;
class CStream;

class CStreamReader : public IAsciiStreamReader, public IBinaryStreamReader
{
    ZK_DECLARE_TYPE2(CStreamReader, IAsciiStreamReader, IBinaryStreamReader)

    static constexpr uint32_t ChunkSize = 4096;

    // No source: at the end of its data from the start.
    CStreamReader();
    // Reads the stream in chunks and attaches itself to it.
    explicit CStreamReader(CStream& _Stream);
    // Reads the buffer in place (not copied; it must outlive the reader).
    explicit CStreamReader(const CBuffer& _Buffer);
    // Copies the state; a chunk buffer is copied, a source buffer shared, and
    // the copy attaches itself to the stream.
    CStreamReader(const CStreamReader& _Other);
    CStreamReader& operator=(const CStreamReader&) = delete;
    ~CStreamReader() override;

    CStream* GetStream() const override { return m_pStream; }

    // Text side.
    char PeekChar() override;
    char ReadChar() override;
    CString ReadLine() override;
    CString ReadWord() override;
    CString ReadAll() override;
    CString Read(uint32_t _uCount) override;
    uint32_t GetLine() const override { return m_uLine; }
    void Skip(uint32_t _uCount) override;
    bool IsEndOfStream() const override;
    uint32_t GetPosition() const override { return m_uPosition; }

    // Binary side.
    CStreamReader& operator>>(CString& _strValue) override;
    CStreamReader& operator>>(int64_t& _iValue) override;
    CStreamReader& operator>>(uint64_t& _uValue) override;
    CStreamReader& operator>>(float& _fValue) override;
    CStreamReader& operator>>(int32_t& _iValue) override;
    CStreamReader& operator>>(uint32_t& _uValue) override;
    CStreamReader& operator>>(int16_t& _iValue) override;
    CStreamReader& operator>>(uint16_t& _uValue) override;
    CStreamReader& operator>>(int8_t& _iValue) override;
    CStreamReader& operator>>(uint8_t& _uValue) override;
    CStreamReader& operator>>(bool& _bValue) override;
    uint32_t ReadInto(IBinaryStreamWriter& _Writer, uint32_t _uCount) override;
    uint32_t ReadBytes(void* _pDestination, uint32_t _uLength) override;
    uint32_t ReadBuffer(CBuffer& _Buffer, uint32_t _uCount) override;
    // _uBits above 32 is a failed check.
    uint32_t ReadBits(uint32_t _uBits) override;
    void ResetBits() override { m_uBitsLeft = 0; }
    uint32_t ReadAll(CBuffer& _Buffer) override;

    // Moves inside the current chunk when the offset lies in it; otherwise,
    // over a stream, reads a new chunk at the offset when it is below the
    // stream's size. An offset at or past the end is ignored.
    void SetPosition(uint32_t _uOffset);

protected:
    // Called with every consumed byte; does nothing here.
    virtual void OnByteRead(uint8_t /*_uByte*/) {}

private:
    const CBuffer* GetCurrentBuffer() const;
    // The next byte, consumed or not; false at the end of the data.
    bool NextByte(uint8_t& _uByte, bool _bConsume);
    void ReadLittleEndian(void* _pValue, uint32_t _uSize);

    std::unique_ptr<CBuffer> m_pChunk;
    const CBuffer* m_pSource = nullptr;
    CStream* m_pStream = nullptr;
    uint32_t m_uBufferPosition = 0;
    uint32_t m_uPosition = 0;
    uint32_t m_uLine = 0;
    uint8_t m_uBitByte = 0;
    uint8_t m_uBitsLeft = 0;
    // The last chunk read from the stream was empty: the stream has no more data now.
    bool m_bStreamDry = false;
};
} // namespace Base
