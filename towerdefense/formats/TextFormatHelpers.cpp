#include "towerdefense/formats/TextFormatHelpers.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Assert.h"

namespace TD
{
Base::CString DescribeResource(const Engine::IResource& _Resource)
{
    return _Resource.GetFileName().IsValid() ? _Resource.GetFileName().GetFullFileName()
                                             : _Resource.GetName();
}

const Engine::CTvkNode& RequireKey(const Engine::CTvkNode* _pNode, const Base::CString& _strKey,
                                   const Base::CString& _strFile)
{
    ZK_CHECK_AS(_pNode != nullptr, "pNode != NULL", _strFile + ": the key \"" + _strKey + "\" is missing");
    return *_pNode;
}

Engine::CResourceHandle LoadReference(const Engine::CTvkNode& _Node)
{
    if (_Node.GetValue().empty())
        return Engine::CResourceHandle();
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "No resource manager to load " + _Node.GetValue());
    return pManager->LoadResource(Base::CFileName(_Node.GetValue()));
}

Base::CString ReferenceName(const Engine::CResourceHandle& _Handle)
{
    return _Handle.IsValid() ? _Handle.Get()->GetName() : Base::CString();
}

Base::CString ReferencePath(const Engine::CResourceHandle& _Handle)
{
    return _Handle.IsValid() ? DescribeResource(*_Handle.Get()) : Base::CString();
}
} // namespace TD
