#pragma once

// Base::CStreamReader: reads bytes from a stream (a file or a socket), read
// ahead in chunks of 4096 bytes, or from a CBuffer in place, through the text
// (IAsciiStreamReader) and binary (IBinaryStreamReader) interfaces.
//
// Reads of many bytes at once (ReadAll, Read, ReadBytes, ReadBuffer, ReadInto,
// Skip) copy whole spans, and over a stream of known size (a file) they read
// what the chunk does not hold straight into their destination in one block.
// Results grow as bytes arrive: nothing is allocated from a count the data
// has not delivered.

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
    // ReadLine with a bound: false when the line holds more than _uMaxLength
    // characters (carriage returns not counted); the line then holds the first
    // _uMaxLength and the reader stands just behind the next one.
    bool ReadBoundedLine(CString& _strLine, uint32_t _uMaxLength);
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

    // The next byte without consuming it; false at the end of the data (a NUL
    // byte is data: PeekChar alone cannot tell it from the end).
    bool PeekByte(uint8_t& _uByte);
    // The next _uCount bytes in place, consumed, when the reader's memory holds
    // them in one piece (always over a buffer; within the current chunk over a
    // stream); null, and nothing consumed, otherwise.
    const uint8_t* ReadInPlace(uint32_t _uCount);

protected:
    // Called with every span of consumed bytes; does nothing here.
    virtual void OnBytesRead(const uint8_t* /*_pBytes*/, uint32_t /*_uCount*/) {}

private:
    const CBuffer* GetCurrentBuffer() const;
    // Makes the current buffer hold unread bytes, reading the next chunk of the
    // stream when it is used up; false at the end of the data.
    bool Fill();
    // The next byte, consumed or not; false at the end of the data.
    bool NextByte(uint8_t& _uByte, bool _bConsume);
    // Consumes up to _uCount bytes, copied to _pDestination when it is not
    // null; the number consumed.
    uint32_t Consume(uint8_t* _pDestination, uint32_t _uCount);
    // Moves past _uCount bytes of the current buffer starting at _pBytes.
    void Advance(const uint8_t* _pBytes, uint32_t _uCount);
    // The number of bytes left when it is known, else 0xFFFFFFFF.
    uint32_t GetKnownRemainder() const;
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
