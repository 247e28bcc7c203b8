#include "towerdefense/level/TDScriptAPI.h"

namespace TD
{
void RegisterTDScriptAPI(Engine::CScriptCompiler& /*_Compiler*/) {}
} // namespace TD
