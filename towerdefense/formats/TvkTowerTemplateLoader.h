#pragma once

// TD::CTvkTowerTemplateLoader and TD::CTvkTowerTemplateSaver: the
// "tvktowertemplate" format of TD::CTowerTemplate, the common keys, the deck
// keys, then the tower's.
//
// Tower keys, in reading order: "ImpactPower" (int), "AOEPower" (int,
// optional), "Range" (unsigned, kept in tiles), "DamageRange" (tiles, held in
// world units), "OverclockDuration", "DownDuration" (optional),
// "ShootingDelay" (floats), "GeneratedObjectTemplate" (actor template file),
// "FiredObjectTemplate" (projectile template file). The keys not marked
// optional are required: when one is missing a warning names the file and the
// key and the default is kept.
//
// Writing order: the seven numbers always, in the same order, then the two
// templates by their registered names, each when set.

#include "towerdefense/formats/TvkTDActorFromDeckTemplateLoader.h"

namespace TD
{
class CTowerTemplate;

class CTvkTowerTemplateLoader : public CTvkTDActorFromDeckTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkTowerTemplateLoader, CTvkTDActorFromDeckTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
    // Reads the tower's keys found below the node.
    static void ReadTower(CTowerTemplate& _Template, const Engine::CTvkNode& _Root);
};

class CTvkTowerTemplateSaver : public CTvkTDActorFromDeckTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkTowerTemplateSaver, CTvkTDActorFromDeckTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
    // Appends the tower's keys to the node.
    static void WriteTower(const CTowerTemplate& _Template, Engine::CTvkNode& _Root);
};

using CTvkTowerTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkTowerTemplateLoader>;
using CTvkTowerTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkTowerTemplateSaver>;
} // namespace TD
