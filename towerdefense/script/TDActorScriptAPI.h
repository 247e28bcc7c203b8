#pragma once

// The script types of the deck and of the actors on the field, registered by
// the game's script API pass at their places in its order:
// - the deck: deck element templates and slots (values), the deck, deck
//   elements and deck objects;
// - the field objects: bombs, explosive barrels, towers, creeps and Barney,
//   with the handler types of their events;
// - the field actors: the ITargetable interface, cows, the position handler
//   and portals.
// Every refusal of the script engine is logged as an Error naming the
// declaration (Game::CScriptAPIRegistrar).

#include "scripting/AngelScript.h"

namespace TD
{
void RegisterDeckScriptAPI(AS::asIScriptEngine* _pEngine);
void RegisterFieldObjectScriptAPI(AS::asIScriptEngine* _pEngine);
void RegisterFieldActorScriptAPI(AS::asIScriptEngine* _pEngine);
} // namespace TD
