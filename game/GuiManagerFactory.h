#pragma once

// Game::IGuiManagerFactory: how the game layer creates, sizes, starts and stops
// its GUI manager, which it otherwise sees only through Engine::IGuiManager.
//
// This is a temporary seam while the GUI library is not linked into the game
// layer: once it is, CCreateGuiManagerState and CGame call GUI::CGuiManager
// directly and this interface goes. Until then the application's factory is
// set by whoever provides a GUI manager (tests install one); without a
// factory the GUI manager cannot start.

#include "engine/app/GuiManager.h"

namespace Base
{
class CActor;
}

namespace Game
{
class IGuiManagerFactory
{
public:
    virtual ~IGuiManagerFactory() = default;
    // A new GUI manager, an actor as well as an Engine::IGuiManager.
    virtual Engine::IGuiManager* Create() = 0;
    // The size of the screen the manager lays its forms out on.
    virtual void SetSize(Engine::IGuiManager& _Manager, float _fWidth, float _fHeight) = 0;
    // False when the manager cannot start.
    virtual bool Start(Engine::IGuiManager& _Manager) = 0;
    virtual void Stop(Engine::IGuiManager& _Manager) = 0;
};

// The factory in use (null: none), and its replacement; returns the previous one.
IGuiManagerFactory* GetGuiManagerFactory();
IGuiManagerFactory* SetGuiManagerFactory(IGuiManagerFactory* _pFactory);

// The GUI manager's actor: a manager that is not an actor fails the check
// "Bad cast, object type is not this one".
Base::CActor* GetGuiManagerActor(Engine::IGuiManager* _pManager);
} // namespace Game
