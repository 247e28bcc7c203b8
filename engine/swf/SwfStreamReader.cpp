/*
 * Reads bytes and bit fields from a held reader while keeping them inside a movable end. Apart
 * from ReadAll, a byte read asks Allow how much it may take, takes that, and passes the amount
 * delivered to Check. Either step can set m_bPastEnd, which makes later reads give 0 until
 * ClearEnd. ReadBits keeps to the same limit, but first uses up m_uPendingBits, the bits left in a
 * byte already taken, as these cost no new byte.
 */
#include "engine/swf/SwfStreamReader.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"

#include <cstring>

namespace Engine::Swf
{
CSwfStreamReader::CSwfStreamReader(Base::CStream& _Stream) : m_Reader(_Stream) {}

CSwfStreamReader::CSwfStreamReader(const Base::CBuffer& _Buffer) : m_Reader(_Buffer) {}

CSwfStreamReader::~CSwfStreamReader() = default;

// With the end at 100 and the position at 98, a request for 4 returns 2 and marks the reader. A
// request for 0 never marks it.
uint32_t CSwfStreamReader::Allow(uint32_t _uCount)
{
    if (m_bPastEnd)
        return 0;
    const uint32_t uPosition = GetPosition();
    // A position beyond the end counts as nothing left; the bare unsigned difference would wrap to
    // a huge allowance.
    const uint32_t uLeft = uPosition < m_uEnd ? m_uEnd - uPosition : 0;
    if (_uCount > uLeft)
    {
        m_bPastEnd = true;
        return uLeft;
    }
    return _uCount;
}

// Allow knows only m_uEnd. The stream itself may run out sooner, which shows only in the number of
// bytes delivered.
void CSwfStreamReader::Check(uint32_t _uAsked, uint32_t _uGot)
{
    if (_uGot < _uAsked)
        m_bPastEnd = true;
}

void CSwfStreamReader::ClearEnd()
{
    m_uEnd = 0xFFFFFFFFu;
    m_bPastEnd = false;
}

void CSwfStreamReader::ReadLittleEndian(void* _pValue, uint32_t _uSize)
{
    // The zeroed buffer gives a cut read defined high bytes: if only 34 12 (hex) remain for a
    // 4-byte value, the result is 0x1234. _uSize must not exceed 8.
    uint8_t bytes[8] = {};
    const uint32_t uAllowed = Allow(_uSize);
    Check(uAllowed, m_Reader.ReadBytes(bytes, uAllowed));
    std::memcpy(_pValue, bytes, _uSize);
}

CSwfStreamReader& CSwfStreamReader::operator>>(Base::CString& _strValue)
{
    for (;;)
    {
        uint8_t uByte = 0;
        // A string cut by the end keeps the characters read so far.
        if (Allow(1) == 0)
            break;
        const uint32_t uGot = m_Reader.ReadBytes(&uByte, 1);
        Check(1, uGot);
        if (uGot == 0 || uByte == 0)
            break;
        _strValue.push_back(char(uByte));
    }
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(int64_t& _iValue)
{
    ReadLittleEndian(&_iValue, 8);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(uint64_t& _uValue)
{
    ReadLittleEndian(&_uValue, 8);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(float& _fValue)
{
    ReadLittleEndian(&_fValue, 4);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(int32_t& _iValue)
{
    ReadLittleEndian(&_iValue, 4);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(uint32_t& _uValue)
{
    ReadLittleEndian(&_uValue, 4);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(int16_t& _iValue)
{
    ReadLittleEndian(&_iValue, 2);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(uint16_t& _uValue)
{
    ReadLittleEndian(&_uValue, 2);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(int8_t& _iValue)
{
    ReadLittleEndian(&_iValue, 1);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(uint8_t& _uValue)
{
    ReadLittleEndian(&_uValue, 1);
    return *this;
}

CSwfStreamReader& CSwfStreamReader::operator>>(bool& _bValue)
{
    uint8_t uByte = 0;
    ReadLittleEndian(&uByte, 1);
    _bValue = uByte != 0;
    return *this;
}

uint32_t CSwfStreamReader::ReadInto(Base::IBinaryStreamWriter& _Writer, uint32_t _uCount)
{
    const uint32_t uAllowed = Allow(_uCount);
    const uint32_t uGot = m_Reader.ReadInto(_Writer, uAllowed);
    Check(uAllowed, uGot);
    return uGot;
}

uint32_t CSwfStreamReader::ReadBytes(void* _pDestination, uint32_t _uLength)
{
    const uint32_t uAllowed = Allow(_uLength);
    const uint32_t uGot = m_Reader.ReadBytes(_pDestination, uAllowed);
    Check(uAllowed, uGot);
    return uGot;
}

uint32_t CSwfStreamReader::ReadBuffer(Base::CBuffer& _Buffer, uint32_t _uCount)
{
    const uint32_t uAllowed = Allow(_uCount);
    const uint32_t uGot = m_Reader.ReadBuffer(_Buffer, uAllowed);
    Check(uAllowed, uGot);
    return uGot;
}

uint32_t CSwfStreamReader::ReadAll(Base::CBuffer& _Buffer)
{
    if (m_bPastEnd)
        return 0;
    // 0xFFFFFFFF means that no end is set. Otherwise only the bytes left are requested, so reading
    // everything does not count as reading past the end.
    if (m_uEnd == 0xFFFFFFFFu)
        return m_Reader.ReadAll(_Buffer);
    const uint32_t uPosition = GetPosition();
    return m_Reader.ReadBuffer(_Buffer, uPosition < m_uEnd ? m_uEnd - uPosition : 0);
}

void CSwfStreamReader::Skip(uint32_t _uCount)
{
    const uint32_t uAllowed = Allow(_uCount);
    const uint32_t uBefore = GetPosition();
    m_Reader.Skip(uAllowed);
    Check(uAllowed, GetPosition() - uBefore);
}

bool CSwfStreamReader::IsEndOfStream() const
{
    return m_bPastEnd || GetPosition() >= m_uEnd || m_Reader.IsEndOfStream();
}

uint32_t CSwfStreamReader::ReadBits(uint32_t _uBits)
{
    ZK_CHECK(_uBits <= 32, "ReadBits reads at most 32 bits");
    if (m_bPastEnd)
        return 0;
    // After 5 bits of a fresh byte, 3 are pending, and a read of 3 succeeds even if that byte was
    // the last before the end.
    if (_uBits <= m_uPendingBits)
    {
        m_uPendingBits -= _uBits;
        return m_Reader.ReadBits(_uBits);
    }
    // New bytes are needed for the bits beyond the pending ones.
    const uint32_t uMissing = _uBits - m_uPendingBits;
    // With 3 bits pending and 15 wanted, 12 are missing: 2 new bytes are needed, and 16 - 12 = 4
    // bits stay pending.
    const uint32_t uNeeded = (uMissing + 7) / 8;
    const uint32_t uAllowed = Allow(uNeeded);
    if (uAllowed == uNeeded)
    {
        const uint32_t uBefore = GetPosition();
        const uint32_t uValue = m_Reader.ReadBits(_uBits);
        Check(uNeeded, GetPosition() - uBefore);
        m_uPendingBits = uNeeded * 8 - uMissing;
        return uValue;
    }
    // Cut at the end: the bits that are there, then zeros.
    const uint32_t uAvailable = m_uPendingBits + 8 * uAllowed;
    // With 3 bits available of 8 wanted, they are shifted left by 5 and stay the most significant.
    // The test for 0 avoids a shift by 32, which is undefined.
    const uint32_t uValue = uAvailable == 0 ? 0 : m_Reader.ReadBits(uAvailable) << (_uBits - uAvailable);
    m_uPendingBits = 0;
    return uValue;
}

void CSwfStreamReader::ResetBits()
{
    // Both must be dropped together, or m_uPendingBits would promise bits the held reader no
    // longer has.
    m_Reader.ResetBits();
    m_uPendingBits = 0;
}

int32_t CSwfStreamReader::ReadSignedBits(uint32_t _uBits)
{
    uint32_t uValue = ReadBits(_uBits);
    // For 5 bits, 11110 has its top bit set, so bits 5 to 31 are filled and 30 becomes -2. Widths
    // 0 and 32 are excluded because their shifts would be out of range; 32 bits need no extension.
    if (_uBits > 0 && _uBits < 32 && (uValue >> (_uBits - 1)) & 1u)
        uValue |= ~0u << _uBits;
    return int32_t(uValue);
}

float CSwfStreamReader::ReadFixedBits(uint32_t _uBits, int32_t _iMode)
{
    const uint32_t uValue = uint32_t(ReadSignedBits(_uBits));
    // The high half is signed and the fraction is added to it: 0x00018000 gives 1.5, and
    // 0xFFFF8000 gives -1 + 0.5 = -0.5.
    if (_iMode == 1)
        return float(double(uValue & 0xFFFFu) / 65536.0 + double(int16_t(uint16_t(uValue >> 16))));
    return float(double(uValue & 0xFFu) / 256.0 + double(int16_t(uint16_t(uValue >> 8))));
}
} // namespace Engine::Swf
