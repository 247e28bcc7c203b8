/*
 * Reads and writes tower templates in three passes over one document root: the common actor keys,
 * the deck keys, then the tower's own. The first two passes come from the base classes, and
 * ReadTower and WriteTower add the third. The tower's numbers travel together in a CTowerParams,
 * while the two template references are set on the template directly. Save writes the document to
 * the stream once, after the third pass.
 */
#include "towerdefense/formats/TvkTowerTemplateLoader.h"

#include "towerdefense/formats/TemplateFormat.h"
#include "towerdefense/formats/TowerTemplate.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace TD
{
using TemplateFormat::SKey;

namespace
{
// These names share the root node with the common and deck keys, so a new one must not repeat a
// name used there with another meaning. "GeneratedObjectTemplate" here is a different key from the
// common "GeneratedActorTemplate".
struct STowerTemplateKeys
{
    SKey m_ImpactPower{"ImpactPower"};
    SKey m_AOEPower{"AOEPower"};
    SKey m_Range{"Range"};
    SKey m_DamageRange{"DamageRange"};
    SKey m_OverclockDuration{"OverclockDuration"};
    SKey m_DownDuration{"DownDuration"};
    SKey m_ShootingDelay{"ShootingDelay"};
    SKey m_GeneratedObjectTemplate{"GeneratedObjectTemplate"};
    SKey m_FiredObjectTemplate{"FiredObjectTemplate"};
};

const STowerTemplateKeys& TowerTemplateKeys()
{
    static const STowerTemplateKeys s_Keys;
    return s_Keys;
}
} // namespace

void CTvkTowerTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                   uint32_t /*_uSize*/)
{
    CTowerTemplate& towerTemplate =
        TemplateOf<CTowerTemplate>(_Handle, "A tower template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadTemplate(towerTemplate, *document.GetRoot());
    ReadDeckFields(towerTemplate, *document.GetRoot());
    ReadTower(towerTemplate, *document.GetRoot());
}

Engine::CResourceHandle CTvkTowerTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    // Load casts the handle to CTowerTemplate, so a resource of the base template class would not
    // do here.
    return GetResourceManager().GetResource<CTowerTemplate>(_strName);
}

void CTvkTowerTemplateLoader::ReadTower(CTowerTemplate& _Template, const Engine::CTvkNode& _Root)
{
    const STowerTemplateKeys& keys = TowerTemplateKeys();
    using TemplateFormat::Find;
    using TemplateFormat::FindRequired;

    // The set starts from the defaults of CTowerParams, not from the template's present values. A
    // number missing in the file therefore goes back to its default, even if the template held
    // another one before.
    CTowerParams params;
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_ImpactPower, _Template))
        params.SetImpactPower(Base::ConvertToInt(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_AOEPower))
        params.SetAreaPower(Base::ConvertToInt(pNode->GetValue()));
    // This range stays a whole number of tiles, while the damage range below is held in world
    // units; code that compares the two has to convert one of them.
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_Range, _Template))
        params.SetRange(Base::ConvertToUInt(pNode->GetValue()));
    // MaxRangeTiles is counted in tiles, so it is applied while the value is still in tiles,
    // before the conversion to world units.
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_DamageRange, _Template))
        params.SetDamageRange(TemplateFormat::TilesToWorld(TemplateFormat::ReadFloat(*pNode, 0.0f, TemplateFormat::MaxRangeTiles)));
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_OverclockDuration, _Template))
        params.SetOverclockDuration(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_DownDuration))
        params.SetDownDuration(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_ShootingDelay, _Template))
        params.SetShootingDelay(TemplateFormat::ReadFloat(*pNode, 0.0f));
    // The seven numbers replace the template's old ones in one step.
    _Template.SetParams(params);

    // Unlike the numbers, a reference missing in the file leaves the template's present one
    // untouched.
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_GeneratedObjectTemplate))
        _Template.SetGeneratedObjectTemplate(TemplateFormat::LoadTypedReference<CTDActorTemplate>(*pNode));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_FiredObjectTemplate))
        _Template.SetFiredObjectTemplate(
            TemplateFormat::LoadTypedReference<CTowerProjectileTemplate>(*pNode));
}

void CTvkTowerTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CTowerTemplate& towerTemplate =
        TemplateOf<CTowerTemplate>(_Handle, "Cannot save an empty tower template handle");
    Engine::CTvkDocument document;
    // The order of these three calls fixes the order of the key groups in the file.
    WriteTemplate(towerTemplate, *document.GetRoot());
    WriteDeckFields(towerTemplate, *document.GetRoot());
    WriteTower(towerTemplate, *document.GetRoot());
    document.Write(_Writer);
}

// The optional numbers are written too: a file without "AOEPower" and "DownDuration" has both
// after a load and a save, with the values the parameters held.
void CTvkTowerTemplateSaver::WriteTower(const CTowerTemplate& _Template, Engine::CTvkNode& _Root)
{
    const STowerTemplateKeys& keys = TowerTemplateKeys();
    const CTowerParams& params = _Template.GetParams();

    _Root.AddChild(keys.m_ImpactPower.m_pName, Base::ConvertToString(params.GetImpactPower()));
    _Root.AddChild(keys.m_AOEPower.m_pName, Base::ConvertToString(params.GetAreaPower()));
    _Root.AddChild(keys.m_Range.m_pName)->SetValueUInt(params.GetRange());
    // The value goes back to tiles here, undoing the conversion in ReadTower.
    _Root.AddChild(keys.m_DamageRange.m_pName)
        ->SetValueFloat(TemplateFormat::WorldToTiles(params.GetDamageRange()));
    _Root.AddChild(keys.m_OverclockDuration.m_pName)->SetValueFloat(params.GetOverclockDuration());
    _Root.AddChild(keys.m_DownDuration.m_pName)->SetValueFloat(params.GetDownDuration());
    _Root.AddChild(keys.m_ShootingDelay.m_pName)->SetValueFloat(params.GetShootingDelay());
    // An unset reference writes no key at all, which the loader takes as nothing to set.
    if (_Template.GetGeneratedObjectTemplate().IsValid())
        _Root.AddChild(keys.m_GeneratedObjectTemplate.m_pName,
                       TemplateFormat::ResourceNameOf(_Template.GetGeneratedObjectTemplate()));
    if (_Template.GetFiredObjectTemplate().IsValid())
        _Root.AddChild(keys.m_FiredObjectTemplate.m_pName,
                       TemplateFormat::ResourceNameOf(_Template.GetFiredObjectTemplate()));
}
} // namespace TD
