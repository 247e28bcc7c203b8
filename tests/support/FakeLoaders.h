#pragma once

// Fake loaders for the resources that levels, maps and templates reference:
// each one only creates the resource of its class when a file is requested
// (CreateHandle) and reads nothing. With the resource manager's deferred
// loading on, a requested file stays queued and need not exist; the data
// class is right, so typed handles hold it.
//
//     TestSupport::RegisterFakeLoaders(*pManager); // after the game's rows
//
// The fakes take the place of the records of their extensions: the game's
// template rows ("tvkcowtemplate" ... "tvkactortemplate") and the engine's
// "tvkskin", "tvkanimation", "tvk2dcollision", "tvkvfx", "tvkrtc" and
// "tvktrail". Unregistering those rows (the game's shutdown, the manager's
// Stop) removes them.

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/CRCString.h"

#include <cstring>

namespace TestSupport
{
template <class T> class CFakeLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CFakeLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& /*_Handle*/, Base::CStreamReader& /*_Reader*/,
              uint32_t /*_uSize*/) override
    {
    }
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().GetResource<T>(_strName);
    }
};

// Registers a fake loader of T for the extension (text, with header unless
// told otherwise; the type name is the extension without its "tvk" family).
template <class T>
void RegisterFakeLoader(Engine::CResourceManager& _Manager, const char* _pExtension, bool _bHasHeader = true)
{
    const Base::CString strExtension(_pExtension);
    const Base::CString strTypeName = strExtension.substr(std::strncmp(_pExtension, "tvk", 3) == 0 ? 3 : 0);
    _Manager.GetLoaderManager()->RegisterLoader(Base::CCRCString(strExtension),
                                                new Engine::CResourceInfo(Engine::ResourceEncoding::Text,
                                                                          "tvk", strTypeName, 1, _bHasHeader,
                                                                          new CFakeLoader<T>(), nullptr));
}

// The fakes of every extension listed above.
void RegisterFakeLoaders(Engine::CResourceManager& _Manager);
} // namespace TestSupport
