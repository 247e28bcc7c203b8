#pragma once

// The registration of the engine's and the game layer's script API on a
// script compiler, run by CGame::SetScriptCompiler on every new compiler.
//
// Nothing is registered yet: the script layer fills this function in place
// when the script API is bound.

namespace Engine
{
class CScriptCompiler;
}

namespace Game
{
void RegisterEngineScriptAPI(Engine::CScriptCompiler& _Compiler);
} // namespace Game
