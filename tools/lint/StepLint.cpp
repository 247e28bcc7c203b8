#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/lint/Lint.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// Beside Data: what the last lint that found nothing saw.
constexpr const char* PassedFileName = "content_lint.passed";
// Beside Data: what each check read when it last found nothing.
constexpr const char* RecordFileName = "content_lint.record";

// The tool and every file of Data with its size and time, as one text: a
// file the build wrote again, or any other change to Data, changes it. ""
// when something cannot be seen (the lint then runs).
std::string DataStamp()
{
    std::string strStamp = ToolIdentity();
    if (strStamp.empty())
        return std::string();
    strStamp.push_back('\n');
    std::error_code error;
    std::vector<std::string> lines;
    for (fs::recursive_directory_iterator it("Data", error), end; !error && it != end; it.increment(error))
    {
        struct stat status;
        if (::stat(it->path().c_str(), &status) != 0)
            return std::string();
        if (!S_ISREG(status.st_mode))
            continue;
        lines.push_back(it->path().generic_string() + "\t" + std::to_string(status.st_size) + "\t" +
                        std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec));
    }
    if (error)
        return std::string();
    std::sort(lines.begin(), lines.end());
    for (const std::string& strLine : lines)
        strStamp.append(strLine).push_back('\n');
    return std::to_string(std::hash<std::string>()(strStamp)) + " " + std::to_string(lines.size());
}

// A loader's failure to open a file that another finding names already (the
// level naming a missing creep fails to load for that creep): the other
// finding says it better.
bool SaidBetter(const Lint::SFinding& _Finding, const std::vector<Lint::SFinding>& _Findings)
{
    const std::string Opening = "Can't open file ";
    const size_t uAt = _Finding.m_strProblem.find(Opening);
    if (uAt == std::string::npos)
        return false;
    const size_t uStart = uAt + Opening.size();
    const std::string strFile =
        _Finding.m_strProblem.substr(uStart, _Finding.m_strProblem.find(' ', uStart) - uStart);
    for (const Lint::SFinding& other : _Findings)
        if (&other != &_Finding && other.m_strProblem.find(Opening) == std::string::npos &&
            other.m_strProblem.find(strFile) != std::string::npos)
            return true;
    return false;
}
} // namespace

bool LintBuiltSet(const std::filesystem::path& _Sources, const std::vector<std::string>& _Checks,
                  std::vector<std::string>* _pChecked)
{
    if (_pChecked)
        _pChecked->clear();
    if (GetSourceRoot() != _Sources)
        SetSourceRoot(_Sources);
    // The lint reads Data only: a set it passed whole, unchanged since, passes.
    // A run of some checks only neither uses nor leaves that record.
    const std::string strStamp = _Checks.empty() ? DataStamp() : std::string();
    std::string strPassed;
    if (!strStamp.empty() && ReadBytes(PassedFileName, strPassed) && strPassed == strStamp)
        return true;
    std::error_code ignored;
    if (_Checks.empty())
        fs::remove(PassedFileName, ignored);
    // Else only the checks that read what changed since they last found
    // nothing run (Lint.h).
    Lint::CReport report;
    CPartRecord record(fs::current_path(), RecordFileName);
    if (_Checks.empty())
        record.Start();
    const bool bClean = Lint::Run(fs::current_path(), report, _Checks);
    if (_Checks.empty())
        record.Finish(true);
    if (_pChecked)
        *_pChecked = record.GetRunParts();
    if (bClean)
    {
        if (!strStamp.empty())
            std::ofstream(PassedFileName, std::ios::binary) << strStamp;
        return true;
    }
    size_t uTold = 0;
    for (const Lint::SFinding& finding : report.GetFindings())
    {
        if (SaidBetter(finding, report.GetFindings()))
            continue;
        ++uTold;
        SSourcePlace place = PlaceOfFinding(finding.m_strFile, finding.m_strKey, finding.m_strProblem);
        // A line of the file itself holds in its source when the file is a
        // copy of it (a script).
        if (finding.m_iLine > 0 && place.m_strFile == finding.m_strFile)
            place.m_iLine = finding.m_iLine;
        if (!place.IsKnown())
        {
            Fail(finding.m_strFile + ": " + finding.m_strProblem);
            continue;
        }
        CSourceScope scope(place.m_strFile, place.m_iLine);
        Fail(place.m_strFile == finding.m_strFile ? finding.m_strProblem
                                                  : finding.m_strProblem + " (in " + finding.m_strFile + ")");
    }
    // One finding is its own message.
    if (uTold > 1)
        Fail(std::to_string(uTold) + " problems found by the content lint");
    return false;
}
} // namespace Tools
