#pragma once

// Engine::CResourceHeader: the header at the start of every engine resource file
// ("tvk" text formats and "pvk" binary formats).
//
// Signature "ZK" and a third letter, 'A' for the text form, 'B' for the binary
// form; format (4 bytes, NUL-padded), type (32 bytes, NUL-padded), version
// (major << 16 | minor), flags, data length, data CRC and the header CRC.
//
// Binary form, 59 bytes, integers little-endian:
//   0 signature (3)   3 format (4)   7 type (32)   39 version   43 flags
//   47 data length    51 data CRC    55 header CRC               59 data
// Text form, eight lines ended by CR LF: "ZKA", format, type, "major minor",
// flags text, data length, data CRC, header CRC (numbers in unsigned decimal).
//
// The header CRC is a chained CRC-32 over seven pieces (signature, format, type,
// version, flags, data length, data CRC; integers as little-endian bytes): each
// piece starts from the finished CRC of the pieces before it. It is not the
// CRC-32 of the 55 bytes.

#include "foundation/CRC32.h"
#include "foundation/String.h"

#include <cstdint>

namespace Base
{
class CStreamReader;
class CStreamWriter;
} // namespace Base

namespace Engine
{
class CResourceInfo;

namespace ResourceHeaderFlag
{
enum Type : uint32_t
{
    CheckDataLength = 2,
    CompressedData = 4
};
}

class CResourceHeader
{
public:
    static constexpr uint32_t BinarySize = 59;
    static constexpr uint32_t FormatSize = 4;
    static constexpr uint32_t TypeSize = 32;

    // Signature "ZK" and 0, version 1.0, every other field 0. With
    // _bCheckHeaderCRC, Read compares the stored header CRC with ComputeHeaderCRC.
    explicit CResourceHeader(bool _bCheckHeaderCRC = false);

    // Fills the header for saving from a registration record: 'B' for encoding
    // 1 and 'A' for 0, format = the first 3 characters of the record's format,
    // type = the first 31 characters of its type name, version 1.<record's version>.
    void Fill(const CResourceInfo& _Info);

    // Reads either form. A bad signature, format, type or version line, and a
    // header CRC that does not match (when checked), fail the check.
    void Read(Base::CStreamReader& _Reader);
    // Writes the form chosen by the third signature letter ('A'/'a' text,
    // anything else binary); computes and stores the header CRC on the way.
    void Write(Base::CStreamWriter& _Writer);

    Base::CCRC32 ComputeHeaderCRC() const;

    // "CheckDataLength", "CompressedData", both joined by "|", or "".
    static Base::CString FlagsToText(uint32_t _uFlags);
    // Splits at "|"; each piece exactly equal to a flag name adds its bit.
    static uint32_t FlagsFromText(const Base::CString& _strText);
    // Keeps the two known flags.
    static uint32_t MaskFlags(uint32_t _uFlags)
    {
        return _uFlags & (CheckDataLengthFlag | CompressedDataFlag);
    }

    // Third signature letter 'A'/'a' (text) or 'B'/'b' (binary).
    bool IsText() const { return m_Signature[2] == 'A' || m_Signature[2] == 'a'; }
    bool IsBinary() const { return m_Signature[2] == 'B' || m_Signature[2] == 'b'; }
    // 0 writes 'A', 1 writes 'B'; any other value leaves the letter unchanged.
    void SetFormat(int _iEncoding);
    char GetSignatureLetter(uint32_t _uIndex) const { return _uIndex < 3 ? m_Signature[_uIndex] : 0; }

    // The format and type texts, up to their first NUL or their full size.
    Base::CString GetFormatText() const;
    Base::CString GetTypeText() const;
    // Copies at most 4 (format) or 32 (type) characters; the rest is zeroed.
    void SetFormatText(const Base::CString& _strFormat);
    void SetTypeText(const Base::CString& _strType);

    uint32_t GetVersion() const { return m_uVersion; }
    void SetVersion(uint32_t _uVersion) { m_uVersion = _uVersion; }
    uint16_t GetMajorVersion() const { return uint16_t(m_uVersion >> 16); }
    uint16_t GetMinorVersion() const { return uint16_t(m_uVersion & 0xFFFF); }
    void SetVersion(uint16_t _uMajor, uint16_t _uMinor) { m_uVersion = (uint32_t(_uMajor) << 16) | _uMinor; }

    uint32_t GetFlags() const { return m_uFlags; }
    // Keeps the known flags only (as the reader does), so the header CRC
    // written covers what is read back.
    void SetFlags(uint32_t _uFlags) { m_uFlags = MaskFlags(_uFlags); }
    uint32_t GetDataLength() const { return m_uDataLength; }
    void SetDataLength(uint32_t _uLength) { m_uDataLength = _uLength; }
    const Base::CCRC32& GetDataCRC() const { return m_DataCRC; }
    void SetDataCRC(const Base::CCRC32& _CRC) { m_DataCRC = _CRC; }
    const Base::CCRC32& GetHeaderCRC() const { return m_HeaderCRC; }
    void SetHeaderCRC(const Base::CCRC32& _CRC) { m_HeaderCRC = _CRC; }

    bool IsCheckingHeaderCRC() const { return m_bCheckHeaderCRC; }
    void SetCheckHeaderCRC(bool _bCheck) { m_bCheckHeaderCRC = _bCheck; }

private:
    static constexpr uint32_t CheckDataLengthFlag = ResourceHeaderFlag::CheckDataLength;
    static constexpr uint32_t CompressedDataFlag = ResourceHeaderFlag::CompressedData;

    void ReadText(Base::CStreamReader& _Reader);
    void ReadBinary(Base::CStreamReader& _Reader);

    char m_Signature[3] = {'Z', 'K', 0};
    char m_Format[FormatSize] = {};
    char m_Type[TypeSize] = {};
    uint32_t m_uVersion = 1u << 16;
    uint32_t m_uFlags = 0;
    uint32_t m_uDataLength = 0;
    Base::CCRC32 m_DataCRC;
    Base::CCRC32 m_HeaderCRC;
    bool m_bCheckHeaderCRC = false;
};
} // namespace Engine
