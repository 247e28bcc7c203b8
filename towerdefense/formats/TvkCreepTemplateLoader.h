#pragma once

// TD::CTvkCreepTemplateLoader and TD::CTvkCreepTemplateSaver: the
// "tvkalientemplate" format of TD::CCreepTemplate, the common keys followed by
// the creep's.
//
// Keys, in reading order: "Speed" (tiles per second, held in world units),
// "HitPoints" and "Threat" (required floats: when one is missing a warning
// names the file and the key and the default is kept), "Preview" (material
// file), "Damages" (block of material files, appended), "NameIdentifier",
// "DescriptionIdentifier", "ResistanceIdentifier", "SpeedIdentifier",
// "AppearsInPreview" (boolean, true by default).
//
// Writing order: "Speed", "HitPoints", "Threat", "Damages" (when there are
// any: "Material" children), "Preview" (its registered name, only while the
// material is usable: a texture and a UV rectangle of positive size), each
// identifier that is not empty, "AppearsInPreview".

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CCreepTemplate;

class CTvkCreepTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkCreepTemplateLoader, CTvkTDActorTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
    // Reads the creep's keys found below the node.
    static void ReadCreep(CCreepTemplate& _Template, const Engine::CTvkNode& _Root);
};

class CTvkCreepTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkCreepTemplateSaver, CTvkTDActorTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
    // Appends the creep's keys to the node.
    static void WriteCreep(const CCreepTemplate& _Template, Engine::CTvkNode& _Root);
};

using CTvkCreepTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkCreepTemplateLoader>;
using CTvkCreepTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkCreepTemplateSaver>;
} // namespace TD
