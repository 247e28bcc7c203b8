// content_lint: the content lint over a built Data folder (Lint.h).
//
//     content_lint <folder holding Data>
//
// Prints every problem found, one per line, then exits 1 when there was one.

#include "tools/lint/Lint.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: content_lint <folder holding Data>\n");
        return 2;
    }
    // The application's log goes to a temporary folder, removed at the end.
    std::string strUserFolder = (fs::temp_directory_path() / "content_lint-XXXXXX").string();
    if (mkdtemp(strUserFolder.data()))
        setenv("QUILLMOOR_USER_DIR", strUserFolder.c_str(), 1);
    else
        strUserFolder.clear();

    Tools::Lint::CReport report;
    const bool bClean = Tools::Lint::Run(fs::absolute(argv[1]), report);
    for (const std::string& strLine : report.GetLines())
        std::printf("%s\n", strLine.c_str());
    std::printf(bClean ? "content_lint: no problem\n" : "content_lint: %zu problems\n",
                report.GetLines().size());

    std::error_code ignored;
    if (!strUserFolder.empty())
        fs::remove_all(strUserFolder, ignored);
    return bClean ? 0 : 1;
}
