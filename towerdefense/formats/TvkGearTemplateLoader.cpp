/*
 * Reads and writes a gear template as a document of named nodes. Both directions first let the
 * base class handle the shared fields, then deal with the gear's own values through one table of
 * keys, so that each key is spelt once for reading and saving. Loading collects the values in a
 * separate CGearParams and hands it to the template in one call at the end.
 */
#include "towerdefense/formats/TvkGearTemplateLoader.h"

#include "towerdefense/formats/GearTemplate.h"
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
struct SGearTemplateKeys
{
    SKey m_GearValue{"GearValue"};
    SKey m_LifeTime{"LifeTime"};
    SKey m_AlertTime{"AlertTime"};
    SKey m_GrabRange{"GrabRange"};
};

const SGearTemplateKeys& GearTemplateKeys()
{
    // Built on the first call and shared by later ones, so the keys do not depend on the order in
    // which static objects are set up.
    static const SGearTemplateKeys s_Keys;
    return s_Keys;
}
} // namespace

void CTvkGearTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                  uint32_t /*_uSize*/)
{
    CGearTemplate& gearTemplate =
        TemplateOf<CGearTemplate>(_Handle, "A gear template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    const Engine::CTvkNode& root = *document.GetRoot();
    ReadTemplate(gearTemplate, root);

    const SGearTemplateKeys& keys = GearTemplateKeys();
    using TemplateFormat::FindRequired;
    // Starts from the defaults of CGearParams, not from the template's present values: a key
    // absent from the document yields that default.
    CGearParams params;
    if (const Engine::CTvkNode* pNode = FindRequired(root, keys.m_GearValue, gearTemplate))
        params.SetGearValue(Base::ConvertToUInt(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = FindRequired(root, keys.m_LifeTime, gearTemplate))
        params.SetLifeTime(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = TemplateFormat::Find(root, keys.m_AlertTime))
        params.SetAlertTime(TemplateFormat::ReadFloat(*pNode, -1.0f)); // -1: the gear never alerts
    // The upper limit is in tiles, so it is applied before the conversion to world units.
    if (const Engine::CTvkNode* pNode = FindRequired(root, keys.m_GrabRange, gearTemplate))
        params.SetGrabRange(TemplateFormat::TilesToWorld(TemplateFormat::ReadFloat(*pNode, 0.0f, TemplateFormat::MaxRangeTiles)));
    gearTemplate.SetParams(params);
}

Engine::CResourceHandle CTvkGearTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CGearTemplate>(_strName);
}

void CTvkGearTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CGearTemplate& gearTemplate =
        TemplateOf<CGearTemplate>(_Handle, "Cannot save an empty gear template handle");
    Engine::CTvkDocument document;
    Engine::CTvkNode& root = *document.GetRoot();
    WriteTemplate(gearTemplate, root);

    const SGearTemplateKeys& keys = GearTemplateKeys();
    const CGearParams& params = gearTemplate.GetParams();
    root.AddChild(keys.m_GearValue.m_pName)->SetValueUInt(params.GetGearValue());
    root.AddChild(keys.m_LifeTime.m_pName)->SetValueFloat(params.GetLifeTime());
    root.AddChild(keys.m_AlertTime.m_pName)->SetValueFloat(params.GetAlertTime());
    // Turns world units back into tiles, the inverse of the conversion in Load.
    root.AddChild(keys.m_GrabRange.m_pName)
        ->SetValueFloat(TemplateFormat::WorldToTiles(params.GetGrabRange()));
    document.Write(_Writer);
}
} // namespace TD
