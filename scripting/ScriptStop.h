#pragma once

// Scripting::CScriptStop: how a runaway script is stopped wherever it runs,
// and the one report of it.
//
// A script is stopped at its next line by a line callback set on its context:
// StopForTime (the watchdog sets it from its own thread when a call passes
// its time limit, ScriptWatchdog.h) or StopForObjects (set on the running
// context when the scripts hold too many objects, ScriptLimits.h). The
// callback keeps the report of the first stop (the description, the script's
// section, line and function, and the call stack at that line) and aborts the
// context; an abort reaches the calls the library nests on the context (an
// object's constructor or destructor run inside a script call) and ends them
// too, where a suspension would be resumed by the library. The callback does
// nothing once the context has left its last line.
//
// The report waits on the thread that ran the script until RaisePending,
// which the script layer calls wherever its code regains control after
// running scripts (a call's end, an object's creation or release, the
// collector, a build): it logs the report as a script exception is logged
// ("An exception occurred in the script", "file: ", "line: ", "desc: ",
// "Call Stack" and the innermost 32 frames) and fails the check
// "r == AngelScript::asEXECUTION_FINISHED", the error report leading with the
// script's place (the error box shows "<description> (<section>, line
// <n>)"); for an exception of data the game cannot use (NoteDataFailure), it
// fails the engine's check of that data instead, still after the script's
// place (the box shows the data's message alone, which names its file). While a report waits, every watched call is stopped at its
// first line (ScriptWatchdog.h): nothing more runs before it is raised.

#include "scripting/AngelScript.h"

#include "foundation/String.h"

#include <vector>

namespace Scripting
{
class CScriptStop
{
public:
    // Line callbacks (asCALL_CDECL). StopForTime's parameter is the time
    // limit in milliseconds, as a pointer-sized integer.
    static void StopForTime(AS::asIScriptContext* _pContext, void* _pLimit);
    static void StopForObjects(AS::asIScriptContext* _pContext, void* _pUnused);

    // Keeps the report of the context's present place, unless one waits
    // already.
    static void Record(AS::asIScriptContext* _pContext, const Base::CString& _strDescription);
    // The same for the context's exception (its function and line).
    static void RecordException(AS::asIScriptContext* _pContext, const Base::CString& _strDescription);
    // An engine exception (data the game cannot use: a damaged or changed
    // file) met by an engine function a script called: a report recorded for
    // the script exception of that message says what the data says, not that
    // the script is wrong (a later exception, or Discard, forgets it).
    static void NoteDataFailure(const Base::CString& _strExpression, const Base::CString& _strMessage);
    // Whether a report waits on this thread.
    static bool IsPending();
    // Logs the waiting report and fails the check; nothing without one.
    static void RaisePending();
    // Logs the waiting report without failing (a caller that reports its own
    // way); false without one.
    static bool LogPending();
    // Forgets the waiting report.
    static void Discard();

    // The frames of the call stack a report lists at most.
    static constexpr AS::asUINT MaxLoggedFrames = 32;

    // The report's lines for the call stack of the context: "Call Stack",
    // then "<section>(<line>) : <function>" innermost first, then
    // "... and <n> more" past MaxLoggedFrames.
    static std::vector<Base::CString> CallStackLines(AS::asIScriptContext* _pContext);
};
} // namespace Scripting
