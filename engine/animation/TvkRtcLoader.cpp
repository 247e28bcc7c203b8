/*
 * Fills a cinematic resource from a text tree: the figure's controller, the frame rectangle and
 * the list of scenes. Load parses the whole document first and then sets values as it walks the
 * nodes, so when a later check fails the earlier values are already in the resource. Files named
 * in the tree are requested through the resource manager, and the frame's size falls back to the
 * application's viewport.
 */
#include "engine/animation/TvkRtcLoader.h"

#include "engine/animation/AnimationServices.h"
#include "engine/animation/RtcData.h"
#include "engine/render/Viewport.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"

namespace Engine
{
namespace
{
// The size of the application's first viewport, or (0, 0) with a Warning.
Maths::CFloat2 DefaultSize(const Base::CString& _strFile)
{
    // Either the services or the viewport may be missing; both cases end as a null viewport and
    // share the one warning.
    const IAnimationServices* pServices = IAnimationServices::GetCurrent();
    const CViewport* pViewport = pServices ? pServices->GetFirstViewport() : nullptr;
    if (!pViewport)
    {
        LogResource("Rtc " + _strFile + " has no Size and there is no viewport: its frame is empty",
                    Base::LogLevel::Warning);
        return Maths::CFloat2(0.0f, 0.0f);
    }
    return Maths::CFloat2(float(pViewport->GetWidth()), float(pViewport->GetHeight()));
}
} // namespace

CResourceHandle CTvkRtcLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CRtcData>(_strName);
}

void CTvkRtcLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    CRtcData* pData = Base::DynamicCast<CRtcData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A cinematic is loaded into no resource");
    CTvkDocument Document;
    Document.Read(_Reader);
    const CTvkNode* pRoot = Document.GetRoot();

    const CTvkNode* pNode = pRoot->FindNode("CompositeController");
    ZK_CHECK_AS(pNode, "pNode", "Tvk RTC needs an CompositeController Node");
    pData->SetCompositeController(
        CTypedResourceHandle<CCompositeControllerData>(GetResourceManager().LoadResource(pNode->GetValueString())));

    Maths::CFloat2 Position(0.0f, 0.0f);
    if (const CTvkNode* pPosition = pRoot->FindNode("Position"))
        Position = pPosition->GetValueFloat2();
    const CTvkNode* pSize = pRoot->FindNode("Size");
    // DefaultSize runs only when the node is absent, so a file with its own Size needs no viewport
    // and logs no warning.
    const Maths::CFloat2 Size = pSize ? pSize->GetValueFloat2() : DefaultSize(pData->GetName());
    // The rectangle takes two corners, not a corner and a size: Position (10, 20) with Size (300,
    // 200) gives (10, 20) to (310, 220).
    pData->SetFrame(Maths::CRect(Position, Position + Size));

    // The node must exist but may be empty, which adds no scenes.
    const CTvkNode* pScenesNode = pRoot->FindNode("Scenes");
    ZK_CHECK_AS(pScenesNode, "pScenesNode", "Tvk RTC needs a scene node");
    for (const CTvkNode* pSceneNode = pScenesNode->GetFirstChild(); pSceneNode;
         pSceneNode = pSceneNode->GetNextSibling())
    {
        // A fresh scene for each child keeps the optional background and flags of one scene from
        // carrying over into the next.
        CRtcScene Scene;
        const CTvkNode* pAnimation = pSceneNode->FindNode("Animation");
        ZK_CHECK_AS(pAnimation, "pNode", "Tvk RTC scene needs an Animation Node");
        Scene.m_Animation = GetResourceManager().LoadResource(pAnimation->GetValueString());
        if (const CTvkNode* pBackground = pSceneNode->FindNode("Background"))
            Scene.m_Background = GetResourceManager().LoadResource(pBackground->GetValueString());
        if (const CTvkNode* pLoop = pSceneNode->FindNode("Loop"))
            Scene.m_bLoop = Base::ConvertToBool(pLoop->GetValue());
        if (const CTvkNode* pClean = pSceneNode->FindNode("CleanAtEnd"))
            Scene.m_bCleanAtEnd = Base::ConvertToBool(pClean->GetValue());
        pData->AddScene(Scene);
    }
}
} // namespace Engine
