// libFuzzer target for the engine's text formats: localized texts,
// animation, skin, composite controller, 2D collision, font, material, visual
// effect, trail, cinematic (Rtc), sound mix and script project. Each input is
// read by the loader of the format it names (and written back by its saver,
// when it has one, and read again), on a resource manager of its own (see
// LoaderFuzz.h), under the application the loaders ask for.

#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include <string>
#include <vector>

namespace
{
const std::vector<std::string> Extensions = {
    "tvklocalizedtexts", "tvkanimation", "tvkskin",         "tvkcompositecontroller",
    "tvk2dcollision",    "tvkfont",      "tvkmaterial",     "tvkvfx",
    "tvktrail",          "tvkrtc",       "tvksoundmixdata", "pvkproj",
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CFuzzApplication::Get();
    FuzzSupport::CInput input;
    LoaderFuzz::CManager manager;
    LoaderFuzz::ReadInChosenFormat(manager.Get(), Extensions, _pData, _uSize);
    return 0;
}
