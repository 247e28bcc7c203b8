#pragma once

// TD::CTvkTDActorFromDeckTemplateLoader and TD::CTvkTDActorFromDeckTemplateSaver:
// the keys of everything placed from the deck (towers and deck objects), read
// and written after the common keys. No extension of their own.
//
// Keys, in reading order, all optional: "CoolDownDuration" (float),
// "Cost" (unsigned), "DeckPreview" (material file), "CanBeBuiltOn" (tile
// flags joined by "|", added to the template's), "BuiltOnEmptyTile"
// (boolean), "CannotBeBuiltOn" (tile flags, added), "ModifiersToPlace" (block
// of modifier files, appended), then the identifiers "NameIdentifier",
// "DescriptionIdentifier", "DamageIdentifier", "RangeIdentifier",
// "RateIdentifier", "CooldownIdentifier", "CostIdentifier".
//
// Writing order: "Cost", "CoolDownDuration", "DeckPreview" (when set),
// "CanBeBuiltOn", "CannotBeBuiltOn" (always, possibly empty),
// "BuiltOnEmptyTile", "ModifiersToPlace" (when there are any: "Modifier"
// children), then each identifier that is not empty.

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CTDActorFromDeckTemplate;

class CTvkTDActorFromDeckTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkTDActorFromDeckTemplateLoader, CTvkTDActorTemplateLoader)

    // Reads the deck keys found below the node into the template.
    static void ReadDeckFields(CTDActorFromDeckTemplate& _Template, const Engine::CTvkNode& _Root);
};

class CTvkTDActorFromDeckTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkTDActorFromDeckTemplateSaver, CTvkTDActorTemplateSaver)

    // Appends the deck keys to the node.
    virtual void WriteDeckFields(const CTDActorFromDeckTemplate& _Template, Engine::CTvkNode& _Root);
};

// "tvkobjecttemplate": TD::CDeckObjectTemplate, the common keys and the deck
// keys only.
class CTvkObjectTemplateLoader : public CTvkTDActorFromDeckTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkObjectTemplateLoader, CTvkTDActorFromDeckTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkObjectTemplateSaver : public CTvkTDActorFromDeckTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkObjectTemplateSaver, CTvkTDActorFromDeckTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkObjectTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkObjectTemplateLoader>;
using CTvkObjectTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkObjectTemplateSaver>;
} // namespace TD
