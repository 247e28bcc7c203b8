#pragma once

// TD::CTvkGearTemplateLoader and TD::CTvkGearTemplateSaver: the
// "tvkgeartemplate" format of TD::CGearTemplate, the common keys followed by
// "GearValue" (unsigned), "LifeTime" (float), "AlertTime" (float, optional,
// -1 by default) and "GrabRange" (tiles, held in world units). The keys but
// "AlertTime" are required: when one is missing a warning names the file and
// the key and the default is kept. All four are written, in that order.

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CTvkGearTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkGearTemplateLoader, CTvkTDActorTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkGearTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkGearTemplateSaver, CTvkTDActorTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkGearTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkGearTemplateLoader>;
using CTvkGearTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkGearTemplateSaver>;
} // namespace TD
