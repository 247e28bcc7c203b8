#pragma once

// Game::CTvkModifierLoader and Game::CTvkModifierSaver: the "tvkmodifier" text
// format of Game::CModifierData. Keys under the root, each optional for the
// reader (an absent key keeps the data's default) and always written, in this
// order: "Duration" (float), "Modifier" (float), "Permanent", "Benefic",
// "Absolute", "OnBaseStat" (booleans), "Type" (text), "Subtype" (unsigned).

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

namespace Engine
{
class CTvkNode;
}

namespace Game
{
class CModifierData;

class CTvkModifierLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkModifierLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
    // Reads the keys found below the node into the data.
    static void ReadModifier(const Engine::CTvkNode& _Root, CModifierData& _Data);
};

class CTvkModifierSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkModifierSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;
    // Appends the eight keys to the node.
    static void WriteModifier(const CModifierData& _Data, Engine::CTvkNode& _Root);
};

using CTvkModifierLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkModifierLoader>;
using CTvkModifierSaverFactory = Engine::CTypedResourceSaverFactory<CTvkModifierSaver>;
} // namespace Game
