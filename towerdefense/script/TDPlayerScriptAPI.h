#pragma once

// The script types of the player and what the player holds: the hand
// (CPlayerHand), the tools (CPlayerTool and its four kinds CZapper, CScrapper,
// CCowBell, CBuildTower) and the player (CPlayer), then the HUD's deck and
// tool buttons (CDeckSlot, CToolSlot) with their creation and destruction
// globals. Both run inside RegisterTDScriptAPI, at their places in its order:
// the player's types after the field objects (they name CDeckElementTemplate,
// CDeckElement, CDeck and CSlot), the HUD slots last (they name the GUI's
// window, button, image, text and gauge types).
//
// Every refusal of the script engine is logged at the level Error, naming
// the type and the declaration.

#include "scripting/AngelScript.h"

namespace TD
{
void RegisterPlayerScriptAPI(AS::asIScriptEngine* _pEngine);
void RegisterHudSlotScriptAPI(AS::asIScriptEngine* _pEngine);
} // namespace TD
