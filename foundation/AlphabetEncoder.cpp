/*
 * Treats the bytes as one string of bits, top bit first, and cuts it into groups of k bits that
 * index the alphabet; decoding looks each character up and puts the bits back. SetAlphabet must
 * have accepted a text first, since it sets the k that the other steps divide by and count with.
 */
#include "foundation/AlphabetEncoder.h"

#include "foundation/Assert.h"

#include <bit>
#include <cstring>

namespace Base
{
const char* CAlphabetEncoder::GetFileNameAlphabet()
{
    static const CString s_Alphabet = []
    {
        CString strAlphabet;
        // The 222 codes less the 11 excluded leave 211 characters, of which SetAlphabet keeps the
        // first 128, 0x21 to 0xAB.
        for (int c = 0x21; c <= 0xFE; ++c)
        {
            if (!std::strchr("\"%*./:<>?\\|", c))
                strAlphabet.push_back(char(c));
        }
        return strAlphabet;
    }();
    return s_Alphabet.c_str();
}

uint32_t CAlphabetEncoder::SetAlphabet(const char* _pAlphabet)
{
    if (!_pAlphabet)
        return 0;
    const size_t uLength = std::strlen(_pAlphabet);
    // The length is kept in a uint8_t, where 256 would wrap to 0.
    ZK_CHECK(uLength < 256, "An alphabet holds fewer than 256 characters");
    if (uLength < 2)
        return 0;
    // 211 characters: bit_width is 8, so k is 7 and 128 are kept.
    const uint32_t uBits = uint32_t(std::bit_width(uLength) - 1);
    const uint32_t uKept = 1u << uBits;
    m_strAlphabet = CString(_pAlphabet, uKept);
    m_uAlphabetLength = uint8_t(uKept);
    m_uBits = uint8_t(uBits);
    return uKept;
}

uint32_t CAlphabetEncoder::GetEncodedLength(uint32_t _uSymbolWidth, uint32_t _uByteCount) const
{
    if (m_uBits == 0)
        return 0;
    // With k = 7, three bytes give (7 + 24) / 7 + 1 = 5, four characters and the zero. An exact
    // multiple of k gets one spare.
    return uint32_t((m_uBits + 8ull * _uSymbolWidth * _uByteCount) / m_uBits + 1);
}

uint32_t CAlphabetEncoder::Encode(char* _pOutput, const void* _pInput, uint32_t _uByteCount) const
{
    if (m_uBits == 0)
        return 0;
    const uint8_t* pInput = static_cast<const uint8_t*>(_pInput);
    const uint64_t uTotalBits = 8ull * _uByteCount;
    uint32_t uWritten = 0;
    for (uint64_t uBit = 0; uBit < uTotalBits; uBit += m_uBits)
    {
        uint32_t uGroup = 0;
        for (uint32_t i = 0; i < m_uBits; ++i)
        {
            const uint64_t uIndex = uBit + i;
            uint32_t uValue = 0;
            // Bits past the input stay zero: with k = 7, the byte 0xFF gives groups 127 and 64.
            if (uIndex < uTotalBits)
                uValue = (pInput[uIndex / 8] >> (7 - uIndex % 8)) & 1u;
            uGroup = (uGroup << 1) | uValue;
        }
        _pOutput[uWritten++] = m_strAlphabet[uGroup];
    }
    _pOutput[uWritten] = 0;
    return uWritten;
}

uint32_t CAlphabetEncoder::IndexOf(char _cChar) const
{
    std::string::size_type uFound = m_strAlphabet.find(_cChar);
    return uFound == std::string::npos ? m_uAlphabetLength : uint32_t(uFound);
}

uint32_t CAlphabetEncoder::GetDecodedLength(uint32_t _uCharCount) const
{
    return uint32_t(uint64_t(_uCharCount) * m_uBits / 8);
}

uint32_t CAlphabetEncoder::Decode(void* _pOutput, const char* _pInput, uint32_t _uCharCount) const
{
    if (m_uBits == 0)
        return 0;
    uint8_t* pOutput = static_cast<uint8_t*>(_pOutput);
    const uint32_t uByteCount = GetDecodedLength(_uCharCount);
    // The loop only sets bits, so they must start cleared.
    std::memset(pOutput, 0, uByteCount);
    uint64_t uBit = 0;
    for (uint32_t c = 0; c < _uCharCount; ++c)
    {
        const uint32_t uGroup = IndexOf(_pInput[c]);
        if (uGroup >= m_uAlphabetLength)
            return 0;
        for (int i = int(m_uBits) - 1; i >= 0; --i, ++uBit)
        {
            // Two 7-bit characters hold 14 bits but make one byte; the last 6 are skipped here.
            if (uBit / 8 < uByteCount && ((uGroup >> i) & 1u))
                pOutput[uBit / 8] |= uint8_t(0x80u >> (uBit % 8));
        }
    }
    return uByteCount;
}
} // namespace Base
