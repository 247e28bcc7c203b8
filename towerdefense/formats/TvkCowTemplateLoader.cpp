/*
 * Reads and writes the cow template as text: the base class handles the shared keys, and the code
 * here adds the speed. Files give it in tiles per second and the template holds world units per
 * second, so Load and Save convert in opposite directions.
 */
#include "towerdefense/formats/TvkCowTemplateLoader.h"

#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/TemplateFormat.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace TD
{
namespace
{
const TemplateFormat::SKey& SpeedKey()
{
    static const TemplateFormat::SKey s_Speed("Speed");
    return s_Speed;
}
} // namespace

void CTvkCowTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                 uint32_t /*_uSize*/)
{
    CCowTemplate& cowTemplate =
        TemplateOf<CCowTemplate>(_Handle, "A cow template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadTemplate(cowTemplate, *document.GetRoot());
    if (const Engine::CTvkNode* pNode =
            TemplateFormat::FindRequired(*document.GetRoot(), SpeedKey(), cowTemplate))
    {
        CCowTemplate::SParams params;
        // A speed of 2 tiles per second is held as 2 * 77 = 154 world units; a negative one fails
        // the check in ReadFloat before the conversion.
        params.m_fSpeed = TemplateFormat::TilesToWorld(TemplateFormat::ReadFloat(*pNode, 0.0f));
        cowTemplate.SetParams(params);
    }
}

Engine::CResourceHandle CTvkCowTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CCowTemplate>(_strName);
}

void CTvkCowTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CCowTemplate& cowTemplate =
        TemplateOf<CCowTemplate>(_Handle, "Cannot save an empty cow template handle");
    Engine::CTvkDocument document;
    WriteTemplate(cowTemplate, *document.GetRoot());
    // Written even at its default, so a saved file does not lack the key that Load requires.
    document.GetRoot()
        ->AddChild(SpeedKey().m_pName)
        ->SetValueFloat(TemplateFormat::WorldToTiles(cowTemplate.GetParams().m_fSpeed));
    document.Write(_Writer);
}
} // namespace TD
