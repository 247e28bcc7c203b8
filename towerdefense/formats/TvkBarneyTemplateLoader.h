#pragma once

// TD::CTvkBarneyTemplateLoader and TD::CTvkBarneyTemplateSaver: the
// "tvkbarneytemplate" format of TD::CBarneyTemplate, the common keys followed
// by "GenerationDelay" (float), "CogLimit" (unsigned) and "GeneratedCog" (gear
// template file), all optional. The two numbers are always written, the gear
// by its registered name when set.

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CTvkBarneyTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkBarneyTemplateLoader, CTvkTDActorTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkBarneyTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkBarneyTemplateSaver, CTvkTDActorTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkBarneyTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkBarneyTemplateLoader>;
using CTvkBarneyTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkBarneyTemplateSaver>;
} // namespace TD
