#pragma once

// Engine::CResourcePack: a resource that keeps other resources loaded for as
// long as it lives. Level and template formats list extra resources under one
// node of their text files ("Resource" children whose values are paths) and read
// it into a pack named after their own resource plus "ExtraData".

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include <vector>

namespace Engine
{
class CTvkNode;

class CResourcePack : public IResource
{
    ZK_DECLARE_TYPE(CResourcePack, IResource)

    static constexpr const char* NameSuffix = "ExtraData";

    CResourcePack() = default;
    // Releases the handles in order.
    ~CResourcePack() override;

    static CResourcePack* CreateResource() { return new CResourcePack(); }

    bool IsEmpty() const { return m_Handles.empty(); }
    const std::vector<CResourceHandle>& GetHandles() const { return m_Handles; }
    void AddHandle(const CResourceHandle& _Handle) { m_Handles.push_back(_Handle); }

private:
    std::vector<CResourceHandle> m_Handles;
};

// For each direct child of the node in order: loads the file named by its value
// (CResourceManager::LoadResource) and appends the handle to the pack.
void ReadResourcePack(const CTypedResourceHandle<CResourcePack>& _Pack, const CTvkNode& _Node);
// When the pack is not empty: appends to the node one child "Resource" per held
// handle, valued with the full file name of the resource's file.
void WriteResourcePack(const CTypedResourceHandle<CResourcePack>& _Pack, CTvkNode& _Node);
} // namespace Engine
