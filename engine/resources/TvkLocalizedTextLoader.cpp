/*
 * Fills a localized text table from a text tree in two stages: the parsed tree is first converted
 * into two temporary lists, then the entries are added to the table, texts before resources.
 * CreateHandle supplies the table that Load expects in its handle.
 */
#include "engine/resources/TvkLocalizedTextLoader.h"

#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/StreamReader.h"

#include <vector>

namespace Engine
{
void CTvkLocalizedTextLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                   uint32_t /*_uSize*/)
{
    CTypedResourceHandle<CLocalizedTexts> texts(_Handle);
    CLocalizedTexts* pTexts = texts.Get();
    // Without a table of the right type nothing is done, and the stream stays unread.
    if (!pTexts)
        return;
    CTvkDocument document;
    document.Read(_Reader);
    std::vector<CLocalizedTextEntry> textEntries;
    std::vector<CLocalizedResourceEntry> resourceEntries;
    ReadLocalizedTexts(*document.GetRoot(), &textEntries, &resourceEntries);
    for (const CLocalizedTextEntry& entry : textEntries)
        pTexts->AddText(entry);
    for (const CLocalizedResourceEntry& entry : resourceEntries)
        pTexts->AddResource(entry);
}

CResourceHandle CTvkLocalizedTextLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CLocalizedTexts>(_strName);
}
} // namespace Engine
