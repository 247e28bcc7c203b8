#include "towerdefense/formats/TemplateFormat.h"

#include "foundation/Logger.h"

namespace TD::TemplateFormat
{
float TilesToWorld(float _fTiles)
{
    return static_cast<float>(static_cast<double>(_fTiles) * WorldUnitsPerTile);
}

float WorldToTiles(float _fWorld)
{
    return static_cast<float>(static_cast<double>(_fWorld) / WorldUnitsPerTile);
}

Base::CString NameOf(const Engine::IResource& _Resource)
{
    if (_Resource.GetFileName().IsValid())
        return _Resource.GetFileName().GetFullFileName();
    return _Resource.GetName();
}

const Engine::CTvkNode* FindRequired(const Engine::CTvkNode& _Node, const SKey& _Key,
                                     const Engine::IResource& _Resource)
{
    const Engine::CTvkNode* pNode = Find(_Node, _Key);
    if (!pNode)
        Base::CLogger::GetInstance().Log(NameOf(_Resource) + ": the key \"" + _Key.m_pName +
                                             "\" is missing, its default is kept",
                                         Base::LogLevel::Warning);
    return pNode;
}

Engine::CResourceHandle LoadReference(const Engine::CTvkNode& _Node)
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "There is no resource manager");
    return pManager->LoadResource(Base::CFileName(_Node.GetValue()));
}

Base::CString FullFileNameOf(const Engine::CResourceHandle& _Handle)
{
    return _Handle.Get()->GetFileName().GetFullFileName();
}

Base::CString ResourceNameOf(const Engine::CResourceHandle& _Handle)
{
    return _Handle.Get()->GetName();
}
} // namespace TD::TemplateFormat
