#pragma once

// The game layer's script API: skills, achievements and their manager,
// profiles and their manager, with the skill and achievement handler types.
// RegisterEngineScriptAPI runs it after the GUI's API; it needs the types
// CString, CFileName, CMaterial and the interface IEventHandler.

namespace Scripting
{
class CAngelScriptCompiler;
}

namespace Game
{
void RegisterGameLayerScriptAPI(Scripting::CAngelScriptCompiler& _Compiler);
} // namespace Game
