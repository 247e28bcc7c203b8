#pragma once

// TD::CTvkLevelLoader and TD::CTvkLevelSaver: the "tvklevel" text format of
// TD::CLevelData. Keys under the root, found depth first, in reading order:
//   Barn, BarnIdentifier, Ship, ShipIdentifier   the barn and ship data; an
//       identifier, when a texts table is loaded, names the localized file
//       that replaces the data
//   CowTemplate (required), HaystackTemplate, RockTemplate, PortalTemplate,
//   MushroomsTemplate, FrostEnabled, TowerTemplate, BarneyTemplate,
//   ZapperTemplate, Map (required)
//   DeckSize, StartingCogsCount (unsigned), Music (file name, not loaded),
//   MixFile, WeatherEffect (loaded)
//   AvailableElements { <deck element template path> ... }  paths in the names
//   ScriptProjectFileName (file name, not loaded)
//   AlienTemplates { 0 <creep template>, 1 ..., n-1 ... }  looked up by name
//   Waves { wave { entry { Time, EntranceID, TemplateID } ... } ... }
//       entries ordered by time, then entrance index (CCreepWaveInfo);
//       EntranceID is an entrance index, -1 the main entrance
//   Skills { BuildTower, UseCowBell, UseScrapper, UseZapper }
//   AdditionalResource { Resource <path> ... }  kept loaded by the pack
//       "<level name>ExtraData"
// A file without "CowTemplate" or "Map", a wave entry without one of its three
// keys or with a TemplateID not below the number of AlienTemplates, or
// AlienTemplates not named 0 to n-1, fails a check naming the file and the key.
//
// The saver writes Map, Barn, BarnIdentifier, Ship, ShipIdentifier (each when
// set), DeckSize, StartingCogsCount, Skills, CowTemplate, the other templates
// that are set, FrostEnabled, Music (when valid), ScriptProjectFileName,
// MixFile, WeatherEffect (when set; by registered name), AvailableElements,
// AlienTemplates (the creep templates in order of first use), Waves
// ("Composition" { "Key" ... }) and AdditionalResource (when not empty). It
// refuses, with a failed check naming the key, what would not read back: no
// map or cow template, a wave entry without creep template, or an element
// path that cannot be a node name.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

#include "foundation/String.h"

namespace Engine
{
class CTvkNode;
}

namespace TD
{
class CLevelData;

class CTvkLevelLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkLevelLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;

    // Reads the keys below the root into a fresh level data; _strFile names
    // the file in the messages.
    static void ReadLevel(const Engine::CTvkNode& _Root, CLevelData& _Data, const Base::CString& _strFile);
};

class CTvkLevelSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkLevelSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;

    static void WriteLevel(const CLevelData& _Data, Engine::CTvkNode& _Root);
    // Whether the text reads back unchanged as the name of a node: not empty,
    // starting with a letter or a digit, without blank, tab, line break or brace.
    static bool IsWritableName(const Base::CString& _strName);
};

using CTvkLevelLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkLevelLoader>;
using CTvkLevelSaverFactory = Engine::CTypedResourceSaverFactory<CTvkLevelSaver>;
} // namespace TD
