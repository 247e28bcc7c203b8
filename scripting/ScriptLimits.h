#pragma once

// The bounds every script runs within, so that a runaway script ends with a
// report instead of holding the game or aborting it:
// - every script execution (the engine's calls through ExecuteContext,
//   AngelScriptProgram.h; the objects it makes; the library's own runs of
//   global initialisers, constructors and destructors, those of the collector
//   included) that runs longer than the call time limit is stopped by the
//   process's watchdog (ScriptWatchdog.h) and reported like a script exception
//   (ScriptStop.h); a run nested in another ends by the outer one's deadline
//   at the latest;
// - the script library holds at most the object limit of memory blocks
//   (every script object is one; a value member such as a string adds one):
//   past it, the script that runs is stopped at its next line and reported
//   the same way, well before the library's own bound of a million
//   references to one type, which would abort the process. The blocks are
//   counted by the memory functions InstallObjectCount gives the library. A
//   million references to one object (handles do not take blocks) still meet
//   the library's assertion: its abort is reported with the script's place
//   (InstallAbortReport);
// - the engine's call stack holds at most MaxCallStackDepth frames (deeper
//   recursion raises the engine's "Stack overflow" exception);
// - a string operation of the script API that would make a string longer than
//   MaxStringLength raises a script exception instead.

#include "scripting/AngelScript.h"

#include <chrono>
#include <cstddef>

namespace Scripting
{
constexpr AS::asUINT MaxCallStackDepth = 10000;
constexpr size_t MaxStringLength = size_t(16) << 20;
constexpr std::chrono::milliseconds DefaultCallTimeLimit{5000};
constexpr size_t DefaultObjectLimit = 900000;

// The time a call may run (default DefaultCallTimeLimit).
std::chrono::milliseconds GetCallTimeLimit();
// Sets it and returns the previous one.
std::chrono::milliseconds SetCallTimeLimit(std::chrono::milliseconds _Limit);

// Gives the script library the memory functions that count its blocks, once
// in the process, before its first engine is made (the compiler's Init).
void InstallObjectCount();
// The blocks the library holds now (0 before InstallObjectCount).
size_t GetLiveObjectCount();
// The object limit (default DefaultObjectLimit); the setter returns the
// previous one.
size_t GetObjectLimit();
size_t SetObjectLimit(size_t _uLimit);

// Has the program's fatal-signal hook (engine/platform/QuitSignals.h) report
// an abort met while a script runs on the thread (the script library's own
// failed assertion, as at a million references to one object) as a stopped
// script: the report with the script's place, then the failed check, whose
// stop ends the program. Once in the process, as InstallObjectCount.
void InstallAbortReport();

// True when a string of that length is within the bound; otherwise false, and
// the script that is running (if any) gets the exception "String longer than
// 16 MiB".
bool AcceptStringLength(size_t _uLength);
} // namespace Scripting
