// content_build: makes the game's Data folder from its sources.
//
//     content_build [--no-lint] [--verbose] [--plays <folder>] <source folder> <output folder>
//
// The source folder holds a Data folder of sources (text trees without
// resource header, script projects and scripts as the game reads them) and
// the sources of the generated files (Art/, ...). The tool starts a headless
// content application (ContentApplication.h) in the output folder and runs
// the steps of ContentSteps.h in order, the master file last, into
// <output folder>/Data, then runs the content lint (Lint.h) over what it
// made: any finding fails the build (a set the lint passed that no build
// changed since, as "content_lint.passed" beside Data tells, passes again
// unread). The parts of the build that nothing
// changed since the last build into that folder are kept (PartRecord.h, its
// record "content_build.record" beside Data); the first build, or one by
// another build of the tool, empties Data and makes everything. Either way
// the output depends only on the sources. It ends with a line saying how
// many parts ran ("content_build: 3 of 120 parts rebuilt"). Any failure ends
// with status 1 and a message on stderr naming the source file and line at
// fault ("tools/content/Kinds/Towers.txt:6: ..."). --no-lint skips the lint
// (the check that two builds give the same bytes uses it). --verbose ends
// with a line for each picture the run decoded, and how many times
// ("content_build: decoded Data/Gui/Ui.png 1 time"): each once
// (PictureCache.h).
// --plays names the scripted players' play files (tests/sim/plays), which the
// check step holds against the maps and the kinds (tools/check/PlayCheck.cpp).

#include "tools/core/ContentApplication.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/PictureCache.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// Echoes the log's warnings and errors (a failed check among them) to stderr.
class CLogEcho : public Base::CLogger::LineSubscriber
{
public:
    void operator()(const Base::CString& _strLine) override
    {
        if (_strLine.find("[Information]") == std::string::npos)
            std::fprintf(stderr, "content_build: %s\n", _strLine.c_str());
    }
};

// A failed check ends the build through the normal path (status 1).
[[noreturn]] void ThrowFailedCheck(const char* _pReport)
{
    throw std::runtime_error(_pReport);
}

// A temporary user folder for the application's log, removed at the end.
class CTemporaryUserFolder
{
public:
    CTemporaryUserFolder()
    {
        std::string strTemplate = (fs::temp_directory_path() / "content_build-XXXXXX").string();
        if (mkdtemp(strTemplate.data()))
        {
            m_Folder = strTemplate;
            setenv("QUILLMOOR_USER_DIR", strTemplate.c_str(), 1);
        }
    }
    ~CTemporaryUserFolder()
    {
        std::error_code ignored;
        if (!m_Folder.empty())
            fs::remove_all(m_Folder, ignored);
    }

private:
    fs::path m_Folder;
};
} // namespace

int main(int argc, char** argv)
{
    bool bLint = true;
    bool bVerbose = false;
    fs::path plays;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
    {
        const std::string strArgument = argv[i];
        if (strArgument == "--no-lint")
            bLint = false;
        else if (strArgument == "--verbose")
            bVerbose = true;
        else if (strArgument == "--plays" && i + 1 < argc)
            plays = fs::absolute(argv[++i]);
        else
            arguments.push_back(strArgument);
    }
    if (arguments.size() != 2)
    {
        std::fprintf(stderr,
                     "usage: content_build [--no-lint] [--verbose] [--plays <folder>] <source folder> "
                     "<output folder>\n");
        return 2;
    }
    const fs::path sources = fs::absolute(arguments[0]);
    std::error_code error;
    fs::create_directories(arguments[1], error);
    if (!error)
        fs::current_path(arguments[1], error);
    if (error)
    {
        Tools::Fail("cannot use the output folder " + arguments[1] + ": " + error.message());
        return 1;
    }

    CTemporaryUserFolder userFolder;
    CLogEcho echo;
    Base::CLogger::GetInstance().SubscribeToLines(&echo);
    Base::SetFailedCheckHandler(&ThrowFailedCheck);
    // The steps write into a Data folder that exists from the start.
    fs::create_directories("Data", error);
    bool bBuilt = false;
    Tools::CPartRecord record(sources, fs::current_path());
    if (Tools::CContentApplication* pApplication =
            Tools::CContentApplication::Start(Engine::ResourceCheck::None))
    {
        try
        {
            bBuilt = Tools::Build(Tools::SContentBuild{sources, pApplication->GetResourceManager(), &record, plays});
        }
        catch (const std::exception& exception)
        {
            Tools::Fail(exception.what());
        }
        record.Finish(bBuilt);
        Tools::CContentApplication::Stop();
    }
    if (bBuilt)
        std::printf("content_build: %d of %d parts rebuilt\n", record.GetRunPartCount(),
                    record.GetClosedPartCount());
    Base::CLogger::GetInstance().UnsubscribeFromLines(&echo);
    // The lint reports the log's problems itself.
    if (bBuilt && bLint)
    {
        try
        {
            bBuilt = Tools::LintBuiltSet(sources);
        }
        catch (const std::exception& exception)
        {
            bBuilt = Tools::Fail(exception.what());
        }
    }
    if (bVerbose)
        for (const auto& [strPicture, iDecodes] : Tools::GetPictureDecodes())
            std::printf("content_build: decoded %s %d time%s\n", strPicture.c_str(), iDecodes,
                        iDecodes == 1 ? "" : "s");
    return bBuilt ? 0 : 1;
}
