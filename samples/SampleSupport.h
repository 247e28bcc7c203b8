#pragma once

// What the samples share: their options, the frame loop, the check of the
// back buffer that makes each sample a smoke test, and a small bitmap font
// made in code (5 x 7 pixel capitals), so that no sample needs a data file
// from the repository.
//
// Every sample takes "--frames N": it runs N frames after its start-up, then
// reads the back buffer, prints how many colours it holds and ends with 0
// when there is more than one (1 when the picture is all one colour, 2 when
// the start-up failed). Without the option it runs until its window closes.
// "--screenshot <file.png>" saves the last frame.

#include "engine/app/Application.h"
#include "engine/render/ZKFont.h"
#include "engine/resources/ResourceHandle.h"

#include <functional>
#include <string>

namespace Engine
{
class CResourceManager;
}

namespace Samples
{
struct SOptions
{
    // 0: until the window closes.
    int m_iFrames = 0;
    // "--screenshot <file.png>": the last frame is saved there too.
    std::string m_strScreenshot;
};

SOptions ParseOptions(int _iArgc, char** _ppArgv);

// Queues the application's start-up actions and ticks until they have all
// run; false (with a line on stderr) when they do not end in 300 frames.
bool RunStartUp(Engine::CApplication& _Application);

// Ticks frames (_OnFrame before each) until the application quits or, with
// --frames, until that many have run; then the back-buffer check. Returns the
// program's exit code.
int RunFrames(Engine::CApplication& _Application, const SOptions& _Options,
              const std::function<void(int)>& _OnFrame = {});

// The capitals, digits and blank of the pixel font.
extern const char* const PixelFontCharacters;

// A texture of the font's glyphs (white on transparent), its material and the
// font, made in the manager and loaded; each glyph is 6 x 8 texels.
Engine::CTypedResourceHandle<Engine::CZKFont> MakePixelFont(Engine::CResourceManager& _Manager,
                                                            const std::string& _strName);

// The same font as files in the folder: "<name>.png", "<name>.tvkmaterial"
// and "<name>.tvkfont" (for resources that name a font by its file); the
// font stays loaded in the manager under the file's name. False when a file
// cannot be written.
bool WritePixelFont(Engine::CResourceManager& _Manager, const std::string& _strFolder, const std::string& _strName);

// Writes a text resource (a text tree after its resource header) of the type
// ("zkcci", "zkiss", "material"); false when the file cannot be written.
bool WriteTextResource(const std::string& _strPath, const char* _pType, const std::string& _strText);

// A fresh temporary folder for a sample's files.
std::string MakeSampleFolder(const std::string& _strSample);
} // namespace Samples
