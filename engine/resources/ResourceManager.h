#pragma once

// Engine::CResourceManager: owns every resource of the running program and hands
// them out through reference-counted handles.
//
// Resources are keyed by their name upper-cased character by character; a file's
// name is its full file name (directory with backslashes, bare name, ".",
// extension), so a path in other letter case or with "/" names the same
// resource. Asking twice for one file yields one resource; the last handle to go
// unloads it.
//
// Loading is deferred by default: LoadResource queues a request and Update
// serves one per frame. Requests made by a loader while Update runs it go to the
// front of the queue, so a resource announces Loaded only after the loads it
// started. The loader or saver is chosen by the file's extension (the loader and
// saver registries), files are opened and checked by the loader base, and,
// unless the check level is None, compared with the master file.
//
// There is one manager: the application creates it with the engine's loader
// and saver rows (engine/app/EngineResourceRows.h); GetInstance returns it.

#include "engine/resources/LoaderSaverRows.h"
#include "engine/resources/ResourceCheck.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/CRC32.h"
#include "foundation/CRCString.h"
#include "foundation/File.h"
#include "foundation/FileName.h"
#include "foundation/StreamReader.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>

namespace Engine
{
class CMasterFileData;
class CResourceImporterManager;
class CResourceImporterOptions;
class CResourceInfo;
class CResourceLoaderManager;
class CResourceSaverManager;
class CLoadResourceCommandFactory;

class CResourceManager : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CResourceManager, Base::IUncopyable)

    // Registers the log category "Resources" and becomes the instance; Start
    // registers the rows (none by default: nothing loads or saves).
    explicit CResourceManager(const SResourceRowLists& _Rows = {});
    // Releases the queue and the master file handle, deletes the registries when
    // Stop did not. Resources still alive are reported and left alone.
    ~CResourceManager() override;

    // The live manager, or null.
    static CResourceManager* GetInstance() { return s_pInstance; }

    // Creates and starts the loader, saver and importer registries, registers
    // the "LoadResource" command, and requests the master file when its name is
    // valid. False when a registry fails to start.
    virtual bool Start();
    // Unregisters the command, drops the loads still queued, releases the
    // master file, checks that every resource has been released ("Some
    // resources haven't been released!!"), then stops and deletes the
    // importer, saver and loader registries.
    virtual void Stop();
    // Serves one queued load request.
    void Update(float _fDt);

    // Get or create: the resource under the upper-cased name, or a new empty T
    // (T's creation function) named _strName and mapped. Loads nothing. A
    // resource of another class under that name fails "Bad cast, object type is
    // not this one".
    template <class T> CTypedResourceHandle<T> GetResource(const Base::CString& _strName);
    // The resource already under that name, or an invalid handle (nothing is created).
    CResourceHandle GetResource(const Base::CString& _strName);

    // The shared handle of the file's resource: a resource of that name that
    // has loaded is answered as it is; otherwise it is loaded by the loader of
    // its extension (queued while loading is deferred). No loader: the check
    // "No loader Found for file <path>" fails.
    CResourceHandle LoadResource(const Base::CFileName& _Path);
    // The same for data from a reader; the loader is found by the key directly
    // and gets _uParameter as its size; no header and no check.
    CResourceHandle LoadResource(const Base::CString& _strName, Base::CStreamReader& _Reader,
                                 const Base::CCRCString& _Key, uint32_t _uParameter);
    // Enters the resource (made with GetResource<T> and filled in memory) as
    // requested and loaded, raising its Loaded event once, so that LoadResource
    // of its name answers it without a loader or a file. Nothing for a
    // resource already loaded.
    void SetLoaded(const CResourceHandle& _Handle);
    // A resource fed from the open file (streamed sounds). Every streamed
    // resource of one path shares one open file, closed after the last one goes.
    // At the check level UseMasterFile a file the master file lists is
    // compared with it whole as it opens (once while it stays open): a changed
    // one throws Base::CException "<path> : File data is corrupted", as a
    // loaded file does.
    CResourceHandle StreamResource(const Base::CFileName& _Path);
    // Writes the resource with the saver of the path's extension and returns the
    // data CRC written. On success the resource's file name becomes _Path and
    // the master file records the CRC (unless _Path is the master file). A file
    // that cannot be written changes neither, logs an error and gives the null
    // CRC, errno then the system's cause (Base::ReplaceFile).
    Base::CCRC32 SaveResource(const CResourceHandle& _Handle, const Base::CFileName& _Path);
    // Saves the master file under its name, when it is loaded.
    void SaveMasterFile();
    // Runs the importer of the options' source extension and maps the resource
    // it made under its name. No importer: "No Importer for this type of file".
    CResourceHandle ImportResource(CResourceImporterOptions& _Options);
    // Re-keys and renames the resource. A name that another live resource
    // holds is refused with a warning: the resource keeps its name and key.
    void RenameResource(const CResourceHandle& _Handle, const Base::CString& _strNewName);
    // Deletes the resource of the entry; called by handles on the last release.
    void ReleaseResource(ResourcePosition _Position);

    void SetDeferredLoading(bool _bDeferred) { m_bDeferredLoading = _bDeferred; }
    bool IsDeferredLoading() const { return m_bDeferredLoading; }
    // Deferred loading is on and requests are queued.
    bool HasPendingLoads() const { return m_bDeferredLoading && !m_LoadQueue.empty(); }
    size_t GetQueuedLoadCount() const { return m_LoadQueue.size(); }
    void SetCheckLevel(ResourceCheck::Type _eLevel) { m_eCheckLevel = _eLevel; }
    ResourceCheck::Type GetCheckLevel() const { return m_eCheckLevel; }
    void SetMasterFileName(const Base::CFileName& _FileName) { m_MasterFileName = _FileName; }
    // The folder of the user's files (saves): at check level 2 the only place
    // outside the game's folder that a resource path may name.
    void SetUserFolder(const Base::CDirName& _Folder) { m_UserFolder = _Folder; }
    const Base::CDirName& GetUserFolder() const { return m_UserFolder; }
    const Base::CFileName& GetMasterFileName() const { return m_MasterFileName; }
    // The master file data while its handle is valid, else null.
    CMasterFileData* GetMasterFileData() const;

    CResourceLoaderManager* GetLoaderManager() const { return m_pLoaderManager; }
    CResourceSaverManager* GetSaverManager() const { return m_pSaverManager; }
    CResourceImporterManager* GetImporterManager() const { return m_pImporterManager; }
    // The bit mask of the log category "Resources".
    uint32_t GetLogChannel() const { return m_uLogChannel; }

    // Every live resource, in the order they were made.
    const ResourceList& GetResources() const { return m_Resources; }
    // Number of live resources, and of files open for streaming.
    size_t GetResourceCount() const { return m_Resources.size(); }
    size_t GetStreamCount() const { return m_Streams.size(); }

    // The key of a name: every character through toupper.
    static Base::CString MakeKey(const Base::CString& _strName);

