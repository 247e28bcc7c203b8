#pragma once

// Engine::CQuitRequest: the process's request to end the run, raised from
// below the application. Closing the window (the SDL input manager) raises it
// with -1; the application's Quit raises it with its exit code, and its frame
// loop reads it (CApplication::IsQuitting, GetExitCode). Once raised it stays
// raised; a later raise replaces the exit code. Reset is for tests that run
// several applications in one process.

#include <cstdint>

namespace Engine
{
class CQuitRequest
{
public:
    static void Raise(int32_t _iExitCode)
    {
        s_bRaised = true;
        s_iExitCode = _iExitCode;
    }
    static bool IsRaised() { return s_bRaised; }
    static int32_t GetExitCode() { return s_iExitCode; }
    static void Reset()
    {
        s_bRaised = false;
        s_iExitCode = 0;
    }

private:
    static inline bool s_bRaised = false;
    static inline int32_t s_iExitCode = 0;
};
} // namespace Engine
