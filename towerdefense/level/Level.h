#pragma once

// TD::CLevel: one level being played, the actor under which the map, the
// creeps and the level's objects run. It holds the level's script program,
// in which the actors find the script classes of their scripted states.

#include "foundation/Actor.h"

namespace Engine
{
class CProgram;
}

namespace TD
{
class CLevel : public Base::CActor
{
    ZK_DECLARE_TYPE(CLevel, Base::CActor)

    CLevel() = default;
    ~CLevel() override = default;

    // The level's script program, or null before it is made.
    Engine::CProgram* GetScriptProgram() const { return m_pLevelProgram; }

protected:
    Engine::CProgram* m_pLevelProgram = nullptr;
};
} // namespace TD
