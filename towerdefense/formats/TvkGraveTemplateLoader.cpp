/*
 * Converts a grave template to and from a document of named nodes. The base class handles the
 * obstacle part first; the grave's timings, counts and creep reference follow, found through one
 * table of keys that both directions share. Loading sets each value on the template as soon as its
 * node is found. Values are looked up by key, so the order in which they are saved need not match
 * the order in which they are read.
 */
#include "towerdefense/formats/TvkGraveTemplateLoader.h"

#include "towerdefense/formats/GraveTemplate.h"
#include "towerdefense/formats/TemplateFormat.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace TD
{
using TemplateFormat::SKey;

namespace
{
struct SGraveTemplateKeys
{
    SKey m_TimeBeforeFirstSquad{"TimeBeforeFirstSquad"};
    SKey m_TimeBetween2Aliens{"TimeBetween2Aliens"};
    SKey m_SquadCount{"SquadCount"};
    SKey m_TimeBetween2Squads{"TimeBetween2Squads"};
    SKey m_AlienPerSquad{"AlienPerSquad"};
    SKey m_AlienTemplate{"AlienTemplate"};
};

const SGraveTemplateKeys& GraveTemplateKeys()
{
    // Constructed once, on first use; the returned reference stays valid until the program ends,
    // so callers may hold it.
    static const SGraveTemplateKeys s_Keys;
    return s_Keys;
}
} // namespace

void CTvkGraveTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                   uint32_t /*_uSize*/)
{
    CGraveTemplate& graveTemplate =
        TemplateOf<CGraveTemplate>(_Handle, "A grave template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    const Engine::CTvkNode& root = *document.GetRoot();
    ReadObstacleFields(graveTemplate, root);

    const SGraveTemplateKeys& keys = GraveTemplateKeys();
    using TemplateFormat::Find;
    // No key is required here: an absent one skips its setter and the template keeps the value it
    // had. A document whose only grave key is "SquadCount" sets that count and leaves the three
    // delays as they were.
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_TimeBeforeFirstSquad))
        graveTemplate.SetTimeBeforeFirstSquad(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_TimeBetween2Aliens))
        graveTemplate.SetTimeBetween2Aliens(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_SquadCount))
        graveTemplate.SetSquadCount(Base::ConvertToUInt(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_TimeBetween2Squads))
        graveTemplate.SetTimeBetween2Squads(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_AlienPerSquad))
        graveTemplate.SetAlienPerSquad(Base::ConvertToUInt(pNode->GetValue()));
    // The value names another resource; the grave receives a handle to that creep template, not
    // the template's own values.
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_AlienTemplate))
        graveTemplate.SetAlienTemplate(TemplateFormat::LoadTypedReference<CCreepTemplate>(*pNode));
}

Engine::CResourceHandle CTvkGraveTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CGraveTemplate>(_strName);
}

void CTvkGraveTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CGraveTemplate& graveTemplate =
        TemplateOf<CGraveTemplate>(_Handle, "Cannot save an empty grave template handle");
    Engine::CTvkDocument document;
    Engine::CTvkNode& root = *document.GetRoot();
    WriteObstacleFields(graveTemplate, root);

    const SGraveTemplateKeys& keys = GraveTemplateKeys();
    root.AddChild(keys.m_TimeBeforeFirstSquad.m_pName)
        ->SetValueFloat(graveTemplate.GetTimeBeforeFirstSquad());
    root.AddChild(keys.m_TimeBetween2Aliens.m_pName)->SetValueFloat(graveTemplate.GetTimeBetween2Aliens());
    root.AddChild(keys.m_TimeBetween2Squads.m_pName)->SetValueFloat(graveTemplate.GetTimeBetween2Squads());
    root.AddChild(keys.m_SquadCount.m_pName)->SetValueUInt(graveTemplate.GetSquadCount());
    root.AddChild(keys.m_AlienPerSquad.m_pName)->SetValueUInt(graveTemplate.GetAlienPerSquad());
    // An unset template gets no node at all, so Load skips its setter. The five values above have
    // no unset state and are written whatever they hold.
    if (graveTemplate.GetAlienTemplate().IsValid())
        root.AddChild(keys.m_AlienTemplate.m_pName,
                      TemplateFormat::ResourceNameOf(graveTemplate.GetAlienTemplate()));
    document.Write(_Writer);
}
} // namespace TD
