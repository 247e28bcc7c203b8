/*
 * Reads and writes the Barney template as text, on top of the base loader and saver, which handle
 * the keys shared with other actor templates. Load parses the stream, lets ReadTemplate take the
 * shared keys, then looks up its own; Save keeps the same order and writes the document out last.
 * One key table serves both directions, so each name is spelled once.
 */
#include "towerdefense/formats/TvkBarneyTemplateLoader.h"

#include "towerdefense/formats/BarneyTemplate.h"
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
// The search for a key also enters nested blocks and takes the first match, so these names must
// not recur in a block that comes earlier in the file.
struct SBarneyTemplateKeys
{
    SKey m_GenerationDelay{"GenerationDelay"};
    SKey m_CogLimit{"CogLimit"};
    SKey m_GeneratedCog{"GeneratedCog"};
};

const SBarneyTemplateKeys& BarneyTemplateKeys()
{
    static const SBarneyTemplateKeys s_Keys;
    return s_Keys;
}
} // namespace

void CTvkBarneyTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                    uint32_t /*_uSize*/)
{
    CBarneyTemplate& barneyTemplate =
        TemplateOf<CBarneyTemplate>(_Handle, "A Barney template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    const Engine::CTvkNode& root = *document.GetRoot();
    ReadTemplate(barneyTemplate, root);

    const SBarneyTemplateKeys& keys = BarneyTemplateKeys();
    using TemplateFormat::Find;
    // The lower bound of 0 refuses a negative delay, while the upper one stays at MaxMagnitude:
    // 2.5 passes and -1 fails the check.
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_GenerationDelay))
        barneyTemplate.SetGenerationDelay(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_CogLimit))
        barneyTemplate.SetCogLimit(Base::ConvertToUInt(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_GeneratedCog))
        barneyTemplate.SetGeneratedCog(TemplateFormat::LoadTypedReference<CGearTemplate>(*pNode));
}

Engine::CResourceHandle CTvkBarneyTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CBarneyTemplate>(_strName);
}

void CTvkBarneyTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CBarneyTemplate& barneyTemplate =
        TemplateOf<CBarneyTemplate>(_Handle, "Cannot save an empty Barney template handle");
    Engine::CTvkDocument document;
    Engine::CTvkNode& root = *document.GetRoot();
    WriteTemplate(barneyTemplate, root);

    const SBarneyTemplateKeys& keys = BarneyTemplateKeys();
    root.AddChild(keys.m_GenerationDelay.m_pName)->SetValueFloat(barneyTemplate.GetGenerationDelay());
    root.AddChild(keys.m_CogLimit.m_pName)->SetValueUInt(barneyTemplate.GetCogLimit());
    // ResourceNameOf needs a valid handle. Without a gear the key is left out, and on reading back
    // the template keeps the value it has.
    if (barneyTemplate.GetGeneratedCog().IsValid())
        root.AddChild(keys.m_GeneratedCog.m_pName,
                      TemplateFormat::ResourceNameOf(barneyTemplate.GetGeneratedCog()));
    document.Write(_Writer);
}
} // namespace TD
