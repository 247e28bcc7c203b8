// The copy step: every file under <sources>/Data that the stamp step does not
// write (script projects' sources, ...) is copied unchanged.

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"

namespace fs = std::filesystem;

namespace Tools
{
bool CopySources(const SContentBuild& _Build)
{
    for (const fs::path& relative : ListFiles(_Build.m_Sources, _Build.m_Sources / "Data"))
    {
        if (IsTextTree(FindRecord(*_Build.m_pManager, relative.generic_string())))
            continue;
        // Each file is a part of the build.
        const bool bCopied =
            RunPart("copy/" + relative.generic_string(),
                    [&]
                    {
                        fs::create_directories(relative.parent_path());
                        std::error_code error;
                        fs::copy_file(_Build.m_Sources / relative, relative,
                                      fs::copy_options::overwrite_existing, error);
                        return !error || Fail("cannot copy " + (_Build.m_Sources / relative).string() + ": " +
                                              error.message());
                    });
        if (!bCopied)
            return false;
    }
    return true;
}
} // namespace Tools
