#include "game/GuiScriptAPI.h"

namespace Game
{
void RegisterGuiScriptAPI(Engine::CScriptCompiler& /*_Compiler*/) {}
} // namespace Game
