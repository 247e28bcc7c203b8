// The localized texts (Data/Texts/Game.tvklocalizedtexts): every identifier
// exists in English and in French (the finding at the line of the language it
// has); and every text the built files name exists.

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/Spelling.h"
#include "tools/lint/Lint.h"

#include "engine/resources/ResourceInfo.h"

#include "engine/resources/Language.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include <algorithm>
#include <set>
#include <tuple>

QM_LINT_CHECK(Texts, 40)
{
    const std::string TextsFile = "Data/Texts/Game.tvklocalizedtexts";
    if (!_Context.HasFile(TextsFile))
    {
        _Context.Add(TextsFile, "is missing");
        return;
    }
    Engine::CTvkDocument document;
    if (!_Context.ReadTextTree(TextsFile, document))
        return;
    std::vector<Engine::CLocalizedTextEntry> entries;
    Engine::ReadLocalizedTexts(*document.GetRoot(), &entries, nullptr);
    // A key of a text other than Identifier and Value (a misspelt key) is one
    // mistake, at its line: a misspelt Identifier still names its text for
    // the checks below; a text with no Identifier at all is told at its Value.
    const std::vector<std::string> TextKeys = {"Identifier", "Value"};
    for (const Engine::CTvkNode* pBlock = document.GetRoot()->GetFirstChild(); pBlock;
         pBlock = pBlock->GetNextSibling())
    {
        const int iLanguage = Engine::StringToLanguage(pBlock->GetValue());
        for (const Engine::CTvkNode* pEntry = pBlock->GetFirstChild(); pEntry;
             pEntry = pEntry->GetNextSibling())
        {
            if (pEntry->GetKey() != Base::CCRCString("LocalizedText"))
                continue;
            bool bNamed = pEntry->FindChild("Identifier") != nullptr;
            for (const Engine::CTvkNode* pKey = pEntry->GetFirstChild(); pKey; pKey = pKey->GetNextSibling())
            {
                const std::string strKey = pKey->GetName().c_str();
                if (std::find(TextKeys.begin(), TextKeys.end(), strKey) != TextKeys.end())
                    continue;
                const std::string strMeant = Tools::ClosestName(strKey, TextKeys);
                const std::string strValue = pKey->GetValue().c_str();
                _Context.Add(TextsFile,
                             "\"" + strKey + "\" is not a key of a text" +
                                 (strMeant.empty() ? std::string() : " (is it " + strMeant + "?)"),
                             strKey + " " + strValue);
                if (strMeant == "Identifier" && !bNamed)
                {
                    entries.emplace_back(iLanguage, Base::CString(strValue.c_str()), Base::CString::Null());
                    bNamed = true;
                }
            }
            const Engine::CTvkNode* pValue = pEntry->FindChild("Value");
            if (!bNamed)
                _Context.Add(TextsFile, "a text has no Identifier",
                             pValue ? std::string("Value ") + pValue->GetValue().c_str() : std::string());
        }
    }
    std::set<std::string> english, french, every;
    for (const Engine::CLocalizedTextEntry& entry : entries)
    {
        const std::string strIdentifier = entry.m_strIdentifier.c_str();
        // Told above.
        if (strIdentifier.empty())
            continue;
        every.insert(strIdentifier);
        if (entry.m_iLanguage == Engine::Language::English)
            english.insert(strIdentifier);
        else if (entry.m_iLanguage == Engine::Language::French)
            french.insert(strIdentifier);
    }
    // An identifier misspelt in one language is one mistake: the text the
    // other language lacks, at the misspelt one's line.
    std::vector<std::string> englishOnly, frenchOnly;
    for (const std::string& strIdentifier : every)
        if (!french.count(strIdentifier))
            englishOnly.push_back(strIdentifier);
        else if (!english.count(strIdentifier))
            frenchOnly.push_back(strIdentifier);
    std::set<std::string> paired;
    for (const auto& [pLanguage, pOther, ones, others] :
         {std::make_tuple("French", "English", &frenchOnly, &englishOnly),
          std::make_tuple("English", "French", &englishOnly, &frenchOnly)})
        for (const std::string& strIdentifier : *ones)
        {
            const std::string strMeant = Tools::ClosestName(strIdentifier, *others);
            if (strMeant.empty() || paired.count(strIdentifier) || paired.count(strMeant))
                continue;
            paired.insert(strIdentifier);
            paired.insert(strMeant);
            _Context.Add(TextsFile,
                         std::string("the ") + pLanguage + " text " + strIdentifier + " has no " + pOther + " and " +
                             strMeant + " has no " + pLanguage + " (is " + strIdentifier + " a misspelling of " +
                             strMeant + "?)",
                         "Identifier " + strIdentifier);
        }
    for (const std::string& strIdentifier : every)
    {
        if (paired.count(strIdentifier))
            continue;
        if (!english.count(strIdentifier))
            _Context.Add(TextsFile, "the text " + strIdentifier + " has no English", "Identifier " + strIdentifier);
        if (!french.count(strIdentifier))
            _Context.Add(TextsFile, "the text " + strIdentifier + " has no French", "Identifier " + strIdentifier);
    }
}

