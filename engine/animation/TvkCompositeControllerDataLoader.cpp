/*
 * Reads a composite controller's skeleton from a text tree into its resource and writes it back.
 * Load and Save mirror each other: both hand the node directly below "Skeleton" to the shared
 * skeleton section functions, so a change of nesting on one side needs the same change on the
 * other.
 */
#include "engine/animation/TvkCompositeControllerDataLoader.h"

#include "engine/animation/CompositeControllerData.h"
#include "engine/animation/SkeletonSection.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace Engine
{
CResourceHandle CTvkCompositeControllerDataLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CCompositeControllerData>(_strName);
}

void CTvkCompositeControllerDataLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                             uint32_t /*_uSize*/)
{
    CCompositeControllerData* pData = Base::DynamicCast<CCompositeControllerData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A composite controller is loaded into no resource");
    CTvkDocument Document;
    Document.Read(_Reader);
    const CTvkNode* pSkeletonNode = Document.GetRoot()->FindNode("Skeleton");
    ZK_CHECK_AS(pSkeletonNode, "pSkeletonNode", "Cannot Find Skeleton node in composite controller");
    const CTvkNode* pRootNode = pSkeletonNode->GetFirstChild();
    ZK_CHECK_AS(pRootNode, "pRootNode", "Cannot Find root joint node in composite controller");
    // Fills the joint tree below the root the resource already has; no new root joint is made
    // here.
    ReadSkeletonSection(pRootNode, pData->GetSkeleton()->GetRoot());
}

void CTvkCompositeControllerDataSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CCompositeControllerData* pData = Base::DynamicCast<CCompositeControllerData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Cannot save an empty composite controller handle");
    CTvkDocument Document;
    // The joint node gets an empty name because Load takes the first child of "Skeleton" whatever
    // it is called.
    CTvkNode* pRootNode = Document.GetRoot()->AddChild("Skeleton")->AddChild(Base::CString());
    WriteSkeletonSection(pData->GetSkeleton()->GetRoot(), pRootNode);
    Document.Write(_Writer);
}
} // namespace Engine
