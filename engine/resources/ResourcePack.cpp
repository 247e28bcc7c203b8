/*
 * Converts between a pack of resource handles and the children of a text node: reading loads each
 * child's value through the resource manager, writing lists the held files again. The pack's
 * destructor releases what reading added.
 */
#include "engine/resources/ResourcePack.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Assert.h"

namespace Engine
{
CResourcePack::~CResourcePack()
{
    for (CResourceHandle& handle : m_Handles)
        handle.Release();
}

void ReadResourcePack(const CTypedResourceHandle<CResourcePack>& _Pack, const CTvkNode& _Node)
{
    CResourcePack* pPack = _Pack.Get();
    ZK_CHECK(pPack != nullptr, "ReadResourcePack needs a valid pack");
    CResourceManager* pManager = CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "There is no resource manager");
    // A path listed twice is added twice, since nothing here looks for duplicates.
    for (const CTvkNode* pChild = _Node.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pPack->AddHandle(pManager->LoadResource(pChild->GetValueString()));
}

void WriteResourcePack(const CTypedResourceHandle<CResourcePack>& _Pack, CTvkNode& _Node)
{
    const CResourcePack* pPack = _Pack.Get();
    if (!pPack || pPack->IsEmpty())
        return;
    for (const CResourceHandle& handle : pPack->GetHandles())
    {
        // The handle is dereferenced for its file name, so an invalid one is skipped.
        if (handle.IsValid())
            _Node.AddChild("Resource", handle.Get()->GetFileName().GetFullFileName());
    }
}
} // namespace Engine
