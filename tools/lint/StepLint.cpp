#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/lint/Lint.h"

namespace Tools
{
namespace
{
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

bool LintBuiltSet(const std::filesystem::path& _Sources, const std::vector<std::string>& _Checks)
{
    if (GetSourceRoot() != _Sources)
        SetSourceRoot(_Sources);
    Lint::CReport report;
    if (Lint::Run(std::filesystem::current_path(), report, _Checks))
        return true;
    size_t uTold = 0;
    for (const Lint::SFinding& finding : report.GetFindings())
    {
        if (SaidBetter(finding, report.GetFindings()))
            continue;
        ++uTold;
        const SSourcePlace place = PlaceOfFinding(finding.m_strFile, finding.m_strKey, finding.m_strProblem);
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
