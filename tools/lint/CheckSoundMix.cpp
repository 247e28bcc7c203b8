// The sound mix (Data/Sounds/Game.tvksoundmixdata): every entry names an
// existing sound by its path with backslashes, as the game keys it, and every
// sound under Data (.wav, .ogg) has an entry.

#include "tools/lint/Lint.h"

#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include <algorithm>
#include <set>

QM_LINT_CHECK(SoundMix, 30)
{
    const std::string MixFile = "Data/Sounds/Game.tvksoundmixdata";
    std::set<std::string> sounds;
    for (const std::string& strFile : _Context.m_Files)
    {
        const size_t uDot = strFile.rfind('.');
        const std::string strExtension = uDot == std::string::npos ? std::string() : strFile.substr(uDot);
        if (strExtension == ".wav" || strExtension == ".ogg")
            sounds.insert(strFile);
    }
    if (!_Context.HasFile(MixFile))
    {
        if (!sounds.empty())
            _Context.Add(MixFile, "is missing");
        return;
    }
    Engine::CTvkDocument document;
    if (!_Context.ReadTextTree(MixFile, document))
        return;
    std::set<std::string> keyed;
    for (const Engine::CTvkNode* pEntry = document.GetRoot()->GetFirstChild(); pEntry;
         pEntry = pEntry->GetNextSibling())
    {
        const std::string strKey = pEntry->GetValue().c_str();
        std::string strPath = strKey;
        std::replace(strPath.begin(), strPath.end(), '\\', '/');
        // The game keys a sound by its path with backslashes: any other key
        // matches nothing.
        if (strKey.find('/') != std::string::npos || strKey.rfind("Data\\", 0) != 0)
            _Context.Add(MixFile, "the entry \"" + strKey + "\" is not a path with backslashes from Data\\");
        else if (!sounds.count(strPath))
            _Context.Add(MixFile, "the entry \"" + strKey + "\" names no sound of Data");
        else
            keyed.insert(strPath);
    }
    for (const std::string& strSound : sounds)
        if (!keyed.count(strSound))
            _Context.Add(strSound, "has no entry in " + MixFile);
}
