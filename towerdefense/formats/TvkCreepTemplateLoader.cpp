/*
 * Reads and writes the creep template as text. Load parses the stream, lets the base class take
 * the shared keys and passes the root to ReadCreep for the rest; Save mirrors this with
 * WriteTemplate and WriteCreep, then writes the document out. Three numbers are required and draw
 * a warning when absent, while the pictures, the text identifiers and the preview flag are
 * optional.
 */
#include "towerdefense/formats/TvkCreepTemplateLoader.h"

#include "towerdefense/formats/CreepTemplate.h"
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
struct SCreepTemplateKeys
{
    SKey m_Speed{"Speed"};
    SKey m_HitPoints{"HitPoints"};
    SKey m_Threat{"Threat"};
    SKey m_Preview{"Preview"};
    SKey m_Damages{"Damages"};
    SKey m_NameIdentifier{"NameIdentifier"};
    SKey m_DescriptionIdentifier{"DescriptionIdentifier"};
    SKey m_ResistanceIdentifier{"ResistanceIdentifier"};
    SKey m_SpeedIdentifier{"SpeedIdentifier"};
    SKey m_AppearsInPreview{"AppearsInPreview"};
};

const SCreepTemplateKeys& CreepTemplateKeys()
{
    static const SCreepTemplateKeys s_Keys;
    return s_Keys;
}

// An empty identifier writes no key, so reading the file back leaves the template's own value in
// place instead of setting an empty text.
void WriteIdentifier(Engine::CTvkNode& _Root, const SKey& _Key, const Base::CString& _strIdentifier)
{
    if (!_strIdentifier.IsEmpty())
        _Root.AddChild(_Key.m_pName, _strIdentifier);
}
} // namespace

void CTvkCreepTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                   uint32_t /*_uSize*/)
{
    CCreepTemplate& creepTemplate =
        TemplateOf<CCreepTemplate>(_Handle, "A creep template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadTemplate(creepTemplate, *document.GetRoot());
    ReadCreep(creepTemplate, *document.GetRoot());
}

Engine::CResourceHandle CTvkCreepTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CCreepTemplate>(_strName);
}

void CTvkCreepTemplateLoader::ReadCreep(CCreepTemplate& _Template, const Engine::CTvkNode& _Root)
{
    const SCreepTemplateKeys& keys = CreepTemplateKeys();
    using TemplateFormat::Find;
    using TemplateFormat::FindRequired;

    // The block starts from the defaults of SParams, not from the template's present values, and
    // is set as a whole below, so a missing key yields the SParams default.
    CCreepTemplate::SParams params;
    // Read in tiles per second and held in world units: 1.5 becomes 1.5 * 77 = 115.5. The limits
    // apply to the number in the file, before the conversion.
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_Speed, _Template))
        params.m_fSpeed = TemplateFormat::TilesToWorld(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_HitPoints, _Template))
        params.m_fHitPoints = TemplateFormat::ReadFloat(*pNode, 0.0f);
    if (const Engine::CTvkNode* pNode = FindRequired(_Root, keys.m_Threat, _Template))
        params.m_fThreat = TemplateFormat::ReadFloat(*pNode, 0.0f);
    _Template.SetParams(params);

    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_Preview))
        _Template.SetPreview(TemplateFormat::LoadTypedReference<Engine::CMaterial>(*pNode));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_Damages))
    {
        // Only a child's value counts, not its name, and the materials are added in file order. A
        // block without children adds none.
        for (const Engine::CTvkNode* pChild = pNode->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
            _Template.AddDamage(TemplateFormat::LoadTypedReference<Engine::CMaterial>(*pChild));
    }
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_NameIdentifier))
        _Template.SetNameIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_DescriptionIdentifier))
        _Template.SetDescriptionIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_ResistanceIdentifier))
        _Template.SetResistanceIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_SpeedIdentifier))
        _Template.SetSpeedIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_AppearsInPreview))
        _Template.SetInPreview(Base::ConvertToBool(pNode->GetValue()));
}

void CTvkCreepTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CCreepTemplate& creepTemplate =
        TemplateOf<CCreepTemplate>(_Handle, "Cannot save an empty creep template handle");
    Engine::CTvkDocument document;
    WriteTemplate(creepTemplate, *document.GetRoot());
    WriteCreep(creepTemplate, *document.GetRoot());
    document.Write(_Writer);
}

void CTvkCreepTemplateSaver::WriteCreep(const CCreepTemplate& _Template, Engine::CTvkNode& _Root)
{
    const SCreepTemplateKeys& keys = CreepTemplateKeys();

    const CCreepTemplate::SParams& params = _Template.GetParams();
    // The required numbers are written even at their defaults, so a saved file brings up no
    // missing-key warning for them when it is loaded.
    _Root.AddChild(keys.m_Speed.m_pName)->SetValueFloat(TemplateFormat::WorldToTiles(params.m_fSpeed));
    _Root.AddChild(keys.m_HitPoints.m_pName)->SetValueFloat(params.m_fHitPoints);
    _Root.AddChild(keys.m_Threat.m_pName)->SetValueFloat(params.m_fThreat);

    if (_Template.GetDamageCount() > 0)
    {
        Engine::CTvkNode* pDamages = _Root.AddChild(keys.m_Damages.m_pName);
        for (uint32_t i = 0; i < _Template.GetDamageCount(); ++i)
        {
            // Invalid handles are skipped because FullFileNameOf needs a valid one: of 3 damages
            // with one invalid, 2 children are written.
            if (_Template.GetDamage(i).IsValid())
                pDamages->AddChild("Material", TemplateFormat::FullFileNameOf(_Template.GetDamage(i)));
        }
    }
    const CCreepTemplate::MaterialHandle& preview = _Template.GetPreview();
    // The handle is tested first because the second test goes through it to the material, which
    // must be valid too for its name to be written.
    if (preview.IsValid() && preview->IsValid())
        _Root.AddChild(keys.m_Preview.m_pName, TemplateFormat::ResourceNameOf(preview));

    WriteIdentifier(_Root, keys.m_NameIdentifier, _Template.GetNameIdentifier());
    WriteIdentifier(_Root, keys.m_DescriptionIdentifier, _Template.GetDescriptionIdentifier());
    WriteIdentifier(_Root, keys.m_ResistanceIdentifier, _Template.GetResistanceIdentifier());
    WriteIdentifier(_Root, keys.m_SpeedIdentifier, _Template.GetSpeedIdentifier());
    // Written in both states, so the file says false outright instead of leaving it to the
    // template's default.
    _Root.AddChild(keys.m_AppearsInPreview.m_pName)->SetValueBool(_Template.IsInPreview());
}
} // namespace TD
