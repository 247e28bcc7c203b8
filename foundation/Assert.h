#pragma once

// Assertions: the report of a broken expectation and the stop that follows it.
//
// ZK_CHECK(condition, message) is the check at a call site: when the condition
// is false it logs "<condition> failed\n <message> \nin  at line 0" at the level
// Error and stops the program. The stop goes through a replaceable handler: the
// default ends the process at once with a failure status (no handler of the
// program runs); tests install one that throws so that a failed check can be
// expected like an exception.

#include <string_view>
#include <type_traits>

#include "foundation/TypeId.h"

namespace Base
{
// Logs the formatted report when bCondition is false; never stops anything.
void ReportAssert(bool bCondition, std::string_view expression, std::string_view message,
                  std::string_view file, int line);
void ReportAssert(bool bCondition, std::string_view expression, std::string_view file, int line);
// The same report, shown with ShowErrorMessage instead of the log.
void ReportAssertWithMessageBox(bool bCondition, std::string_view expression, std::string_view message,
                                std::string_view file, int line);

// Shows an error to the user: the text always goes to stderr, then to the error
// box handler when the platform layer has installed one (a box captioned
// "Error"; it must not block when there is no display).
void ShowErrorMessage(std::string_view text);
using ErrorMessageHandler = void (*)(const char* text);
// Installs the error box handler (null: stderr only) and returns the previous one.
ErrorMessageHandler SetErrorMessageHandler(ErrorMessageHandler handler);

// Formats the report text: "%s failed\n %s \nin %s at line %i", at most 4095 characters.
void FormatAssert(char (&buffer)[4096], std::string_view expression, std::string_view message,
                  std::string_view file, int line);

// Called with the report after a failed check has been logged. It must not
// return: it ends the process or throws. A handler that returns anyway is
// followed by the default stop.
using FailedCheckHandler = void (*)(const char* report);
// Installs a handler (null restores the default) and returns the previous one.
FailedCheckHandler SetFailedCheckHandler(FailedCheckHandler handler);

// Reports a failed check (file "" and line 0, as every call site of the program
// passes) and stops through the handler.
[[noreturn]] void FailCheck(std::string_view expression, std::string_view message);

// Checked downcast. Null gives null silently; an object of another type gives
// null, or fails the check "Bad cast, object type is not this one" when
// _bAssertIfNULL is set.
template <class T, class U>
auto DynamicCast(U* p, bool _bAssertIfNULL = true) -> std::conditional_t<std::is_const_v<U>, const T*, T*>
{
    using Result = std::conditional_t<std::is_const_v<U>, const T*, T*>;
    if (!p)
        return nullptr;
    if (!p->IsKindOf(T::StaticTypeId()))
    {
        if (_bAssertIfNULL)
            FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
        return nullptr;
    }
    return static_cast<Result>(p);
}
} // namespace Base

#define ZK_CHECK(condition, message) ((condition) ? (void)0 : ::Base::FailCheck(#condition, (message)))
// A check whose report carries an expression text of its own.
#define ZK_CHECK_AS(condition, expressionText, message)                                                      \
    ((condition) ? (void)0 : ::Base::FailCheck((expressionText), (message)))
