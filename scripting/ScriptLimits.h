#pragma once

// The bounds every script runs within, so that a runaway script ends with a
// report instead of holding the game:
// - a call made through ExecuteContext (AngelScriptProgram.h) that runs longer
//   than the call time limit is stopped (by the process's watchdog,
//   ScriptWatchdog.h) and reported like a script exception;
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

// The time a call may run (default DefaultCallTimeLimit).
std::chrono::milliseconds GetCallTimeLimit();
// Sets it and returns the previous one.
std::chrono::milliseconds SetCallTimeLimit(std::chrono::milliseconds _Limit);

// True when a string of that length is within the bound; otherwise false, and
// the script that is running (if any) gets the exception "String longer than
// 16 MiB".
bool AcceptStringLength(size_t _uLength);
} // namespace Scripting
