#pragma once

// TD::CTvkZapperTemplateLoader and TD::CTvkZapperTemplateSaver: the
// "tvkzappertemplate" format of TD::CZapperTemplate. Though they sit in the
// actor template tree, they read and write none of the common keys (a
// "ClassName" or "CollisionData" in a zapper file is ignored).
//
// Keys, in reading order, all optional: "Skin" (skin file), "Animations"
// (block: child name = animation name, value = its file), "HandCoolDownTime",
// "GUICoolDownTime", "OverheatTime", "DownTime" (floats), "Trail" (trail
// file), "DPS" (float), "SFX" (block: child name = sound name, value = its
// file; no loop flag), "VFX" (block: child name = effect name, value = its
// file). A later child of a block with the same name replaces the earlier.
//
// Writing order: "Skin" (its registered name, when set), "Animations"
// (always, full file names), the five numbers, "Trail" (when set), "SFX" and
// "VFX" (when not empty); sounds, effects and the trail by registered names,
// maps in name order.

#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

namespace TD
{
class CTvkZapperTemplateLoader : public CTvkTDActorTemplateLoader
{
    ZK_DECLARE_TYPE(CTvkZapperTemplateLoader, CTvkTDActorTemplateLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

class CTvkZapperTemplateSaver : public CTvkTDActorTemplateSaver
{
    ZK_DECLARE_TYPE(CTvkZapperTemplateSaver, CTvkTDActorTemplateSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
};

using CTvkZapperTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkZapperTemplateLoader>;
using CTvkZapperTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkZapperTemplateSaver>;
} // namespace TD
