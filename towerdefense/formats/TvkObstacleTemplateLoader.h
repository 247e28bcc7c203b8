#pragma once

// TD::CTvkObstacleTemplateLoader and TD::CTvkObstacleTemplateSaver: the
// "tvkobstacletemplate" format of TD::CObstacleTemplate, the common keys
// followed by "DestroyedByZapper" (boolean), "DestructionTime" (float) and
// "DestructingObject" (a template's file name, only stored, never loaded), all
// optional. The first two are always written, the file name when it is valid.

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CObstacleTemplate;

class CTvkObstacleTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkObstacleTemplateLoader, CTvkTDActorTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
    // Reads the common keys, then the obstacle's, found below the node.
    static void ReadObstacleFields(CObstacleTemplate& _Template, const Engine::CTvkNode& _Root);
};

class CTvkObstacleTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkObstacleTemplateSaver, CTvkTDActorTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
    // Appends the common keys, then the obstacle's, to the node.
    static void WriteObstacleFields(const CObstacleTemplate& _Template, Engine::CTvkNode& _Root);
};

using CTvkObstacleTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkObstacleTemplateLoader>;
using CTvkObstacleTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkObstacleTemplateSaver>;
} // namespace TD
