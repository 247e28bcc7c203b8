#pragma once

// Engine::IResource: the base of every resource (textures, materials, sounds,
// level data, templates, saves...). A resource is owned by the resource manager
// and shared through reference-counted handles (ResourceHandle.h); the count is
// the number of valid handles. The manager sets the flags; loaders fill the data.
//
// Every resource class T has a static creation function that returns a new,
// empty instance:
//
//     static T* CreateResource();
//
// CResourceManager::GetResource<T> calls it (a class without one is made with
// "new T()"). Textures and fonts use it to be created through the renderer.

#include "foundation/Event.h"
#include "foundation/FileName.h"
#include "foundation/Managed.h"
#include "foundation/String.h"

namespace Engine
{
class CResourceManager;

class IResource : public Base::IManaged
{
    ZK_DECLARE_TYPE(IResource, Base::IManaged)

    using LoadedSubscriber = Base::CEventSubscriber<void()>;

    IResource() = default;
    ~IResource() override = default;

    // The resources' hook; every resource class leaves it empty.
    virtual void ResourceHook() {}

    // The text under which the resource was created, exactly as passed (not upper-cased).
    const Base::CString& GetName() const { return m_strName; }
    void SetName(const Base::CString& _strName) { m_strName = _strName; }
    // The file the resource was requested from, streamed from or last saved to.
    const Base::CFileName& GetFileName() const { return m_FileName; }
    void SetFileName(const Base::CFileName& _FileName) { m_FileName = _FileName; }

    // Loading has started, or the resource is streamed.
    bool IsLoadRequested() const { return m_bLoadRequested; }
    // The resource is fed from an open file.
    bool IsStreamed() const { return m_bStreamed; }
    // Loading has finished (never set for streamed resources).
    bool IsLoaded() const { return m_bLoaded; }

    // Subscribers of the Loaded event are called in registration order; the
    // resource does not own them.
    ZK_EVENT_ACCESSORS(Loaded, LoadedSubscriber)
    // Sets the loaded flag, then raises the Loaded event.
    void NotifyLoaded()
    {
        m_bLoaded = true;
        m_EventLoaded.Raise();
    }

private:
    friend class CResourceManager;

    Base::CEvent<void()> m_EventLoaded;
    Base::CString m_strName;
    Base::CFileName m_FileName;
    bool m_bStreamed = false;
    bool m_bLoadRequested = false;
    bool m_bLoaded = false;
};
} // namespace Engine
