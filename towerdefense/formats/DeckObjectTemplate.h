#pragma once

// TD::CDeckObjectTemplate: the template of a deck object (bomb, mine, decoy...),
// a deck element template with nothing added.

#include "towerdefense/formats/TDActorFromDeckTemplate.h"

namespace TD
{
class CDeckObjectTemplate : public CTDActorFromDeckTemplate
{
    ZK_DECLARE_TYPE(CDeckObjectTemplate, CTDActorFromDeckTemplate)

    CDeckObjectTemplate() = default;
    ~CDeckObjectTemplate() override = default;
    static CDeckObjectTemplate* CreateResource() { return new CDeckObjectTemplate(); }
};
} // namespace TD
