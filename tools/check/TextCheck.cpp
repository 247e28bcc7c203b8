// The check step's look at the texts' sources (Data/Texts/*.tvklocalizedtexts)
// before anything is built: in each language block, every text's identifier
// once (the game would keep one of two values, and the other is lost without
// a word) and every text with a value (an empty text shows nothing: a
// nameless level in the level list). Each fault at its line.

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/SourceTree.h"

#include <map>

namespace Tools
{
bool CheckTextSources(const SContentBuild& _Build)
{
    return CheckDataSources(
        _Build, {".tvklocalizedtexts"},
        [](const std::string& _strFile, const std::string&, const CSourceTree& _Tree)
        {
            bool bClean = true;
            const auto fail = [&](int _iLine, const std::string& _strMessage)
            {
                CSourceScope scope(_strFile, _iLine);
                bClean = Fail(_strMessage);
            };
            for (const auto& pLanguage : _Tree.GetRoot().m_Children)
            {
                if (pLanguage->m_strName != "Language")
                    continue;
                std::map<std::string, int> seen;
                for (const auto& pText : pLanguage->m_Children)
                {
                    const SSourceNode* pIdentifier = pText->Find("Identifier");
                    if (pText->m_strName != "LocalizedText" || !pIdentifier || pIdentifier->m_strValue.empty())
                        continue;
                    const std::string& strIdentifier = pIdentifier->m_strValue;
                    const auto [it, bNew] = seen.emplace(strIdentifier, pIdentifier->m_iLine);
                    if (!bNew)
                    {
                        fail(pIdentifier->m_iLine, "the text " + strIdentifier + " is written a second time in " +
                                                       pLanguage->m_strValue + " (first at line " +
                                                       std::to_string(it->second) +
                                                       "): the game would keep one of the two");
                        continue;
                    }
                    const SSourceNode* pValue = pText->Find("Value");
                    if (!pValue || pValue->m_strValue.find_first_not_of(" \t\r") == std::string::npos)
                        fail(pValue ? pValue->m_iLine : pIdentifier->m_iLine,
                             "the text " + strIdentifier + " is empty in " + pLanguage->m_strValue +
                                 ": the game would show nothing there");
                }
            }
            return bClean;
        });
}
} // namespace Tools
