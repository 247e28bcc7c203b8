#pragma once

// The registration of the game's script API (the game's types, the level,
// the player, the actors and their events) on a script compiler, run by the
// start-up action that makes the compiler, after the engine's API.
//
// Nothing is registered yet: the script API of the game is bound later, in
// this function.

namespace Engine
{
class CScriptCompiler;
}

namespace TD
{
void RegisterTDScriptAPI(Engine::CScriptCompiler& _Compiler);
} // namespace TD