// The identifiers the built files name: every key "...Identifier" of a text
// tree (the templates' names and descriptions, the level infos', the
// progressions') names a text, and "BarnIdentifier", "ShipIdentifier",
// "WinRtcIdentifier" and "LoseRtcIdentifier" a localized resource, which the
// texts must have (a text of one language only is the Texts check's).
QM_LINT_CHECK(TextIdentifiers, 45)
{
    const std::string TextsFile = "Data/Texts/Game.tvklocalizedtexts";
    Engine::CTvkDocument texts;
    if (!_Context.HasFile(TextsFile) || !_Context.ReadTextTree(TextsFile, texts))
        return;
    std::vector<Engine::CLocalizedTextEntry> entries;
    std::vector<Engine::CLocalizedResourceEntry> resourceEntries;
    Engine::ReadLocalizedTexts(*texts.GetRoot(), &entries, &resourceEntries);
    std::set<std::string> textIds, resourceIds;
    for (const Engine::CLocalizedTextEntry& entry : entries)
        textIds.insert(entry.m_strIdentifier.c_str());
    for (const Engine::CLocalizedResourceEntry& entry : resourceEntries)
        resourceIds.insert(entry.m_strIdentifier.c_str());
    const std::set<std::string> ResourceKeys = {"BarnIdentifier", "ShipIdentifier", "WinRtcIdentifier",
                                                "LoseRtcIdentifier"};
    const std::string Suffix = "Identifier";
    // A part for each file: a changed file is checked again, not the rest.
    const auto check = [&](const std::string& _strFile)
    {
        Tools::NoteInput(TextsFile);
        Engine::CTvkDocument document;
        if (!_Context.ReadTextTree(_strFile, document))
            return;
        std::vector<const Engine::CTvkNode*> pending = {document.GetRoot()};
        while (!pending.empty())
        {
            const Engine::CTvkNode* pNode = pending.back();
            pending.pop_back();
            for (const Engine::CTvkNode* pChild = pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
                pending.push_back(pChild);
            const std::string strKey = pNode->GetName().c_str();
            const std::string strId = pNode->GetValue().c_str();
            // "Identifier" alone is the key of a text of embedded texts.
            if (strKey.size() <= Suffix.size() || strId.empty() ||
                strKey.compare(strKey.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
                continue;
            const bool bResource = ResourceKeys.count(strKey) != 0;
            const std::set<std::string>& known = bResource ? resourceIds : textIds;
            if (!known.count(strId))
                _Context.Add(_strFile,
                             strKey + " names the " + (bResource ? "localized resource " : "text ") + strId +
                                 ", which the texts do not have" +
                                 Tools::IsItHint(strId, std::vector<std::string>(known.begin(), known.end())),
                             strKey + " " + strId);
        }
    };
    for (const std::string& strFile : _Context.m_Files)
    {
        const Engine::CResourceInfo* pInfo = Tools::FindRecord(*_Context.m_pManager, strFile);
        if (strFile != TextsFile && Tools::IsTextTree(pInfo))
            _Context.Part("TextIdentifiers/" + strFile, [&] { check(strFile); });
    }
}
