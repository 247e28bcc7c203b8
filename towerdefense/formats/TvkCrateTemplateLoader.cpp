/*
 * Reads and writes the crate template as text, adding one reference to the keys the base class
 * handles. Load requests the referenced template from the resource manager while the crate itself
 * is being loaded, and Save writes the reference back as a file name, the form Load turns into a
 * request.
 */
#include "towerdefense/formats/TvkCrateTemplateLoader.h"

#include "towerdefense/formats/CrateTemplate.h"
#include "towerdefense/formats/TemplateFormat.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace TD
{
namespace
{
const TemplateFormat::SKey& ObjectTemplateKey()
{
    static const TemplateFormat::SKey s_ObjectTemplate("ObjectTemplate");
    return s_ObjectTemplate;
}
} // namespace

void CTvkCrateTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                   uint32_t /*_uSize*/)
{
    CCrateTemplate& crateTemplate =
        TemplateOf<CCrateTemplate>(_Handle, "A crate template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadTemplate(crateTemplate, *document.GetRoot());
    // An optional key: its absence logs no warning, and the crate keeps the reference it has.
    if (const Engine::CTvkNode* pNode = TemplateFormat::Find(*document.GetRoot(), ObjectTemplateKey()))
        crateTemplate.SetObjectTemplate(TemplateFormat::LoadTypedReference<CTDActorFromDeckTemplate>(*pNode));
}

Engine::CResourceHandle CTvkCrateTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CCrateTemplate>(_strName);
}

void CTvkCrateTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CCrateTemplate& crateTemplate =
        TemplateOf<CCrateTemplate>(_Handle, "Cannot save an empty crate template handle");
    Engine::CTvkDocument document;
    WriteTemplate(crateTemplate, *document.GetRoot());
    // FullFileNameOf needs a valid handle, so an unset reference writes no key, which Load takes
    // as nothing to change.
    if (crateTemplate.GetObjectTemplate().IsValid())
        document.GetRoot()->AddChild(ObjectTemplateKey().m_pName,
                                     TemplateFormat::FullFileNameOf(crateTemplate.GetObjectTemplate()));
    document.Write(_Writer);
}
} // namespace TD
