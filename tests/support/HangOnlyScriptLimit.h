#pragma once

// For a test that runs the game's own scripts: a script call's time limit
// counts the clock's time, which a loaded machine stretches many times over
// (the barn's marks, a fraction of a second of work, then outlast
// Scripting::DefaultCallTimeLimit and are stopped as a runaway script). While
// this lives the limit is one that only a hang reaches, unless the test chose
// a limit of its own before; the limit of before comes back at the end.

#include "scripting/ScriptLimits.h"

#include <chrono>

namespace TestSupport
{
class CHangOnlyScriptLimit
{
public:
    static constexpr std::chrono::minutes Limit{3};

    CHangOnlyScriptLimit()
    {
        if (Scripting::GetCallTimeLimit() == Scripting::DefaultCallTimeLimit)
            m_Previous = Scripting::SetCallTimeLimit(Limit);
    }
    ~CHangOnlyScriptLimit()
    {
        if (m_Previous.count() > 0)
            Scripting::SetCallTimeLimit(m_Previous);
    }
    CHangOnlyScriptLimit(const CHangOnlyScriptLimit&) = delete;
    CHangOnlyScriptLimit& operator=(const CHangOnlyScriptLimit&) = delete;

private:
    std::chrono::milliseconds m_Previous{0};
};
} // namespace TestSupport
