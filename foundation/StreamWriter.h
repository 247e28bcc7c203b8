#pragma once

// Base::CStreamWriter: collects bytes in a buffer and either hands them to a
// stream in blocks of 4096 bytes (at Flush and in the destructor too), or
// leaves them in a caller's buffer, overwriting it from index 0 and then
// growing it (geometrically: a long series of small writes costs linear
// time). Every byte 10 written counts as a line.
//
// A stream that takes fewer bytes than it was given (a full disk, a closed
// file) makes Flush return false and sets the error flag, which savers check
// before they report success.

#include "foundation/AsciiStreamWriter.h"
#include "foundation/BinaryStreamWriter.h"

#include <memory>

namespace Base
{
class CBuffer;
class CStream;

class CStreamWriter : public IAsciiStreamWriter, public IBinaryStreamWriter
{
    ZK_DECLARE_TYPE2(CStreamWriter, IAsciiStreamWriter, IBinaryStreamWriter)

    static constexpr uint32_t FlushSize = 4096;

    // Writes into the caller's buffer, from index 0.
    explicit CStreamWriter(CBuffer& _Buffer);
    // Writes to the stream through its own buffer; attaches itself to it.
    explicit CStreamWriter(CStream& _Stream);
    CStreamWriter(const CStreamWriter&) = delete;
    CStreamWriter& operator=(const CStreamWriter&) = delete;
    // Flushes pending bytes to the stream and detaches.
    ~CStreamWriter() override;

    CStream* GetStream() const override { return m_pStream; }

    // Text side.
    void PutChar(char _cChar) override;
    void WriteLine(const CString& _strText) override;
    void WriteWord(const CString& _strText) override;
    void Write(const CString& _strText) override;
    uint32_t GetLine() const override { return m_uLine; }
    bool Flush() override;

    // Binary side.
    CStreamWriter& operator<<(const CString& _strValue) override;
    CStreamWriter& operator<<(int64_t _iValue) override;
    CStreamWriter& operator<<(uint64_t _uValue) override;
    CStreamWriter& operator<<(float _fValue) override;
    CStreamWriter& operator<<(int32_t _iValue) override;
    CStreamWriter& operator<<(uint32_t _uValue) override;
    CStreamWriter& operator<<(int16_t _iValue) override;
    CStreamWriter& operator<<(uint16_t _uValue) override;
    CStreamWriter& operator<<(int8_t _iValue) override;
    CStreamWriter& operator<<(uint8_t _uValue) override;
    CStreamWriter& operator<<(bool _bValue) override;
    CStreamWriter& operator<<(IBinaryStreamReader& _Reader) override;
    CStreamWriter& operator<<(const char* _pValue) { return *this << CString(_pValue); }
    void Write(const void* _pData, uint32_t _uLength) override;
    void Write(const CBuffer& _Buffer) override;
    // Into a caller's buffer: makes room for _uCount more bytes at once.
    void Reserve(uint32_t _uCount) override;

    // True once a flush lost bytes; it stays set.
    bool HasError() const { return m_bError; }
    // Index in the buffer at which the next byte goes.
    uint32_t GetWritePosition() const { return m_uWritePosition; }

protected:
    // Called with every span of bytes written; does nothing here.
    virtual void OnBytesWritten(const uint8_t* /*_pBytes*/, uint32_t /*_uCount*/) {}

private:
    void WriteByte(uint8_t _uByte);
    void WriteBytes(const void* _pData, uint32_t _uLength);
    // Puts bytes that do not alias the buffer at the write position.
    void PutBytes(const uint8_t* _pBytes, uint32_t _uLength);
    void WriteLittleEndian(const void* _pValue, uint32_t _uSize);

    CStream* m_pStream = nullptr;
    CBuffer* m_pBuffer = nullptr;
    std::unique_ptr<CBuffer> m_pOwnBuffer;
    uint32_t m_uWritePosition = 0;
    uint32_t m_uLine = 0;
    bool m_bError = false;
};
} // namespace Base
