#pragma once

// What the samples share: their options, the frame loop, the check of the
// last frame against a reference picture that makes each sample a smoke test,
// and a small bitmap font made in code (5 x 7 pixel capitals), so that no
// sample needs a font file from the repository.
//
// Every sample takes these options:
//   --frames N               run N frames of 1/60 s each (a stepped clock, so
//                            the last frame is the same from run to run), then
//                            end; without it the sample runs on the real clock
//                            until its window closes;
//   --reference <file.png>   compare the last frame with the reference
//                            picture (PictureRule.h); exit code 0 when it
//                            matches, 1 when it does not, 2 when the start-up
//                            failed;
//   --write-reference <file.png>  write the last frame as that reference;
//   --screenshot <file.png>  save the last frame at full size too;
//   --data <folder>          the folder holding the built Data/ (the farm).

#include "engine/app/Application.h"
#include "engine/render/ZKFont.h"
#include "engine/resources/ResourceHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    std::string m_strScreenshot;
    std::string m_strReference;
    std::string m_strWriteReference;
    std::string m_strData;
};

// The length of a frame under --frames.
inline constexpr uint64_t FrameMicroseconds = 16667;

SOptions ParseOptions(int _iArgc, char** _ppArgv);

// Queues the application's start-up actions and ticks until they have all
// run; false (with a line on stderr) when they do not end in 300 frames.
// With --frames the application runs on the stepped clock from here on.
bool RunStartUp(Engine::CApplication& _Application, const SOptions& _Options);

// Ticks frames (_OnFrame before each) until the application quits or, with
// --frames, until that many have run; then the last frame's check. Returns
// the program's exit code.
int RunFrames(Engine::CApplication& _Application, const SOptions& _Options,
              const std::function<void(int)>& _OnFrame = {});

// The capitals, digits and blank of the pixel font.
extern const char* const PixelFontCharacters;
// The 5 x 7 glyph of one of them: seven rows, bit 4 the leftmost pixel; null
// for any other character and for the blank.
const uint8_t* PixelFontGlyph(char _cCharacter);

// A texture of the font's glyphs (white on transparent white), its material and the
// font, made in the manager and loaded; each character's cell is 24 x 32
// texels (6 x 8 font pixels of 4 x 4 texels), so its line height is 32.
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
