#pragma once

// TD::CTvkGraveTemplateLoader and TD::CTvkGraveTemplateSaver: the
// "tvkgravetemplate" format of TD::CGraveTemplate, the obstacle's keys followed
// by, in reading order and all optional: "TimeBeforeFirstSquad",
// "TimeBetween2Aliens" (floats), "SquadCount" (unsigned), "TimeBetween2Squads"
// (float), "AlienPerSquad" (unsigned), "AlienTemplate" (creep template file).
//
// Writing order: "TimeBeforeFirstSquad", "TimeBetween2Aliens",
// "TimeBetween2Squads", "SquadCount", "AlienPerSquad", always, then
// "AlienTemplate" by its registered name when set.

#include "towerdefense/formats/TvkObstacleTemplateLoader.h"

namespace TD
{
class CTvkGraveTemplateLoader : public CTvkObstacleTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkGraveTemplateLoader, CTvkObstacleTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkGraveTemplateSaver : public CTvkObstacleTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkGraveTemplateSaver, CTvkObstacleTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkGraveTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkGraveTemplateLoader>;
using CTvkGraveTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkGraveTemplateSaver>;
} // namespace TD
