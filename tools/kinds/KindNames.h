#pragma once

// The kinds of the game as the content tool, the content lint and the
// gallery test see them: every kind of every row of the game's actor factory
// table (towerdefense/kinds/ActorFactoryRows.h), each taking its row's name as
// its class, and the kinds no factory makes (the ice block, the tools). What
// a kind asks of its template is declared there (towerdefense/formats/
// KindNames.h), nowhere else.

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/formats/KindNames.h"

#include <string>
#include <vector>

namespace Tools::Kinds
{
using TD::EFamily;
using TD::EVariant;
using TD::MaxCarriedCows;
using TD::SAnimationName;
using TD::SKindNames;
using TD::SSoundName;

// Every kind, towers first, then creeps, deck objects, field actors, tools.
const std::vector<SKindNames>& GetKindNames();
// The kind of that name, or null.
const SKindNames* FindKindNames(const std::string& _strKind);
// The animation of that name in the kind, or null.
const SAnimationName* FindAnimation(const SKindNames& _Kind, const std::string& _strName);

// "Data/Actors/Towers", "Data/Actors/Creeps", "Data/Actors/Objects",
// "Data/Actors/Field", "Data/Tools".
std::string FamilyFolder(EFamily _eFamily);
// "Towers", "Creeps", "Objects", "Field", "Tools".
std::string FamilyName(EFamily _eFamily);
// The template's file: "Data/Actors/Creeps/Grunt.tvkalientemplate" (the
// zapper: "Data/Tools/Zapper/Zapper.tvkzappertemplate"; empty for cursors).
std::string TemplateFile(const SKindNames& _Kind);

// The factory rows the kinds are read from: the game's, or those of the
// CScopedFactoryRows alive.
const std::vector<TD::SActorFactoryRow>& GetFactoryRows();

// For its life the kinds are read from other factory rows (a copy of the
// game's table with a row more: tests/tools/added_kind); one at a time.
class CScopedFactoryRows
{
public:
    explicit CScopedFactoryRows(std::vector<TD::SActorFactoryRow> _Rows);
    ~CScopedFactoryRows();
    CScopedFactoryRows(const CScopedFactoryRows&) = delete;
    CScopedFactoryRows& operator=(const CScopedFactoryRows&) = delete;

private:
    friend const std::vector<SKindNames>& GetKindNames();
    friend const std::vector<TD::SActorFactoryRow>& GetFactoryRows();
    std::vector<TD::SActorFactoryRow> m_Rows;
    std::vector<SKindNames> m_Kinds;
};
} // namespace Tools::Kinds
