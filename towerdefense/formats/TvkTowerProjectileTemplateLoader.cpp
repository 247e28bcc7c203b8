/*
 * Reads and writes a tower projectile template as a flat set of keys under the document root. Load
 * and Save do the whole work themselves, without the shared actor readers and writers, and borrow
 * just TemplateOf for checking the handle. The speed changes unit on the way: tiles in the file,
 * world units in the object.
 */
#include "towerdefense/formats/TvkTowerProjectileTemplateLoader.h"

#include "towerdefense/formats/TemplateFormat.h"
#include "towerdefense/formats/TowerProjectileTemplate.h"
#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace TD
{
using TemplateFormat::SKey;

namespace
{
// One table serves both directions, so a renamed key changes in Load and Save together.
struct STowerProjectileTemplateKeys
{
    SKey m_Material{"Material"};
    SKey m_MaxLifeTime{"MaxLifeTime"};
    SKey m_Speed{"Speed"};
    SKey m_Size{"Size"};
    SKey m_VfxOnImpact{"VfxOnImpact"};
};

const STowerProjectileTemplateKeys& TowerProjectileTemplateKeys()
{
    static const STowerProjectileTemplateKeys s_Keys;
    return s_Keys;
}
} // namespace

void CTvkTowerProjectileTemplateLoader::Load(const Engine::CResourceHandle& _Handle,
                                             Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    CTowerProjectileTemplate& projectile = TemplateOf<CTowerProjectileTemplate>(
        _Handle, "A tower projectile template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    const Engine::CTvkNode& root = *document.GetRoot();
    const STowerProjectileTemplateKeys& keys = TowerProjectileTemplateKeys();
    using TemplateFormat::Find;

    if (const Engine::CTvkNode* pNode = Find(root, keys.m_Material))
        projectile.SetMaterial(TemplateFormat::LoadTypedReference<Engine::CMaterial>(*pNode));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_MaxLifeTime))
        projectile.SetMaxLifeTime(TemplateFormat::ReadFloat(*pNode, 0.0f));
    // The conversion must stay the inverse of the one in Save, or the speed would change with
    // every load and save.
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_Speed))
        projectile.SetSpeed(TemplateFormat::TilesToWorld(TemplateFormat::ReadFloat(*pNode, 0.0f)));
    // Both numbers come from the one value of the node, so the text Save makes with
    // Maths::ToString has to stay in the form GetValueFloat2 parses.
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_Size))
        projectile.SetSize(pNode->GetValueFloat2());
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_VfxOnImpact))
        projectile.SetImpactEffect(TemplateFormat::LoadTypedReference<Engine::CVfxData>(*pNode));
}

Engine::CResourceHandle CTvkTowerProjectileTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CTowerProjectileTemplate>(_strName);
}

void CTvkTowerProjectileTemplateSaver::Save(const Engine::CResourceHandle& _Handle,
                                            Base::CStreamWriter& _Writer)
{
    const CTowerProjectileTemplate& projectile = TemplateOf<CTowerProjectileTemplate>(
        _Handle, "Cannot save an empty tower projectile template handle");
    Engine::CTvkDocument document;
    Engine::CTvkNode& root = *document.GetRoot();
    const STowerProjectileTemplateKeys& keys = TowerProjectileTemplateKeys();

    if (projectile.GetMaterial().IsValid())
        root.AddChild(keys.m_Material.m_pName, TemplateFormat::FullFileNameOf(projectile.GetMaterial()));
    // The numbers are written even when they equal the defaults, so the file keeps its meaning if
    // a default changes later.
    root.AddChild(keys.m_MaxLifeTime.m_pName)->SetValueFloat(projectile.GetMaxLifeTime());
    root.AddChild(keys.m_Speed.m_pName)->SetValueFloat(TemplateFormat::WorldToTiles(projectile.GetSpeed()));
    root.AddChild(keys.m_Size.m_pName, Maths::ToString(projectile.GetSize()));
    // This reference is written by registered name and the material by full file name; Load passes
    // both through LoadTypedReference, so both forms have to resolve there.
    if (projectile.GetImpactEffect().IsValid())
        root.AddChild(keys.m_VfxOnImpact.m_pName,
                      TemplateFormat::ResourceNameOf(projectile.GetImpactEffect()));
    document.Write(_Writer);
}
} // namespace TD
