#pragma once

// The registration of the engine's script API on the script compiler, run by
// CGame::SetScriptCompiler on every new compiler, before any script is built:
// the engine's value types (colour, string, file name, size, 2D and 3D
// vectors, material handle), the log and maths functions, the localizer, the
// interface IEventHandler, cinematics, mouse and keyboard and sound; within it,
// at their places in the order, the GUI's API (GuiScriptAPI.h) and the game
// layer's (GameLayerScriptAPI.h). The game's own pass runs after it and uses
// its types.
//
// The compiler must be the AngelScript compiler with its engine started (a
// compiler of another kind fails the check "Bad cast, object type is not this
// one"). Every declaration the engine refuses is logged as an Error naming it.

#include "engine/platform/HandlesMouseEvents.h"

namespace Engine
{
class CScriptCompiler;
class CKeyboard;
class CMouse;
} // namespace Engine

namespace Game
{
// The native signatures of the engine's input handler types: the forms'
// mouse-button events take a "CMouseButtonEventHandler", whose objects are
// subscribers of this signature; no event takes a "CKeyEventHandler".
using MouseButtonHandlerSignature = void(Engine::CMouse&, Engine::MouseButton::Type);
using KeyHandlerSignature = bool(const Engine::CKeyboard&, unsigned char);

void RegisterEngineScriptAPI(Engine::CScriptCompiler& _Compiler);
} // namespace Game
