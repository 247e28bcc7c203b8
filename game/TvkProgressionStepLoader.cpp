/*
 * Loads single progression steps and the progressions that list them. A progression's Load
 * requests each step file through the resource manager, and a step file is turned into step data
 * by the step loader's ReadStep. Steps can also have side effects: a preview is requested as a
 * further resource, and extra texts go into the localizer's shared table instead of the step data.
 */
#include "game/TvkProgressionStepLoader.h"

#include "game/ProgressionData.h"

#include "engine/app/Application.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Logger.h"
#include "foundation/StreamReader.h"

#include <vector>

namespace Game
{
namespace
{
// Gives null when the application, its localizer or the text table is absent, so callers must test
// the result.
Engine::CLocalizedTexts* CurrentTexts()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::CLocalizer* pLocalizer = pApplication ? pApplication->GetLocalizer() : nullptr;
    return pLocalizer ? pLocalizer->GetLocalizedTexts().Get() : nullptr;
}
} // namespace

void CTvkProgressionStepLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                     uint32_t /*_uSize*/)
{
    CProgressionStepData* pData = Base::DynamicCast<CProgressionStepData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A progression step is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadStep(*pData, *document.GetRoot());
}

Engine::CResourceHandle CTvkProgressionStepLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CProgressionStepData>(_strName);
}

void CTvkProgressionStepLoader::ReadStep(CProgressionStepData& _Data, const Engine::CTvkNode& _Node)
{
    // The keys are built once, on the first step read, and serve all later ones. A lookup matches
    // the spelling given here, including the double n in "AdditionnalTexts".
    static const Base::CCRCString s_NameIdentifier("NameIdentifier");
    static const Base::CCRCString s_DescriptionIdentifier("DescriptionIdentifier");
    static const Base::CCRCString s_StepFileName("StepFileName");
    static const Base::CCRCString s_Preview("Preview");
    static const Base::CCRCString s_AdditionnalTexts("AdditionnalTexts");

    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_NameIdentifier))
        _Data.SetNameIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_DescriptionIdentifier))
        _Data.SetDescriptionIdentifier(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_StepFileName))
        _Data.SetStepFileName(Base::CFileName(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_Preview))
    {
        const Base::CFileName preview(pNode->GetValue());
        // An invalid file name, as opposed to an absent key, also leaves the preview as it was,
        // and no load is requested.
        if (preview.IsValid())
            _Data.SetPreview(GetResourceManager().LoadResource(preview));
    }
    if (const Engine::CTvkNode* pNode = _Node.FindNode(s_AdditionnalTexts))
    {
        // Without a text table the whole block is skipped and the rest of the step is still valid.
        if (Engine::CLocalizedTexts* pTexts = CurrentTexts())
        {
            // The block is first parsed into local lists, then its entries are handed over one by
            // one, texts before resources.
            std::vector<Engine::CLocalizedTextEntry> texts;
            std::vector<Engine::CLocalizedResourceEntry> resources;
            Engine::ReadLocalizedTexts(*pNode, &texts, &resources);
            for (const Engine::CLocalizedTextEntry& entry : texts)
                pTexts->AddText(entry);
            for (const Engine::CLocalizedResourceEntry& entry : resources)
                pTexts->AddResource(entry);
        }
    }
}

void CTvkProgressionDataLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                     uint32_t /*_uSize*/)
{
    CProgressionData* pData = Base::DynamicCast<CProgressionData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A progression is loaded into no resource");
    // Steps are appended below, so reading again would double them: three steps would become six.
    // The return comes before the stream is touched.
    if (pData->GetCount() > 0)
        return;

    static const Base::CCRCString s_Steps("Steps");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    const Engine::CTvkNode* pSteps = document.GetRoot()->FindNode(s_Steps);
    Base::CLogger& logger = Base::CLogger::GetInstance();
    if (!pSteps)
    {
        logger.Log("No \"Steps\" in the progression " + pData->GetName() + ": it has no step",
                   Base::LogLevel::Warning);
        return;
    }
    // Steps keep the order of the file, and a step file named twice is added twice, as nothing
    // here looks for duplicates.
    for (const Engine::CTvkNode* pStep = pSteps->GetFirstChild(); pStep; pStep = pStep->GetNextSibling())
    {
        const Base::CFileName stepFile(pStep->GetValue());
        const Engine::CResourceHandle handle = GetResourceManager().LoadResource(stepFile);
        const Engine::IResource* pResource = handle.Get();
        // The null test must come first, as IsKindOf is called on the resource. A rejected step
        // does not end the loop: if the second of three is bad, the third becomes the second step
        // of the progression.
        if (!pResource || !pResource->IsKindOf(CProgressionStepData::StaticTypeId()))
        {
            logger.Log("The step " + stepFile.GetFullFileName() + " of the progression " + pData->GetName() +
                           " is not a progression step: it is left out",
                       Base::LogLevel::Error);
            continue;
        }
        // The typed handle is made only after the kind check has passed.
        pData->Add(CProgressionData::StepHandle(handle));
    }
}

Engine::CResourceHandle CTvkProgressionDataLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CProgressionData>(_strName);
}
} // namespace Game
