// libFuzzer target for the SWF importer: the input, written as a file, is
// imported as a skin (its parts packed into an atlas written as a PNG image
// with a material file, loaded back), as an animation (the files its messages
// name imported in turn) and as a skeleton, through the resource manager, in
// a folder of the process's own. Any file must be imported or refused, never
// read or write out of bounds, leak or hang.

#include "tests/fuzz/FuzzApplication.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "engine/resources/SwfImporterFactory.h"
#include "engine/swf/import/SwfImporter.h"
#include "engine/swf/import/SwfImporterOptions.h"

#include "foundation/DirName.h"
#include "foundation/FileName.h"

namespace
{
void Prepare()
{
    static const bool s_bInstalled = []
    {
        FuzzSupport::CFuzzApplication::Get();
        Engine::InstallSwfImporter();
        return true;
    }();
    (void)s_bInstalled;
}

Engine::CSwfSkinImporterOptions SkinOptions(const Base::CFileName& _File, const Base::CDirName& _Folder)
{
    Engine::CSwfSkinImporterOptions options;
    options.m_FileName = _File;
    options.m_TextureDirectory = _Folder;
    options.m_TextureExtension = "png";
    options.m_MaterialDirectory = _Folder;
    options.m_MaterialExtension = "tvkmaterial";
    options.m_CollisionDirectory = _Folder;
    options.m_CollisionExtension = "tvk2dcollision";
    options.m_AtlasStartSize[0] = 16;
    options.m_AtlasStartSize[1] = 16;
    return options;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    Prepare();
    FuzzSupport::CInput input;
    const std::string strPath = FuzzSupport::TempFolder() + "/input.swf";
    FuzzSupport::WriteFile(strPath, _pData, _uSize);
    const Base::CFileName file{Base::CString(strPath)};
    const Base::CDirName folder{Base::CString(FuzzSupport::TempFolder())};

    LoaderFuzz::CManager manager;
    manager.Get().SetDeferredLoading(false);
    {
        Engine::CSwfSkinImporterOptions skin = SkinOptions(file, folder);
        FuzzSupport::Attempt([&] { manager.Get().ImportResource(skin); });
    }
    {
        Engine::CSwfAnimationImporterOptions animation;
        animation.m_FileName = file;
        animation.m_AnimationExtension = "swf";
        animation.m_SkinExtension = "swf";
        animation.m_SkinOptions = SkinOptions(Base::CFileName("unused.swf"), folder);
        FuzzSupport::Attempt([&] { manager.Get().ImportResource(animation); });
    }
    {
        Engine::CSwfSkeletonImporterOptions skeleton;
        skeleton.m_FileName = file;
        FuzzSupport::Attempt([&] { manager.Get().ImportResource(skeleton); });
    }
    return 0;
}
