#pragma once

// TD::CTvkCowTemplateLoader and TD::CTvkCowTemplateSaver: the "tvkcowtemplate"
// format of TD::CCowTemplate, the common keys followed by "Speed" (tiles per
// second, required, held in world units; a missing one is warned about and
// keeps the default).

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CTvkCowTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkCowTemplateLoader, CTvkTDActorTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkCowTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkCowTemplateSaver, CTvkTDActorTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkCowTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkCowTemplateLoader>;
using CTvkCowTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkCowTemplateSaver>;
} // namespace TD
