#pragma once

// Helpers of the SWF parser and importer tests: files written by the test
// writer, parses of bytes with the mesh or animation parser, and a fixture that
// runs the test application (recording renderer, resource manager loading at
// once, animation player with the engine's handlers) with the SWF importer
// installed, in a fresh current folder.

#include "engine/render/PixelFormat.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SwfImporterFactory.h"
#include "engine/swf/import/SwfImporter.h"

#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/engine/swf/SwfTestSupport.h"
#include "tests/engine/swf/support/SwfFixtures.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace SwfImportTest
{
using namespace SwfTest;

// The exit code of the program (found on PATH), or -1 when it cannot be run.
inline int RunProgram(std::vector<std::string> _Arguments)
{
    std::vector<char*> argv;
    for (std::string& strArgument : _Arguments)
        argv.push_back(strArgument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int iStatus = 0;
    if (waitpid(pid, &iStatus, 0) != pid || !WIFEXITED(iStatus))
        return -1;
    return WEXITSTATUS(iStatus);
}

inline bool HasProgram(const std::string& _strName)
{
    return RunProgram({"sh", "-c", "command -v " + _strName + " >/dev/null"}) == 0;
}

inline void WriteBytes(const std::string& _strPath, const Bytes& _Bytes)
{
    std::ofstream file(_strPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(_Bytes.data()), std::streamsize(_Bytes.size()));
}

// Parses the bytes with the parser, named "test.swf" in messages.
template <class Parser> void ParseBytes(Parser& _Parser, const Bytes& _Bytes)
{
    CBytesReader reader(_Bytes);
    _Parser.SetFileName("test.swf");
    _Parser.Parse(*reader);
}

// A placement of a character, optionally named, at a translation in pixels.
inline SPlaceObject2 Place(uint16_t _uDepth, uint16_t _uId, const char* _pName = nullptr, int32_t _iX = 0,
                           int32_t _iY = 0)
{
    SPlaceObject2 place;
    place.m_uDepth = _uDepth;
    place.m_CharacterId = _uId;
    if (_pName)
        place.m_Name = _pName;
    SMatrix matrix;
    matrix.m_iTranslateX = _iX * 20;
    matrix.m_iTranslateY = _iY * 20;
    place.m_Matrix = matrix;
    return place;
}

// A shape of w x h pixels at the origin filled with the bitmap.
inline void BitmapShape(CSwfTestWriter& _Writer, uint16_t _uId, uint16_t _uBitmap, int32_t _iWidth,
                        int32_t _iHeight)
{
    _Writer.DefineShape(_uId, SRect{0, _iWidth * 20, 0, _iHeight * 20},
                        SShape::Rectangle(_iWidth * 20, _iHeight * 20, SFillStyle::Bitmap(_uBitmap)));
}

// The straight A, R, G, B pixels the reader makes of BitmapPixels.
inline Base::CBuffer StraightPixels(uint16_t _uWidth, uint16_t _uHeight)
{
    Base::CBuffer pixels = ToBuffer(BitmapPixels(_uWidth, _uHeight));
    Engine::UnpremultiplyAlpha(pixels);
    return pixels;
}

// The skin of the import tests:
//   bitmaps 1 (4 x 2), 2 (3 x 3) and 3 (2 x 2);
//   shapes 10 and 12 share bitmap 1, shape 11 uses bitmap 2, shape 13 bitmap 3;
//   sprite 20 holds shape 12; sprite 21 holds shape 10 and sprite 20 as "arm";
//   sprite 22 and sprite 23 each hold shape 13;
//   on the main timeline: 21 as "body" at (100, 50) scaled (2, 0.5), 22 as
//   "COL_BOX_head" at (30, 40) scaled (3, 2), 23 as "DUMMY_hat" at (60, 70),
//   and shape 11 at (7, 9).
// Parts in file order: body/arm (12), body (10), COL_BOX_head (13),
// DUMMY_hat (13), "" (11).
inline CSwfTestWriter SkinWriter()
{
    CSwfTestWriter writer;
    writer.DefineBitsLossless2(1, 4, 2, BitmapPixels(4, 2));
    writer.DefineBitsLossless2(2, 3, 3, BitmapPixels(3, 3));
    writer.DefineBitsLossless2(3, 2, 2, BitmapPixels(2, 2));
    BitmapShape(writer, 10, 1, 4, 2);
    BitmapShape(writer, 11, 2, 3, 3);
    BitmapShape(writer, 12, 1, 4, 2);
    BitmapShape(writer, 13, 3, 2, 2);

    writer.BeginSprite(20, 1);
    writer.PlaceObject2(Place(1, 12, nullptr, 1, 1));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(21, 1);
    writer.PlaceObject2(Place(1, 10));
    writer.PlaceObject2(Place(2, 20, "arm", 10, 5));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(22, 1);
    writer.PlaceObject2(Place(1, 13));
    writer.ShowFrame();
    writer.EndSprite();
    writer.BeginSprite(23, 1);
    writer.PlaceObject2(Place(1, 13));
    writer.ShowFrame();
    writer.EndSprite();

    SPlaceObject2 body = Place(1, 21, "body");
    body.m_Matrix = ScaledMatrix(2.0, 0.5, 2000, 1000);
    writer.PlaceObject2(body);
    SPlaceObject2 head = Place(2, 22, "COL_BOX_head");
    head.m_Matrix = ScaledMatrix(3.0, 2.0, 600, 800);
    writer.PlaceObject2(head);
    writer.PlaceObject2(Place(3, 23, "DUMMY_hat", 60, 70));
    writer.PlaceObject2(Place(4, 11, nullptr, 7, 9));
    writer.ShowFrame();
    writer.End();
    return writer;
}

// The test application after its start-up, loading at once, with the SWF
// importer installed, in a fresh current folder.
class CSwfAppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pApplication = AppTest::CTestApplication::Create();
        ASSERT_TRUE(m_pApplication->InitDefault());
        m_pApplication->RunStartUp();
        ASSERT_NE(m_pApplication->GetAnimationPlayer(), nullptr);
        ASSERT_NE(m_pApplication->GetResourceManager(), nullptr);
        Manager().SetDeferredLoading(false);
        m_pPreviousCreate = Engine::CSwfImporterFactory::SetCreateFunction(nullptr);
        Engine::InstallSwfImporter();
        m_strDir = TestSupport::MakeTempDir("swf_import");
        m_pFolder = std::make_unique<AnimationTest::CCurrentFolder>(m_strDir);
    }
    void TearDown() override
    {
        m_pFolder.reset();
        Engine::CSwfImporterFactory::SetCreateFunction(m_pPreviousCreate);
        AppTest::DestroyApplication();
        m_pApplication = nullptr;
    }

    Engine::CResourceManager& Manager() const { return *m_pApplication->GetResourceManager(); }

    // Skin options for the file, writing the atlas, the material and naming
    // the collision data in the current folder.
    static Engine::CSwfSkinImporterOptions SkinOptions(const char* _pFileName)
    {
        Engine::CSwfSkinImporterOptions options;
        options.m_FileName = Base::CFileName(_pFileName);
        options.m_TextureExtension = "png";
        options.m_MaterialExtension = "tvkmaterial";
        options.m_CollisionExtension = "tvk2dcollision";
        options.m_AtlasStartSize[0] = 16;
        options.m_AtlasStartSize[1] = 16;
        return options;
    }
    static Engine::CSwfAnimationImporterOptions AnimationOptions(const char* _pFileName)
    {
        Engine::CSwfAnimationImporterOptions options;
        options.m_FileName = Base::CFileName(_pFileName);
        options.m_AnimationExtension = "swf";
        options.m_SkinExtension = "swf";
        options.m_SkinOptions = SkinOptions("unused.swf");
        return options;
    }

    AppTest::CTestApplication* m_pApplication = nullptr;
    Engine::CSwfImporterFactory::CreateFunction m_pPreviousCreate = nullptr;
    std::string m_strDir;
    std::unique_ptr<AnimationTest::CCurrentFolder> m_pFolder;
};
} // namespace SwfImportTest
