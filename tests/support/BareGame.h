#pragma once

// TestSupport::CBareGame: a TD::CTD that is never started, made the
// application instance for the tests that need only the game's accessors: its
// actor manager (with no factory until a test adds some), and, when a test
// asks for them, a localizer and a visual effects manager.
//
//     TestSupport::CBareGame game;   // the instance until it goes
//     game.UseLocalizer().SetLocalizedTexts(texts);

#include "towerdefense/level/TD.h"

namespace Engine
{
class CLocalizer;
class CVfxManager;
} // namespace Engine

namespace TestSupport
{
class CBareGame : public TD::CTD
{
public:
    // There must be no application instance.
    CBareGame();
    // Deletes what it made and clears the instance.
    ~CBareGame() override;

    TD::CTDActorManager& GetManager() const { return *GetActorManager(); }
    // Made on first use.
    Engine::CLocalizer& UseLocalizer();
    Engine::CVfxManager& UseVfxManager();
};
} // namespace TestSupport
