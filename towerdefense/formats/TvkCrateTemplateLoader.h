#pragma once

// TD::CTvkCrateTemplateLoader and TD::CTvkCrateTemplateSaver: the
// "tvkcratetemplate" format of TD::CCrateTemplate, the common keys followed by
// "ObjectTemplate" (the file of the deck element the crate holds; written by
// its full file name when set).

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CTvkCrateTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkCrateTemplateLoader, CTvkTDActorTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkCrateTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkCrateTemplateSaver, CTvkTDActorTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkCrateTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkCrateTemplateLoader>;
using CTvkCrateTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkCrateTemplateSaver>;
} // namespace TD
