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
#include "foundation/Buffer.h"

#include <bit>
#include <cstring>
#include <memory>

namespace Base
{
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
    // Numbers little-endian (this machine's order), bool as one byte 0 or 1.
    CStreamWriter& operator<<(int64_t _iValue) override { return PutValue(_iValue); }
    CStreamWriter& operator<<(uint64_t _uValue) override { return PutValue(_uValue); }
    CStreamWriter& operator<<(float _fValue) override { return PutValue(_fValue); }
    CStreamWriter& operator<<(int32_t _iValue) override { return PutValue(_iValue); }
    CStreamWriter& operator<<(uint32_t _uValue) override { return PutValue(_uValue); }
    CStreamWriter& operator<<(int16_t _iValue) override { return PutValue(_iValue); }
    CStreamWriter& operator<<(uint16_t _uValue) override { return PutValue(_uValue); }
    CStreamWriter& operator<<(int8_t _iValue) override { return PutValue(_iValue); }
    CStreamWriter& operator<<(uint8_t _uValue) override { return PutValue(_uValue); }
    CStreamWriter& operator<<(bool _bValue) override { return PutValue(uint8_t(_bValue ? 1 : 0)); }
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
    // Puts the bytes of a number. The common case stays inline: appended at
    // the end of the buffer, with no flush due.
    template <class T> CStreamWriter& PutValue(T _Value)
    {
        static_assert(std::endian::native == std::endian::little && sizeof(T) <= 8);
        constexpr uint32_t Size = sizeof(T);
        const uint8_t* pBytes = reinterpret_cast<const uint8_t*>(&_Value);
        if (m_uWritePosition != m_pBuffer->GetSize() || (m_pStream && m_uWritePosition + Size >= FlushSize))
        {
            PutBytes(pBytes, Size);
            return *this;
        }
        uint64_t uBits = 0;
        std::memcpy(&uBits, &_Value, Size);
        m_pBuffer->AppendFew(pBytes, Size);
        m_uWritePosition += Size;
        m_uLine += CountLineFeeds(uBits, Size);
        OnBytesWritten(pBytes, Size);
        return *this;
    }
    // The bytes 10 among the low _uSize bytes of the word.
    static uint32_t CountLineFeeds(uint64_t _uBits, uint32_t _uSize)
    {
        constexpr uint64_t Low7 = 0x7F7F7F7F7F7F7F7Full;
        const uint64_t uDiffer = _uBits ^ 0x0A0A0A0A0A0A0A0Aull;
        // The top bit of each byte that is 0 in uDiffer, then the sum of
        // those bits (moved to the bytes' low bits) gathered in the top byte.
        uint64_t uZero = ~(((uDiffer & Low7) + Low7) | uDiffer | Low7);
        if (_uSize < 8)
            uZero &= (uint64_t(1) << (8 * _uSize)) - 1;
        return uint32_t(((uZero >> 7) * 0x0101010101010101ull) >> 56);
    }

    CStream* m_pStream = nullptr;
    CBuffer* m_pBuffer = nullptr;
    std::unique_ptr<CBuffer> m_pOwnBuffer;
    uint32_t m_uWritePosition = 0;
    uint32_t m_uLine = 0;
    bool m_bError = false;
};
} // namespace Base
