/*
 * Reads and writes obstacle templates by adding three keys to those handled by the actor template
 * base classes. Load parses the stream and then fills the template behind the handle; Save builds
 * the tree first and writes it out last. Both directions take their names from one key table, so a
 * rename there applies to both.
 */
#include "towerdefense/formats/TvkObstacleTemplateLoader.h"

#include "towerdefense/formats/ObstacleTemplate.h"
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
struct SObstacleTemplateKeys
{
    SKey m_DestroyedByZapper{"DestroyedByZapper"};
    SKey m_DestructionTime{"DestructionTime"};
    SKey m_DestructingObject{"DestructingObject"};
};

const SObstacleTemplateKeys& ObstacleTemplateKeys()
{
    // Created on first use and never changed afterwards, so the reference stays valid for the
    // whole run.
    static const SObstacleTemplateKeys s_Keys;
    return s_Keys;
}
} // namespace

void CTvkObstacleTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                      uint32_t /*_uSize*/)
{
    // The text is the message for a handle that holds no template.
    CObstacleTemplate& obstacleTemplate =
        TemplateOf<CObstacleTemplate>(_Handle, "An obstacle template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadObstacleFields(obstacleTemplate, *document.GetRoot());
}

Engine::CResourceHandle CTvkObstacleTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CObstacleTemplate>(_strName);
}

void CTvkObstacleTemplateLoader::ReadObstacleFields(CObstacleTemplate& _Template,
                                                    const Engine::CTvkNode& _Root)
{
    // The static helper works on any parsed node, so it needs neither a stream nor a handle.
    ReadTemplate(_Template, _Root);

    const SObstacleTemplateKeys& keys = ObstacleTemplateKeys();
    using TemplateFormat::Find;
    // A key that is absent leaves the template's current value alone; no default is written over
    // it.
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_DestroyedByZapper))
        _Template.SetDestroyedByZapper(Base::ConvertToBool(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_DestructionTime))
        _Template.SetDestructionTime(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_DestructingObject))
        _Template.SetDestructingObject(pNode->GetValueString());
}

void CTvkObstacleTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CObstacleTemplate& obstacleTemplate =
        TemplateOf<CObstacleTemplate>(_Handle, "Cannot save an empty obstacle template handle");
    Engine::CTvkDocument document;
    WriteObstacleFields(obstacleTemplate, *document.GetRoot());
    document.Write(_Writer);
}

void CTvkObstacleTemplateSaver::WriteObstacleFields(const CObstacleTemplate& _Template,
                                                    Engine::CTvkNode& _Root)
{
    WriteTemplate(_Template, _Root);

    const SObstacleTemplateKeys& keys = ObstacleTemplateKeys();
    // Both values are written even when they equal a default, so a reload does not depend on what
    // a new template starts with.
    _Root.AddChild(keys.m_DestroyedByZapper.m_pName)->SetValueBool(_Template.IsDestroyedByZapper());
    _Root.AddChild(keys.m_DestructionTime.m_pName)->SetValueFloat(_Template.GetDestructionTime());
    // An invalid name is left out. On reading, the missing key then leaves the template's own name
    // in place.
    if (_Template.GetDestructingObject().IsValid())
        _Root.AddChild(keys.m_DestructingObject.m_pName, _Template.GetDestructingObject().GetFullFileName());
}
} // namespace TD
