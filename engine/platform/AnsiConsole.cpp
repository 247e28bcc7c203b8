/*
 * Writes text to a C stream and colours it with escape sequences. Each setter replaces one nibble
 * of the stored attribute, then Apply sends both colours again. Without colours the attribute is
 * still kept, but no sequence is written.
 */
#include "engine/platform/AnsiConsole.h"

#include <unistd.h>

namespace Engine
{
CAnsiConsole::CAnsiConsole() : m_pOutput(stdout), m_bColours(isatty(STDOUT_FILENO) == 1) {}

CAnsiConsole::CAnsiConsole(std::FILE* _pOutput, bool _bColours) : m_pOutput(_pOutput), m_bColours(_bColours)
{
}

uint32_t CAnsiConsole::ToAnsiColour(uint16_t _uColour)
{
    // Green stays in place while bits 0 and 2 trade: 1 becomes 4, and 6 becomes 3.
    return (_uColour & 2u) | ((_uColour & 1u) << 2) | ((_uColour & 4u) >> 2);
}

Base::CString CAnsiConsole::MakeSequence(uint16_t _uAttribute)
{
    const uint16_t uForeground = _uAttribute & 0x0F;
    const uint16_t uBackground = (_uAttribute >> 4) & 0x0F;
    // For attribute 0x1C the foreground 12 is bright and gives 90 + 1 = 91; the background 1 gives
    // 40 + 4 = 44.
    const uint32_t uForegroundCode = ((uForeground & 8) ? 90 : 30) + ToAnsiColour(uForeground);
    const uint32_t uBackgroundCode = ((uBackground & 8) ? 100 : 40) + ToAnsiColour(uBackground);
    return Base::CString("\x1b[") + std::to_string(uForegroundCode) + ";" + std::to_string(uBackgroundCode) +
           "m";
}

void CAnsiConsole::Apply()
{
    if (!m_bColours)
        return;
    std::fputs(MakeSequence(m_uAttribute).c_str(), m_pOutput);
    std::fflush(m_pOutput);
}

void CAnsiConsole::SetForegroundColour(uint16_t _uColour)
{
    m_uAttribute = uint16_t(_uColour | (m_uAttribute & 0xF0));
    Apply();
}

void CAnsiConsole::SetBackgroundColour(uint16_t _uColour)
{
    m_uAttribute = uint16_t((_uColour << 4) | (m_uAttribute & 0x0F));
    Apply();
}

void CAnsiConsole::Write(const Base::CString& _strText)
{
    std::fwrite(_strText.data(), 1, _strText.size(), m_pOutput);
    std::fflush(m_pOutput);
}

void CAnsiConsole::WriteLine(const Base::CString& _strText)
{
    Write(_strText + "\n");
}

void CAnsiConsole::ResetColours()
{
    m_uAttribute = 7;
    if (!m_bColours)
        return;
    // Apply would force codes 37 and 40 here; code 0 restores the terminal's defaults instead.
    std::fputs("\x1b[0m", m_pOutput);
    std::fflush(m_pOutput);
}
} // namespace Engine
