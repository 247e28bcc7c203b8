/*
 * Gathers the kinds of the game into one list sorted by family and derives their folder and
 * template paths. The list is built once from the game's factory rows, unless a scoped object is
 * alive that brings its own rows and the list made from them. Lookups go through the list in force
 * at the time of the call, so pointers taken from a scoped list must not outlive its object.
 */
#include "tools/kinds/KindNames.h"

#include "towerdefense/kinds/ActorFactoryRows.h"

#include <algorithm>
#include <utility>

namespace Tools::Kinds
{
namespace
{
// The rows' kinds, each with its row's name as its class, then the kinds no
// factory makes; by family, towers first, then creeps, deck objects, field
// actors, tools, each family in the table's order.
std::vector<SKindNames> KindsOf(const std::vector<TD::SActorFactoryRow>& _Rows)
{
    std::vector<SKindNames> kinds;
    for (const TD::SActorFactoryRow& row : _Rows)
        for (SKindNames kind : row.m_Kinds)
        {
            kind.m_strClassName = row.m_pName;
            kinds.push_back(std::move(kind));
        }
    for (const SKindNames& kind : TD::GetKindsWithoutFactory())
        kinds.push_back(kind);
    // The sort has to be stable to keep the table's order within a family. The families come out
    // in the order of their enumerators' values.
    std::stable_sort(kinds.begin(), kinds.end(), [](const SKindNames& _A, const SKindNames& _B)
                     { return int(_A.m_eFamily) < int(_B.m_eFamily); });
    return kinds;
}

CScopedFactoryRows* s_pScopedRows = nullptr;
} // namespace

// The list is built from m_Rows because the parameter has been moved from by then. This needs
// m_Rows to be declared before m_Kinds.
CScopedFactoryRows::CScopedFactoryRows(std::vector<TD::SActorFactoryRow> _Rows)
    : m_Rows(std::move(_Rows)), m_Kinds(KindsOf(m_Rows))
{
    s_pScopedRows = this;
}

CScopedFactoryRows::~CScopedFactoryRows()
{
    // Goes back to the game's own rows and not to an earlier scope, so scopes cannot be nested.
    s_pScopedRows = nullptr;
}

const std::vector<TD::SActorFactoryRow>& GetFactoryRows()
{
    return s_pScopedRows ? s_pScopedRows->m_Rows : TD::GetActorFactoryRows();
}

const std::vector<SKindNames>& GetKindNames()
{
    if (s_pScopedRows)
        return s_pScopedRows->m_Kinds;
    static const std::vector<SKindNames> s_Kinds = KindsOf(TD::GetActorFactoryRows());
    return s_Kinds;
}

const SKindNames* FindKindNames(const std::string& _strKind)
{
    for (const SKindNames& kind : GetKindNames())
        if (kind.m_strKind == _strKind)
            return &kind;
    return nullptr;
}

const SAnimationName* FindAnimation(const SKindNames& _Kind, const std::string& _strName)
{
    for (const SAnimationName& animation : _Kind.m_Animations)
        if (animation.m_strName == _strName)
            return &animation;
    return nullptr;
}

std::string FamilyName(EFamily _eFamily)
{
    switch (_eFamily)
    {
    case EFamily::Towers:
        return "Towers";
    case EFamily::Creeps:
        return "Creeps";
    case EFamily::Objects:
        return "Objects";
    case EFamily::Field:
        return "Field";
    case EFamily::Tools:
        return "Tools";
    }
    return "";
}

std::string FamilyFolder(EFamily _eFamily)
{
    return _eFamily == EFamily::Tools ? "Data/Tools" : "Data/Actors/" + FamilyName(_eFamily);
}

std::string TemplateFile(const SKindNames& _Kind)
{
    if (_Kind.m_strExtension.empty())
        return "";
    // A tool has a folder of its own, named like its kind; the other families keep their templates
    // side by side.
    if (_Kind.m_eFamily == EFamily::Tools)
        return FamilyFolder(_Kind.m_eFamily) + "/" + _Kind.m_strKind + "/" + _Kind.m_strKind + "." +
               _Kind.m_strExtension;
    return FamilyFolder(_Kind.m_eFamily) + "/" + _Kind.m_strKind + "." + _Kind.m_strExtension;
}
} // namespace Tools::Kinds
