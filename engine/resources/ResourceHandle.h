#pragma once

// Engine::CResourceHandle and Engine::CTypedResourceHandle<T>: reference-counted
// handles to the resources of the resource manager.
//
// A handle is a small value: the position of the resource's entry in the
// manager's resource list and a valid flag. A valid handle holds exactly one
// reference; copying adds one, destroying or releasing removes it, and the last
// reference to go unloads the resource. A default handle is invalid.
//
// Handles must not outlive the resource manager.

#include "engine/resources/Resource.h"

#include "foundation/Assert.h"

#include <list>

namespace Engine
{
// The manager's resource list; a handle holds a position in it.
using ResourceList = std::list<IResource*>;
using ResourcePosition = ResourceList::iterator;

class CResourceHandle
{
    ZK_DECLARE_ROOT_TYPE(CResourceHandle)

    // Invalid.
    CResourceHandle() = default;
    // Refers to the entry and adds a reference.
    explicit CResourceHandle(ResourcePosition _Position);
    CResourceHandle(const CResourceHandle& _Other);
    // Adds a reference to the new resource first, then releases the old one, so
    // that a handle assigned to itself keeps its reference.
    CResourceHandle& operator=(const CResourceHandle& _Other);
    // Releases.
    virtual ~CResourceHandle();

    // When valid, removes one reference (the last one unloads the resource
    // through CResourceManager::ReleaseResource); the handle becomes invalid.
    void Release();
    // The valid flag is set and the resource still has references.
    bool IsValid() const;
    // The resource of the entry; the handle must be valid.
    IResource* Get() const { return m_bValid ? *m_Position : nullptr; }
    ResourcePosition GetPosition() const { return m_Position; }

    // Two invalid handles are equal; a valid and an invalid one differ; two
    // valid ones are equal when they hold the same entry.
    bool operator==(const CResourceHandle& _Other) const;
    bool operator!=(const CResourceHandle& _Other) const { return !(*this == _Other); }
    // Orders handles by the address of their resources (invalid handles first).
    bool operator<(const CResourceHandle& _Other) const;

protected:
    ResourcePosition m_Position{};
    bool m_bValid = false;
};

// A handle that also keeps its resource as a T*. Made from a handle whose
// resource is not a T, it fails the check "Bad cast, object type is not this one".
template <class T> class CTypedResourceHandle : public CResourceHandle
{
    ZK_DECLARE_TYPE(CTypedResourceHandle, CResourceHandle)

    CTypedResourceHandle() = default;
    CTypedResourceHandle(const CTypedResourceHandle& _Other)
        : CResourceHandle(_Other), m_pResource(_Other.m_pResource)
    {
    }
    CTypedResourceHandle(const CResourceHandle& _Other) : CResourceHandle(_Other), m_pResource(Cast()) {}
    explicit CTypedResourceHandle(ResourcePosition _Position)
        : CResourceHandle(_Position), m_pResource(Cast())
    {
    }
    ~CTypedResourceHandle() override = default;

    CTypedResourceHandle& operator=(const CTypedResourceHandle& _Other)
    {
        CResourceHandle::operator=(_Other);
        m_pResource = _Other.m_pResource;
        return *this;
    }
    CTypedResourceHandle& operator=(const CResourceHandle& _Other)
    {
        CResourceHandle::operator=(_Other);
        m_pResource = Cast();
        return *this;
    }

    void Release()
    {
        CResourceHandle::Release();
        m_pResource = nullptr;
    }

    // The resource, or null when the handle is not valid.
    T* Get() const { return m_bValid ? m_pResource : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

private:
    T* Cast() const { return IsValid() ? Base::DynamicCast<T>(CResourceHandle::Get(), true) : nullptr; }

    T* m_pResource = nullptr;
};
} // namespace Engine
