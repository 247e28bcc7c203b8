#pragma once

// Scripting::CBaseScriptCompiler: the base of the compilers of game-logic
// scripts (the shader compilers derive from Engine::CScriptCompiler directly).

#include "engine/resources/ScriptCompiler.h"

namespace Scripting
{
class CBaseScriptCompiler : public Engine::CScriptCompiler
{
    ZK_DECLARE_TYPE(CBaseScriptCompiler, Engine::CScriptCompiler)

    CBaseScriptCompiler() = default;
    ~CBaseScriptCompiler() override = default;
};
} // namespace Scripting
