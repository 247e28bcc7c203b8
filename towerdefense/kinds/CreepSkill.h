#pragma once

// TD::CCreepSkill: a skill (Game::CSkill) bound to the creep that owns it. The
// creep keeps its skills, updates them every frame while it lives, activates
// them when it starts walking and deletes them with itself.

#include "game/Skill.h"

namespace TD
{
class CCreep;

class CCreepSkill : public Game::CSkill
{
    ZK_DECLARE_TYPE(CCreepSkill, Game::CSkill)

    explicit CCreepSkill(CCreep* _pCreep) : m_pCreep(_pCreep) {}
    ~CCreepSkill() override = default;

    CCreep* GetCreep() const { return m_pCreep; }

private:
    CCreep* m_pCreep;
};
} // namespace TD
