#pragma once

// TD::CTD: the game application, on the generic game layer. It owns what the
// whole game shares: among it the actor manager and the player.

#include "game/Game.h"

namespace TD
{
class CTDActorManager;
class CVUNPlayer;

class CTD : public Game::CGame
{
public:
    ZK_TYPE_ID_FUNCTION()
    ::Base::TypeId GetTypeId() const override { return StaticTypeId(); }
    bool IsKindOf(::Base::TypeId _Id) const override
    {
        return _Id == StaticTypeId() || Game::CGame::IsKindOf(_Id);
    }

    CTD() = default;
    // Deletes the player and the actor manager.
    ~CTD() override;

    // The running application as a CTD, or null.
    static CTD* GetInstance();

    CTDActorManager* GetActorManager() const { return m_pActorManager; }
    CVUNPlayer* GetPlayer() const { return m_pPlayer; }

protected:
    CVUNPlayer* m_pPlayer = nullptr;
    CTDActorManager* m_pActorManager = nullptr;
};
} // namespace TD
