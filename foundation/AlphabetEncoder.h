#pragma once

// Base::CAlphabetEncoder: writes bytes as characters of an alphabet of 2^k
// characters, k bits per character, most significant bit first (the save files
// name themselves with it).

#include "foundation/String.h"

#include <cstdint>

namespace Base
{
class CAlphabetEncoder
{
public:
    // The 128 characters the save file names use: 0x21 up, without " % * . / : < > ? \ |
    static const char* GetFileNameAlphabet();

    CAlphabetEncoder() = default;

    // Keeps the first 2^k characters of the text, k = floor(log2(length));
    // returns 2^k, or 0 for a null text or one of fewer than 2 characters. A
    // text of 256 characters or more is a failed check.
    uint32_t SetAlphabet(const char* _pAlphabet);
    void SetSymbolWidth(uint8_t _uSymbolWidth) { m_uSymbolWidth = _uSymbolWidth; }
    uint8_t GetSymbolWidth() const { return m_uSymbolWidth; }
    uint32_t GetAlphabetLength() const { return m_uAlphabetLength; }
    uint32_t GetBitsPerCharacter() const { return m_uBits; }

    // The output size that encoding _uByteCount symbols of _uSymbolWidth bytes
    // needs, terminating zero included; 0 without an alphabet.
    uint32_t GetEncodedLength(uint32_t _uSymbolWidth, uint32_t _uByteCount) const;
    // Writes ceil(8n / k) characters and a zero into _pOutput, which must hold
    // GetEncodedLength(1, _uByteCount) characters. Returns the characters written
    // (without the zero).
    uint32_t Encode(char* _pOutput, const void* _pInput, uint32_t _uByteCount) const;

    // The position of the character in the alphabet; the alphabet length when absent.
    uint32_t IndexOf(char _cChar) const;
    // The bytes that _uCharCount characters decode to.
    uint32_t GetDecodedLength(uint32_t _uCharCount) const;
    // Reads _uCharCount characters back into bytes (the zero bits that filled the
    // last group are dropped); returns the bytes written, or 0 when a character
    // is not in the alphabet.
    uint32_t Decode(void* _pOutput, const char* _pInput, uint32_t _uCharCount) const;

private:
    CString m_strAlphabet;
    uint8_t m_uAlphabetLength = 0;
    uint8_t m_uBits = 0;
    uint8_t m_uSymbolWidth = 0;
};
} // namespace Base
