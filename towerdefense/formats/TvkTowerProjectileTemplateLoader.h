#pragma once

// TD::CTvkTowerProjectileTemplateLoader and TD::CTvkTowerProjectileTemplateSaver:
// the "tvktowerprojectile" format of TD::CTowerProjectileTemplate (not an
// actor template: none of the common keys).
//
// Keys, in reading order, all optional: "Material" (material file),
// "MaxLifeTime" (float), "Speed" (tiles per second, held in world units),
// "Size" (two floats "x y"), "VfxOnImpact" (visual effect file).
//
// Writing order: "Material" (its full file name, when set), "MaxLifeTime",
// "Speed", "Size", "VfxOnImpact" (its registered name, when set).

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace TD
{
class CTvkTowerProjectileTemplateLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkTowerProjectileTemplateLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkTowerProjectileTemplateSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkTowerProjectileTemplateSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkTowerProjectileTemplateLoaderFactory =
    Engine::CTypedResourceLoaderFactory<CTvkTowerProjectileTemplateLoader>;
using CTvkTowerProjectileTemplateSaverFactory =
    Engine::CTypedResourceSaverFactory<CTvkTowerProjectileTemplateSaver>;
} // namespace TD
