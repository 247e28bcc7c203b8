#include "tools/core/ContentSteps.h"
#include "tools/lint/Lint.h"
#include "tools/core/SourcePlace.h"

namespace Tools
{
bool LintBuiltSet(const std::filesystem::path& _Sources)
{
    if (GetSourceRoot() != _Sources)
        SetSourceRoot(_Sources);
    Lint::CReport report;
    if (Lint::Run(std::filesystem::current_path(), report))
        return true;
    for (const Lint::SFinding& finding : report.GetFindings())
    {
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
    if (report.GetFindings().size() > 1)
        Fail(std::to_string(report.GetFindings().size()) + " problems found by the content lint");
    return false;
}
} // namespace Tools
