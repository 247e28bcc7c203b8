// The localized texts (Data/Texts/Game.tvklocalizedtexts): every identifier
// exists in English and in French.

#include "tools/lint/Lint.h"

#include "engine/resources/Language.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include <set>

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
    std::set<std::string> english, french, every;
    for (const Engine::CLocalizedTextEntry& entry : entries)
    {
        const std::string strIdentifier = entry.m_strIdentifier.c_str();
        every.insert(strIdentifier);
        if (entry.m_iLanguage == Engine::Language::English)
            english.insert(strIdentifier);
        else if (entry.m_iLanguage == Engine::Language::French)
            french.insert(strIdentifier);
    }
    for (const std::string& strIdentifier : every)
    {
        if (!english.count(strIdentifier))
            _Context.Add(TextsFile, "the text " + strIdentifier + " has no English");
        if (!french.count(strIdentifier))
            _Context.Add(TextsFile, "the text " + strIdentifier + " has no French");
    }
}
