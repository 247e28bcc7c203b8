#include "scripting/ScriptLimits.h"

#include <atomic>

namespace Scripting
{
namespace
{
std::atomic<long long> s_llCallTimeLimit{DefaultCallTimeLimit.count()};
} // namespace

std::chrono::milliseconds GetCallTimeLimit()
{
    return std::chrono::milliseconds(s_llCallTimeLimit.load());
}

std::chrono::milliseconds SetCallTimeLimit(std::chrono::milliseconds _Limit)
{
    return std::chrono::milliseconds(s_llCallTimeLimit.exchange(_Limit.count()));
}

bool AcceptStringLength(size_t _uLength)
{
    if (_uLength <= MaxStringLength)
        return true;
    if (AS::asIScriptContext* pContext = AS::asGetActiveContext())
        pContext->SetException("String longer than 16 MiB");
    return false;
}
} // namespace Scripting
