#include "game/EngineScriptAPI.h"

namespace Game
{
void RegisterEngineScriptAPI(Engine::CScriptCompiler& /*_Compiler*/) {}
} // namespace Game
