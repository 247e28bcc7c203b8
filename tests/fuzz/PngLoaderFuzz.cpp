// libFuzzer target for the PNG loader: the input is a "png" file loaded into
// a texture through the renderer (a back end that keeps the pixels in memory).
// Any file must become a texture of its size or be left unloaded or refused,
// never read or write out of bounds, leak or hang. Its mutator is
// PngMutator.cpp's.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "engine/render/NullRenderer.h"
#include "engine/render/PngLoader.h"
#include "engine/render/Texture.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

namespace
{
Engine::CNullRenderer& Renderer()
{
    static Engine::CNullRenderer s_Renderer;
    static const bool s_bStarted = s_Renderer.Init(64, 64);
    if (!s_bStarted)
        FuzzSupport::Abort("the renderer does not start");
    return s_Renderer;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    Renderer();
    FuzzSupport::CInput input;
    LoaderFuzz::CManager manager;
    Engine::CPngLoader loader;
    Engine::CTypedResourceHandle<Engine::CTexture> texture(loader.CreateHandle("<fuzz>.png"));
    const Base::CBuffer data = FuzzSupport::ToBuffer(_pData, _uSize);
    const bool bLoaded = FuzzSupport::Attempt(
        [&]
        {
            Base::CStreamReader reader(data);
            loader.Load(texture, reader, data.GetSize());
        });
    if (bLoaded && texture->IsCreated() && (texture->GetWidth() == 0 || texture->GetHeight() == 0))
        FuzzSupport::Abort("a texture was made of an empty image");
    return 0;
}
