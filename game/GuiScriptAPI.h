#pragma once

// The registration of the GUI library's script API (forms, components, the
// GUI manager and their events) on a script compiler. RegisterEngineScriptAPI
// runs it at its place in the engine's registration order.

namespace Engine
{
class CScriptCompiler;
}

namespace Game
{
void RegisterGuiScriptAPI(Engine::CScriptCompiler& _Compiler);
} // namespace Game
