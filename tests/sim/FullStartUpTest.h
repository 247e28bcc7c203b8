#pragma once

// Sim::TFullStartUpTest: the fixture of a test that plays on the game's full
// start-up, in a user folder of its own. The player, the game and then the
// folder go after each test, in that order (the player holds the game, the
// game writes into the folder until it stops).
//
//     class CMyTest : public Sim::TFullStartUpTest<::testing::TestWithParam<SCase>> {};

#include "tests/sim/LevelSim.h"
#include "tests/sim/ScriptedPlayer.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace Sim
{
template <class TBase>
class TFullStartUpTest : public TBase
{
protected:
    void TearDown() override
    {
        m_pPlayer.reset();
        m_pSim.reset();
        std::error_code ignored;
        if (!m_UserFolder.empty())
            std::filesystem::remove_all(m_UserFolder, ignored);
    }

    std::filesystem::path m_UserFolder;
    std::unique_ptr<CLevelSim> m_pSim;
    std::unique_ptr<CScriptedPlayer> m_pPlayer;
};
} // namespace Sim
