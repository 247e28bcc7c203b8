#pragma once

// TD::CTvkTDActorTemplateLoader and TD::CTvkTDActorTemplateSaver: the
// "tvkactortemplate" format, whose keys begin every actor template file, and
// the base of every template kind's loader and saver.
//
// Common keys, in reading order: "Skin" (skin file), "GeneratedActorTemplate"
// (template file), "Animations" (block: child name = animation name, value =
// its file; a later name replaces an earlier one), "SFX" (block: child value =
// sound name, with "FileName" and "Loop" inside; a child without "FileName" is
// skipped), "ClassName" (required: the actor factory's key), "CollisionData"
// (2D collision file), "AdditionnalTexts" (localized-text blocks: added to the
// localizer's table when it has one, the template keeping the indices; kept as
// they are otherwise), "AdditionalResource" (block of files, held by a
// resource pack named after the template plus "ExtraData").
//
// Writing order: "ClassName", "Skin" (its registered name; left out without a
// skin), "GeneratedActorTemplate" (when set), "Animations" (always, in name
// order), "SFX" (when there are sounds: "Sound" children in name order),
// "CollisionData" (when set), "AdditionnalTexts" (when there are texts),
// "AdditionalResource" (when the pack holds resources). Files are written by
// their full file names.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkNode;
}

namespace TD
{
class CTDActorTemplate;

class CTvkTDActorTemplateLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkTDActorTemplateLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;

    // Reads the common keys found below the node into the template.
    static void ReadTemplate(CTDActorTemplate& _Template, const Engine::CTvkNode& _Root);
};

class CTvkTDActorTemplateSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkTDActorTemplateSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;

    // Appends the common keys to the node.
    static void WriteTemplate(const CTDActorTemplate& _Template, Engine::CTvkNode& _Root);
};

using CTvkTDActorTemplateLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkTDActorTemplateLoader>;
using CTvkTDActorTemplateSaverFactory = Engine::CTypedResourceSaverFactory<CTvkTDActorTemplateSaver>;

// The resource of the handle as the template class T; a handle of another
// class fails the check "Bad cast, object type is not this one", an empty one
// the check with the message given.
template <class T> T& TemplateOf(const Engine::CResourceHandle& _Handle, const char* _pEmptyMessage)
{
    T* pTemplate = Base::DynamicCast<T>(_Handle.Get(), true);
    ZK_CHECK(pTemplate != nullptr, _pEmptyMessage);
    return *pTemplate;
}
} // namespace TD
