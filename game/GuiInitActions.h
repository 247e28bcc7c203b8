#pragma once

// The game layer's two start-up actions (see engine/app/InitAction.h), queued
// by CGame::Init:
//
// | id | action                       | prio | depends on | makes                         |
// | 16 | CCreateGuiManagerState       |  4   | 7          | GUI manager (typed target)    |
// | 15 | CAddGuiResourceLoadersState  |  5   | 7          | the game layer's loader rows  |
//
// CCreateGuiManagerState logs "Starting GuiManager", creates the GUI manager
// (CGame::CreateGuiManager), stores it in the target (the application's GUI
// manager, which the GUI reaches while it starts), sizes it to the first
// viewport (else the window) and starts it; a
// started manager is activated and put under the running actor (the
// initializer; CGame::OnInitialized moves it under the main actor). A manager
// that cannot start is deleted, the target cleared, "Cannot start gui manager"
// logged at Critical Error and thrown as the engine's exception: the run ends.
//
// CAddGuiResourceLoadersState logs "Adding GUI LoadersFactory" and registers
// the script loader rows, "Adding Game LoadersFactory" and the game layer's
// five format loaders, "Adding Game SaverFactory" and the modifier saver
// (ResourceRows.h).

#include "engine/app/InitActions.h"

namespace Game
{
class CCreateGuiManagerState : public Engine::CEngineInitAction<16, 4, 7>
{
    ZK_DECLARE_TYPE(CCreateGuiManagerState, Engine::CInitAction)

    bool Update(float _fDt) override;
};

class CAddGuiResourceLoadersState : public Engine::CEngineInitAction<15, 5, 7>
{
    ZK_DECLARE_TYPE(CAddGuiResourceLoadersState, Engine::CInitAction)

    bool Update(float _fDt) override;
};
} // namespace Game
