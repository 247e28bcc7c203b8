#pragma once

// The registration of the GUI library's script API on a script compiler: the
// window classes with their method sets and casts (GuiScriptAPISets.h), the
// GUI modules and manager, the creation and destruction of components from
// the GUI's instruction sets, the message, input and pop-up boxes, and the
// handler types of their events. RegisterEngineScriptAPI runs it at its place
// in the engine's registration order: the engine's value types (CString,
// CColor, CFloat2, CSize2f, CFileName, CMaterial), IEventHandler, the
// MouseButton enumeration and the handler type "CMouseButtonEventHandler"
// (native signature GuiScript::MouseButtonEvent) must be registered before.
//
// The compiler must be a Scripting::CAngelScriptCompiler (else the check
// "Bad cast" fails). A declaration that the script engine refuses, or a GUI
// type name that is already registered, fails a check that names them.

namespace Engine
{
class CScriptCompiler;
}

namespace Game
{
void RegisterGuiScriptAPI(Engine::CScriptCompiler& _Compiler);
} // namespace Game
