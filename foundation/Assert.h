#pragma once

// Assertions: the report of a broken expectation and the stop that follows it.
//
// ZK_CHECK(condition, message) is the check at a call site: when the condition
// is false it logs "<condition> failed\n <message> \nin <file> at line <n>" at
// the level Error in the category "Assert" and stops the program. <file> is
// the call site's source file by its path in the repository, <n> its line.
// The stop goes through a replaceable handler: the default writes the whole
// report to stderr (its control characters escaped, as the log writes them), shows the player's text of it in
// the error box (when one is installed, see SetErrorMessageHandler; FormatShownError says what it holds),
// logs "Application ended by a failed check (exit code 1)" and ends the process at once with the status 1
// (EXIT_FAILURE; no handler of the program runs); tests install one that throws so that a failed check can be
// expected like an exception.
//
// While a CReadScope lives (a reader of outside data sets one around its
// file), every failed check and report names that file: " (reading <path>)"
// follows the line number unless the message names the path already.

#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/TypeId.h"

namespace Base
{
// Logs the formatted report when bCondition is false; never stops anything.
// The place is the caller's unless given.
void ReportAssert(bool bCondition, std::string_view expression, std::string_view message = {},
                  const std::source_location& where = std::source_location::current());
void ReportAssert(bool bCondition, std::string_view expression, std::string_view message,
                  std::string_view file, int line);
// The same report, written to stderr instead of the log, and its player's
// text shown in the error box.
void ReportAssertWithMessageBox(bool bCondition, std::string_view expression, std::string_view message,
                                const std::source_location& where = std::source_location::current());

// Shows an error to the user: the text always goes to stderr (its control
// characters escaped, as the log writes them: ToLogText), then to the error
// box handler when the platform layer has installed one (a box captioned
// "Error"; it must not block when there is no display).
void ShowErrorMessage(std::string_view text);
using ErrorMessageHandler = void (*)(const char* text);
// Installs the error box handler (null: stderr only) and returns the previous one.
ErrorMessageHandler SetErrorMessageHandler(ErrorMessageHandler handler);

// The player's text of a failed check (what the error box shows): what
// happened, its message trimmed, and where in the game's files it was met:
// the place given (a script's line), else " (reading <path>)" while a file
// is being read whose path the message does not name. The check's condition
// and the program's source place stay in the report (log, stderr); only a
// check without a message names the source place ("An internal check failed
// in <file> at line <n>.").
std::string FormatShownError(std::string_view message, std::string_view place, std::string_view file,
                             int line);

// Formats the report text: "%s failed\n %s \nin %s at line %i", whole. The
// file is shown by its path in the repository (leading "./" and "../" steps
// go).
std::string FormatAssert(std::string_view expression, std::string_view message, std::string_view file,
                         int line);

// Called with the report after a failed check has been logged. It must not
// return: it ends the process or throws. A handler that returns anyway is
// followed by the default stop.
using FailedCheckHandler = void (*)(const char* report);
// Installs a handler (null restores the default) and returns the previous one.
FailedCheckHandler SetFailedCheckHandler(FailedCheckHandler handler);

// Called first by FailCheck, on the thread whose check failed, with the
// check's texts. It may throw to hand the failure to the code that answers
// for the call (the script layer's turns a check failed inside an engine
// function a script called into a script exception, which names the script's
// place and which the script may catch); when it returns, the check is
// reported and stops as usual.
using FailedCheckDiverter = void (*)(std::string_view expression, std::string_view message);
// Installs the diverter (null: none) and returns the previous one.
FailedCheckDiverter SetFailedCheckDiverter(FailedCheckDiverter diverter);

// Reports a failed check of the caller's place and stops through the handler.
[[noreturn]] void FailCheck(std::string_view expression, std::string_view message,
                            const std::source_location& where = std::source_location::current());
// The same for a failure whose place is in a file the program runs (a
// script's line): the report leads with that place, "<place>\n<condition>
// failed\n <message> ", and names no line of the program's own. The error
// box shows the shown text, trimmed (empty: the message's).
[[noreturn]] void FailCheckIn(std::string_view place, std::string_view expression, std::string_view message,
                              std::string_view shown = {});

// The outside file being read on this thread while the scope lives (scopes
// nest; the innermost counts). The path is shown as the operating system
// names it.
class CReadScope
{
public:
    explicit CReadScope(std::string_view path);
    ~CReadScope();
    CReadScope(const CReadScope&) = delete;
    CReadScope& operator=(const CReadScope&) = delete;

    // The innermost scope's path, or empty.
    static std::string_view GetCurrentPath();

private:
    std::string m_strPath;
    CReadScope* m_pOuter;
};

// Checked downcast. Null gives null silently; an object of another type gives
// null, or fails the check "Bad cast, object type is not this one" when
// _bAssertIfNULL is set.
template <class T, class U>
auto DynamicCast(U* p, bool _bAssertIfNULL = true,
                 const std::source_location& where = std::source_location::current())
    -> std::conditional_t<std::is_const_v<U>, const T*, T*>
{
    using Result = std::conditional_t<std::is_const_v<U>, const T*, T*>;
    if (!p)
        return nullptr;
    if (!p->IsKindOf(T::StaticTypeId()))
    {
        if (_bAssertIfNULL)
            FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one",
                      where);
        return nullptr;
    }
    return static_cast<Result>(p);
}
} // namespace Base

#define ZK_CHECK(condition, message) ((condition) ? (void)0 : ::Base::FailCheck(#condition, (message)))
// A check whose report carries an expression text of its own.
#define ZK_CHECK_AS(condition, expressionText, message)                                                      \
    ((condition) ? (void)0 : ::Base::FailCheck((expressionText), (message)))
