/*
 * Converts the resource header between its fields and the two stored forms, and computes the CRC
 * that protects it. Read takes the three signature letters first, because the third one decides
 * whether ReadText or ReadBinary handles the rest; Write branches on the same letter. Both readers
 * fill the same fields, so the header CRC is computed from the fields in one way for either form.
 * The data length and data CRC are only carried here: the caller sets them before Write and
 * compares them after Read.
 */
#include "engine/resources/ResourceHeader.h"

#include "engine/resources/ResourceInfo.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine
{
namespace
{
// These names are stored in text headers and matched exactly on reading, so changing one makes the
// flag unreadable in existing files.
const char* const CheckDataLengthText = "CheckDataLength";
const char* const CompressedDataText = "CompressedData";

// Fixes the byte order whatever the machine's own is, so the CRC is the same everywhere:
// 0x00010002 becomes 02 00 01 00.
void StoreLittleEndian(uint8_t (&_Bytes)[4], uint32_t _uValue)
{
    for (int i = 0; i < 4; ++i)
        _Bytes[i] = uint8_t(_uValue >> (8 * i));
}

void CopyBounded(char* _pDestination, uint32_t _uSize, const Base::CString& _strText, uint32_t _uMaxCount)
{
    std::memset(_pDestination, 0, _uSize);
    // The smallest of the three sizes wins, so neither the text nor the field is overrun. With a
    // maximum of 3 in the 4-byte format field, "tvk" is stored with one NUL after it.
    std::memcpy(_pDestination, _strText.data(), std::min<size_t>({_strText.size(), _uMaxCount, _uSize}));
}

Base::CString TextOf(const char* _pText, uint32_t _uSize)
{
    // A field filled to its last byte has no NUL; the search then ends at the field size and the
    // whole field is the text.
    const char* pEnd = std::find(_pText, _pText + _uSize, '\0');
    return Base::CString(_pText, size_t(pEnd - _pText));
}

// A line of the text form up to its first NUL: the field keeps that part and
// zeros, which is what the text form writes back.
Base::CString UpToNul(const Base::CString& _strLine)
{
    return Base::CString(_strLine.substr(0, _strLine.find('\0')));
}
} // namespace

CResourceHeader::CResourceHeader(bool _bCheckHeaderCRC) : m_bCheckHeaderCRC(_bCheckHeaderCRC) {}

void CResourceHeader::Fill(const CResourceInfo& _Info)
{
    m_Signature[2] = _Info.m_iEncoding == ResourceEncoding::Binary ? 'B' : 'A';
    CopyBounded(m_Format, FormatSize, _Info.m_strFormat, FormatSize - 1);
    CopyBounded(m_Type, TypeSize, _Info.m_strTypeName, TypeSize - 1);
    // Only the low 16 bits of the record's version fit the minor half: version 5 gives 0x00010005,
    // and 0x10002 would be stored as minor version 2.
    SetVersion(1, uint16_t(_Info.m_iVersion & 0xFFFF));
}

// Covers the fields as they stand in memory, so in the text form it does not depend on how the
// numbers were spelled. The header CRC itself is left out. The order and sizes of the pieces are
// part of the file format: changing either makes existing files fail the check.
Base::CCRC32 CResourceHeader::ComputeHeaderCRC() const
{
    uint8_t version[4], flags[4], length[4], dataCRC[4];
    StoreLittleEndian(version, m_uVersion);
    StoreLittleEndian(flags, m_uFlags);
    StoreLittleEndian(length, m_uDataLength);
    StoreLittleEndian(dataCRC, m_DataCRC.GetValue());

    // Each piece starts from the finished CRC of the pieces before it.
    Base::CCRC32 crc;
    crc.Update(m_Signature, 3, 0xFFFFFFFFu);
    crc.Update(m_Format, FormatSize, crc.GetValue());
    crc.Update(m_Type, TypeSize, crc.GetValue());
    crc.Update(version, 4, crc.GetValue());
    crc.Update(flags, 4, crc.GetValue());
    crc.Update(length, 4, crc.GetValue());
    crc.Update(dataCRC, 4, crc.GetValue());
    return crc;
}

// Flags 6 give "CheckDataLength|CompressedData" and flags 2 give "CheckDataLength"; other bits
// leave no trace in the text.
Base::CString CResourceHeader::FlagsToText(uint32_t _uFlags)
{
    Base::CString strText;
    if ((_uFlags & CheckDataLengthFlag) == CheckDataLengthFlag)
        strText += CheckDataLengthText;
    if ((_uFlags & CompressedDataFlag) == CompressedDataFlag)
    {
        if (!strText.IsEmpty())
            strText += "|";
        strText += CompressedDataText;
    }
    return strText;
}

// Unknown or misspelled pieces are skipped without an error, and an empty line gives 0.
uint32_t CResourceHeader::FlagsFromText(const Base::CString& _strText)
{
    std::vector<Base::CString> pieces;
    _strText.Split(pieces, "|");
    uint32_t uFlags = 0;
    for (const Base::CString& strPiece : pieces)
    {
        if (strPiece == CheckDataLengthText)
            uFlags |= CheckDataLengthFlag;
        else if (strPiece == CompressedDataText)
            uFlags |= CompressedDataFlag;
    }
    return uFlags;
}

void CResourceHeader::SetFormat(int _iEncoding)
{
    if (_iEncoding == 0)
        m_Signature[2] = 'A';
    else if (_iEncoding == 1)
        m_Signature[2] = 'B';
}

Base::CString CResourceHeader::GetFormatText() const
{
    return TextOf(m_Format, FormatSize);
}

Base::CString CResourceHeader::GetTypeText() const
{
    return TextOf(m_Type, TypeSize);
}

void CResourceHeader::SetFormatText(const Base::CString& _strFormat)
{
    CopyBounded(m_Format, FormatSize, _strFormat, FormatSize);
}

void CResourceHeader::SetTypeText(const Base::CString& _strType)
{
    CopyBounded(m_Type, TypeSize, _strType, TypeSize);
}

void CResourceHeader::Read(Base::CStreamReader& _Reader)
{
    for (char& cLetter : m_Signature)
        cLetter = _Reader.ReadChar();
    // Lower-case letters are accepted but kept as read, so they enter the header CRC as they are:
    // "zka" and "ZKA" give different values.
    if ((m_Signature[0] != 'Z' && m_Signature[0] != 'z') ||
        (m_Signature[1] != 'K' && m_Signature[1] != 'k') || (!IsText() && !IsBinary()))
        Base::FailCheck("0", "Invalid file signature");

    if (IsText())
        ReadText(_Reader);
    else
        ReadBinary(_Reader);

    // Must come after the form's reader, since the computation needs all the fields. With checking
    // off, the stored value is kept but not compared.
    ZK_CHECK_AS(!m_bCheckHeaderCRC || m_HeaderCRC == ComputeHeaderCRC(),
                "!m_bCheckHeaderCRC || m_HeaderCRC == ComputeHeaderCRC()", "Header CRC does not match");
}

void CResourceHeader::ReadText(Base::CStreamReader& _Reader)
{
    // Read has already consumed the three letters, so only the rest of the first line is left and
    // it must be empty.
    if (!_Reader.ReadLine().IsEmpty())
        Base::FailCheck("0", "Invalid file signature");

    const Base::CString strFormat = _Reader.ReadLine();
    // Exactly 4 characters are still allowed, because the field needs no closing NUL.
    if (strFormat.GetLength() > FormatSize)
        Base::FailCheck("0", "Invalid data format");
    SetFormatText(UpToNul(strFormat));

    const Base::CString strType = _Reader.ReadLine();
    if (strType.GetLength() > TypeSize)
        Base::FailCheck("0", "Invalid data length");
    SetTypeText(UpToNul(strType));

    std::vector<Base::CString> versionParts;
    _Reader.ReadLine().Split(versionParts, " ");
    if (versionParts.size() != 2)
        Base::FailCheck("0", "Invalid file version");
    // "1 5" becomes (1 << 16) | 5 = 65541. The minor number is cut to 16 bits so that it cannot
    // spill into the major half.
    m_uVersion =
        (Base::ConvertToUInt(versionParts[0]) << 16) | (Base::ConvertToUInt(versionParts[1]) & 0xFFFF);

    m_uFlags = FlagsFromText(_Reader.ReadLine());
    m_uDataLength = Base::ConvertToUInt(_Reader.ReadLine());
    m_DataCRC = Base::CCRC32(Base::ConvertToUInt(_Reader.ReadLine()));
    m_HeaderCRC = Base::CCRC32(Base::ConvertToUInt(_Reader.ReadLine()));
}

void CResourceHeader::ReadBinary(Base::CStreamReader& _Reader)
{
    // Missing bytes at the end of a truncated file read as 0; the type is kept
    // as 32 bytes and only ever read back with a bounded copy.
    std::memset(m_Format, 0, FormatSize);
    std::memset(m_Type, 0, TypeSize);
    _Reader.ReadBytes(m_Format, FormatSize);
    _Reader.ReadBytes(m_Type, TypeSize);
    uint32_t uDataCRC = 0;
    uint32_t uHeaderCRC = 0;
    m_uVersion = 0;
    m_uFlags = 0;
    m_uDataLength = 0;
    // The order of the integers is the file layout and must match the last line of Write.
    _Reader >> m_uVersion >> m_uFlags >> m_uDataLength >> uDataCRC >> uHeaderCRC;
    // Bits other than the two known flags are dropped before Read compares the header CRC: 7
    // becomes 6, and the CRC is computed with 6.
    m_uFlags = MaskFlags(m_uFlags);
    m_DataCRC = Base::CCRC32(uDataCRC);
    m_HeaderCRC = Base::CCRC32(uHeaderCRC);
}

// The third letter must have been set by Fill or SetFormat: the initial 0 would be written as a
// binary header that Read rejects.
void CResourceHeader::Write(Base::CStreamWriter& _Writer)
{
    for (char cLetter : m_Signature)
        _Writer.PutChar(cLetter);

    if (m_Signature[2] == 'a' || m_Signature[2] == 'A')
    {
        _Writer.WriteLine("");
        _Writer.WriteLine(GetFormatText());
        _Writer.WriteLine(GetTypeText());
        _Writer.WriteLine(Base::ConvertToString(uint32_t(GetMajorVersion())) + " " +
                          Base::ConvertToString(uint32_t(GetMinorVersion())));
        _Writer.WriteLine(FlagsToText(m_uFlags));
        _Writer.WriteLine(Base::ConvertToString(m_uDataLength));
        _Writer.WriteLine(Base::ConvertToString(m_DataCRC.GetValue()));
        // Computed only now, from the fields just written, and kept in the member so that
        // GetHeaderCRC afterwards returns what the file holds.
        m_HeaderCRC = ComputeHeaderCRC();
        _Writer.WriteLine(Base::ConvertToString(m_HeaderCRC.GetValue()));
        return;
    }

    _Writer.Write(m_Format, FormatSize);
    _Writer.Write(m_Type, TypeSize);
    m_HeaderCRC = ComputeHeaderCRC();
    _Writer << m_uVersion << m_uFlags << m_uDataLength << m_DataCRC.GetValue() << m_HeaderCRC.GetValue();
}
} // namespace Engine
