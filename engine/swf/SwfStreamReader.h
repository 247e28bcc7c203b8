#pragma once

// Engine::Swf::CSwfStreamReader: the reader every SWF record, tag and parser
// reads through. It forwards the binary reading interface to a held
// Base::CStreamReader (little-endian UI8/UI16/UI32, NUL-terminated strings) and
// adds the bit fields of the format: UB[n], SB[n] and FB[n].
//
// Bit reads and byte reads share the stream but not the bit buffer: a byte read
// takes the next whole byte and leaves pending bits alone, so a record that ends
// in bit fields calls AlignToByte before anything reads bytes again.
//
// Reads past the end of the data give 0 and do not move the position. The end
// of the data is the end of the stream, or an earlier position set with
// SetEnd (the end of the tag body being read). The first read that wants bytes
// beyond the end marks the reader (HasReadPastEnd); from then on every read
// gives 0 until ClearEnd, so loops over counts read from the file stop early.

#include "foundation/BinaryStreamReader.h"
#include "foundation/StreamReader.h"

#include <cstdint>

namespace Base
{
class CBuffer;
class CStream;
} // namespace Base

namespace Engine::Swf
{
class CSwfStreamReader : public Base::IBinaryStreamReader
{
    ZK_DECLARE_TYPE(CSwfStreamReader, Base::IBinaryStreamReader)

    // Reads the stream from its first byte; the stream is not owned.
    explicit CSwfStreamReader(Base::CStream& _Stream);
    // Reads the buffer in place (it must outlive the reader).
    explicit CSwfStreamReader(const Base::CBuffer& _Buffer);
    CSwfStreamReader(const CSwfStreamReader&) = delete;
    CSwfStreamReader& operator=(const CSwfStreamReader&) = delete;
    ~CSwfStreamReader() override;

    Base::CStream* GetStream() const override { return m_Reader.GetStream(); }

    CSwfStreamReader& operator>>(Base::CString& _strValue) override;
    CSwfStreamReader& operator>>(int64_t& _iValue) override;
    CSwfStreamReader& operator>>(uint64_t& _uValue) override;
    CSwfStreamReader& operator>>(float& _fValue) override;
    CSwfStreamReader& operator>>(int32_t& _iValue) override;
    CSwfStreamReader& operator>>(uint32_t& _uValue) override;
    CSwfStreamReader& operator>>(int16_t& _iValue) override;
    CSwfStreamReader& operator>>(uint16_t& _uValue) override;
    CSwfStreamReader& operator>>(int8_t& _iValue) override;
    CSwfStreamReader& operator>>(uint8_t& _uValue) override;
    CSwfStreamReader& operator>>(bool& _bValue) override;
    uint32_t ReadInto(Base::IBinaryStreamWriter& _Writer, uint32_t _uCount) override;
    uint32_t ReadBytes(void* _pDestination, uint32_t _uLength) override;
    uint32_t ReadBuffer(Base::CBuffer& _Buffer, uint32_t _uCount) override;
    // UB[n], n from 0 to 32: the first bit read is the most significant.
    uint32_t ReadBits(uint32_t _uBits) override;
    void ResetBits() override;
    uint32_t ReadAll(Base::CBuffer& _Buffer) override;
    void Skip(uint32_t _uCount) override;
    // True when no byte is left before the end of the data.
    bool IsEndOfStream() const override;
    // Bytes taken since the reader was built.
    uint32_t GetPosition() const override { return m_Reader.GetPosition(); }

    // SB[n], n from 0 to 32: UB[n] sign-extended from bit n - 1.
    int32_t ReadSignedBits(uint32_t _uBits);
    // FB[n]: SB[n] as 16.16 fixed point for mode 1, as 8.8 for any other mode.
    float ReadFixedBits(uint32_t _uBits, int32_t _iMode);
    // The next bit read starts on a fresh byte.
    void AlignToByte() { ResetBits(); }

    // Reads stop at _uEnd as at the end of the stream.
    void SetEnd(uint32_t _uEnd) { m_uEnd = _uEnd; }
    // Back to the end of the stream; forgets that a read went past the end.
    void ClearEnd();
    uint32_t GetEnd() const { return m_uEnd; }
    // A read since the last ClearEnd wanted bytes beyond the end of the data.
    bool HasReadPastEnd() const { return m_bPastEnd; }

private:
    // How many of _uCount bytes may be taken; marks the reader when fewer.
    uint32_t Allow(uint32_t _uCount);
    // Marks the reader when the held reader delivered fewer bytes than asked.
    void Check(uint32_t _uAsked, uint32_t _uGot);
    void ReadLittleEndian(void* _pValue, uint32_t _uSize);

    Base::CStreamReader m_Reader;
    uint32_t m_uEnd = 0xFFFFFFFFu;
    // Bits of the held reader's bit byte not read yet (0 to 7).
    uint32_t m_uPendingBits = 0;
    bool m_bPastEnd = false;
};
} // namespace Engine::Swf
