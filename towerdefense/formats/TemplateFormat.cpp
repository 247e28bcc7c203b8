/*
 * Helpers shared by template loading and saving: unit conversion, checked reading of values, and
 * turning references into resource handles and back into names. A missing key only logs a warning,
 * whereas a bad number fails a check.
 */
#include "towerdefense/formats/TemplateFormat.h"

#include "foundation/Assert.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"

#include <cmath>
#include <cstdio>

namespace TD::TemplateFormat
{
// Multiplies in double and rounds to float once, at the end; WorldToTiles divides by the same
// constant to reverse it.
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

// Returns null after the warning, so the caller must skip reading the key.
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

// Both limits are inclusive: with 0 to 1, "1" passes and "1.5" fails. NaN and infinity are refused
// whatever the limits.
float ReadFloat(const Engine::CTvkNode& _Node, float _fMin, float _fMax)
{
    const float fValue = Base::ConvertToFloat(_Node.GetValue());
    if (std::isfinite(fValue) && fValue >= _fMin && fValue <= _fMax)
        return fValue;
    char szRange[64];
    std::snprintf(szRange, sizeof(szRange), "%g to %g", double(_fMin), double(_fMax));
    // No return follows, so this relies on FailCheck not coming back.
    Base::FailCheck("std::isfinite(fValue) && fValue >= _fMin && fValue <= _fMax",
                    "the key \"" + _Node.GetName() + "\" holds \"" + _Node.GetValue() + "\", not a number from " +
                        szRange);
}

Engine::CResourceHandle LoadReference(const Engine::CTvkNode& _Node)
{
    Engine::CResourceManager* pManager = Engine::CResourceManager::GetInstance();
    ZK_CHECK(pManager != nullptr, "There is no resource manager");
    return pManager->LoadResource(Base::CFileName(_Node.GetValue()));
}

// The handle must already hold a resource, as Get() is dereferenced directly.
Base::CString FullFileNameOf(const Engine::CResourceHandle& _Handle)
{
    return _Handle.Get()->GetFileName().GetFullFileName();
}

// Unlike NameOf, gives the resource's name even when it has a file name.
Base::CString ResourceNameOf(const Engine::CResourceHandle& _Handle)
{
    return _Handle.Get()->GetName();
}
} // namespace TD::TemplateFormat
