// The copy step: every file under <sources>/Data that the stamp step does not
// write (script projects' sources, ...) is copied unchanged.

#include "tools/core/ContentSteps.h"

namespace fs = std::filesystem;

namespace Tools
{
bool CopySources(const SContentBuild& _Build)
{
    for (const fs::path& relative : ListFiles(_Build.m_Sources, _Build.m_Sources / "Data"))
    {
        if (IsTextTree(FindRecord(*_Build.m_pManager, relative.generic_string())))
            continue;
        fs::create_directories(relative.parent_path());
        std::error_code error;
        fs::copy_file(_Build.m_Sources / relative, relative, fs::copy_options::overwrite_existing, error);
        if (error)
            return Fail("cannot copy " + (_Build.m_Sources / relative).string() + ": " + error.message());
    }
    return true;
}
} // namespace Tools
