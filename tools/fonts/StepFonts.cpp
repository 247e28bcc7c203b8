// The fonts step: the bitmap fonts of the style sheet, rasterised by FreeType
// from Debian's DejaVu faces (FontBaker.h), and the faces' licence beside them.

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/fonts/FontBaker.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace Tools
{
bool BuildFonts(const SContentBuild& _Build)
{
    const std::string strFolder = "Data/Fonts";
    // The faces and the licence lie outside the sources: named for the record.
    NoteInput(Fonts::DejaVuLicence);
    for (const Fonts::SFontSpec& entry : Fonts::GetContentFonts())
    {
        NoteInput(entry.m_strFace);
        Fonts::SBakedFont font;
        std::string strError;
        if (!Fonts::Bake(entry, font, strError) ||
            !Fonts::Save(entry, font, *_Build.m_pManager, strFolder, strError))
            return Fail(strError);
    }
    std::error_code error;
    std::filesystem::copy_file(Fonts::DejaVuLicence, strFolder + "/LICENSE-DejaVu.txt",
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return Fail(std::string("cannot copy ") + Fonts::DejaVuLicence + " (Debian package fonts-dejavu-core): " +
                    error.message());
    return true;
}
} // namespace Tools
