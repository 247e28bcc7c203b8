#pragma once

// The registration of the game's script API on a script compiler: the deck
// and field actors, the player and its tools, the map, the level, the story
// line and challenge categories, the saves and the game itself, with the
// handler types of their events. Run once by the start-up action that makes
// the compiler, after the engine's, the GUI's and the game layer's API, whose
// types (CString, CFloat2, CFileName, CLocalizer, CMouseInfo, MouseButton,
// IEventHandler...) the declarations name.
//
// Every refusal of the script engine is logged at the level Error, naming the
// declaration, and the pass ends with one Error line counting them: a script
// project then fails to build with the engine's "Invalid configuration".
// A compiler that is not the AngelScript one (the tests' fake compiler) gets
// nothing.

namespace Engine
{
class CScriptCompiler;
}

namespace TD
{
void RegisterTDScriptAPI(Engine::CScriptCompiler& _Compiler);
} // namespace TD