private:
    struct SLoadRequest
    {
        std::unique_ptr<Base::CStreamReader> m_pReader;
        CResourceHandle m_Handle;
        uint32_t m_uParameter = 0;
        // The extension key of the loader; the record is looked up again when
        // the request is served, so a record replaced meanwhile is never used.
        Base::CCRCString m_LoaderKey;
    };

    template <class T> static IResource* CreateResourceOf();
    // Appends the resource to the list, names it and maps its key.
    ResourcePosition AddResource(IResource* _pResource, const Base::CString& _strName);
    bool FindPosition(const Base::CString& _strKey, ResourcePosition& _Position) const;
    // Queues the request unless the handle is queued already.
    void QueueRequest(SLoadRequest&& _Request);
    // At check level 2 a path to load stays inside the game's folder: it is
    // relative without a ".." segment, or lies inside the user folder
    // without one after it. Any other throws the engine's exception naming
    // the path.
    void CheckConfined(const Base::CFileName& _Path) const;
    // The master file's CRC for the path, or the null CRC.
    Base::CCRC32 GetMasterFileCRC(const Base::CFileName& _Path) const;
    // False when the check level compares files with the master file, which
    // lists the path with a CRC other than that of the open file's bytes.
    bool MatchesMasterFile(const Base::CFileName& _Path, Base::CFile& _File) const;
    // Drops the queued requests unserved, with their references.
    void DropQueuedLoads();
    void DestroyRegistries();
    void Log(const Base::CString& _strText, uint32_t _uLevel) const;

    static inline CResourceManager* s_pInstance = nullptr;

    SResourceRowLists m_Rows;
    CResourceLoaderManager* m_pLoaderManager = nullptr;
    CResourceSaverManager* m_pSaverManager = nullptr;
    CResourceImporterManager* m_pImporterManager = nullptr;
    uint32_t m_uLogChannel = 0;
    std::map<Base::CString, ResourcePosition> m_ResourceMap;
    ResourceList m_Resources;
    std::map<Base::CString, std::unique_ptr<Base::CFile>> m_Streams;
    std::deque<SLoadRequest> m_LoadQueue;
    ResourceCheck::Type m_eCheckLevel = ResourceCheck::None;
    std::unique_ptr<CTypedResourceHandle<CMasterFileData>> m_pMasterFile;
    Base::CFileName m_MasterFileName;
    Base::CDirName m_UserFolder;
    bool m_bDeferredLoading = true;
    bool m_bServing = false;
    bool m_bCommandRegistered = false;
};

template <class T> IResource* CResourceManager::CreateResourceOf()
{
    if constexpr (requires { T::CreateResource(); })
        return T::CreateResource();
    else
        return new T();
}

template <class T> CTypedResourceHandle<T> CResourceManager::GetResource(const Base::CString& _strName)
{
    ResourcePosition position;
    if (!FindPosition(MakeKey(_strName), position))
        position = AddResource(CreateResourceOf<T>(), _strName);
    return CTypedResourceHandle<T>(position);
}
} // namespace Engine
