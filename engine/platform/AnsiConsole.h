#pragma once

// Engine::CAnsiConsole: the console on the process's standard output. It keeps
// a 16-bit text attribute as a Windows console does (low nibble the
// foreground, high nibble the background, 7 at first: light grey on black)
// and shows it with ANSI colour sequences, only when the output is a
// terminal. The console's colour bits are blue 1, green 2, red 4; ANSI's are
// red 1, green 2, blue 4, so bits 0 and 2 swap; the intensity bit selects the
// bright codes (90-97 and 100-107).

#include "engine/platform/SysConsole.h"

#include <cstdio>

namespace Engine
{
class CAnsiConsole : public CSysConsole
{
    ZK_DECLARE_TYPE(CAnsiConsole, CSysConsole)

    // Standard output; colours only when it is a terminal.
    CAnsiConsole();
    // Another stream (tests), with or without colour sequences.
    CAnsiConsole(std::FILE* _pOutput, bool _bColours);
    ~CAnsiConsole() override = default;

    // attribute = colour | (attribute & 0xF0).
    void SetForegroundColour(uint16_t _uColour) override;
    // attribute = (colour << 4) | (attribute & 0x0F).
    void SetBackgroundColour(uint16_t _uColour) override;
    void Write(const Base::CString& _strText) override;
    void WriteLine(const Base::CString& _strText) override;
    // attribute = 7, and the terminal's own colours back.
    void ResetColours() override;

    uint16_t GetAttribute() const { return m_uAttribute; }

    // The ANSI colour index (0-7) of a console colour's three colour bits.
    static uint32_t ToAnsiColour(uint16_t _uColour);
    // The sequence that shows the attribute: ESC "[" foreground ";" background "m".
    static Base::CString MakeSequence(uint16_t _uAttribute);

private:
    void Apply();

    uint16_t m_uAttribute = 7;
    std::FILE* m_pOutput;
    bool m_bColours;
};
} // namespace Engine
