// libFuzzer target for the game's text formats: modifier, game parameters,
// resource paths, progression and progression step, and the game's level
// info, barn and ship. Each input is read by the loader of the format it
// names (and written back by its saver, when it has one, and read again), on a
// resource manager of its own (see LoaderFuzz.h), under an application whose
// localizer has a table of texts for the input (steps add their texts to it).

#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "towerdefense/formats/ResourceRows.h"

#include "game/ResourceRows.h"

#include "engine/resources/LocalizedTexts.h"

#include <string>
#include <vector>

namespace
{
const std::vector<std::string> Extensions = {
    "tvkmodifier",
    "tvkgameparams",
    "tvkgameresourcepaths",
    "tvkprogression",
    "tvkprogressionstep",
    "tvklevelinfo",
    "tvkbarn",
    "tvkship",
};

// The game's rows, and the localizer's table of texts while the input runs.
class CEnvironment : public LoaderFuzz::CManager
{
public:
    CEnvironment()
    {
        Game::RegisterLoaderRows(Get(), Game::GetGameLayerLoaderRows());
        Game::RegisterSaverRows(Get(), Game::GetGameLayerSaverRows());
        Game::RegisterLoaderRows(Get(), TD::GetLoaderRows());
        Game::RegisterSaverRows(Get(), TD::GetSaverRows());
        Localizer().SetLocalizedTexts(Get().GetResource<Engine::CLocalizedTexts>("<fuzz>.tvklocalizedtexts"));
    }
    ~CEnvironment()
    {
        Localizer().SetLocalizedTexts(Engine::CTypedResourceHandle<Engine::CLocalizedTexts>());
    }

private:
    static Engine::CLocalizer& Localizer() { return *FuzzSupport::CFuzzApplication::Get().GetLocalizer(); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CFuzzApplication::Get();
    FuzzSupport::CInput input;
    CEnvironment environment;
    LoaderFuzz::ReadInChosenFormat(environment.Get(), Extensions, _pData, _uSize);
    return 0;
}
