/*
 * Finds or makes resources by key, loads them at once or through a queue, streams, saves, imports
 * and renames them, and deletes them on release. m_Resources holds the objects and m_ResourceMap
 * their positions by key; handles carry the same positions. A deferred file load goes from
 * LoadResource through the loader's CreateHandle to QueueRequest, and later Update runs the
 * loader. The load-requested flag on the resource keeps a loader from running twice, and the
 * loaded flag marks the end. Start has to come before any load, because without the registries no
 * loader is found.
 */
#include "engine/resources/ResourceManager.h"

#include "engine/resources/LoadResourceCommand.h"
#include "engine/resources/MasterFileData.h"
#include "engine/resources/ResourceImporterManager.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverManager.h"

#include "foundation/Assert.h"
#include "foundation/CommandInterpreter.h"
#include "foundation/Conversions.h"
#include "foundation/Exception.h"
#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <vector>

namespace Engine
{
namespace
{
// Clears the serving flag however the loader call ends.
class CServingGuard
{
public:
    // A flag left set after a loader threw would send later requests from outside a load to the
    // front of the queue.
    explicit CServingGuard(bool& _bServing) : m_bServing(_bServing) { m_bServing = true; }
    ~CServingGuard() { m_bServing = false; }
    CServingGuard(const CServingGuard&) = delete;
    CServingGuard& operator=(const CServingGuard&) = delete;

private:
    bool& m_bServing;
};
} // namespace

CResourceManager::CResourceManager(const SResourceRowLists& _Rows)
    : m_Rows(_Rows), m_uLogChannel(GetResourceLogCategory()),
      m_pMasterFile(std::make_unique<CTypedResourceHandle<CMasterFileData>>())
{
    // The manager constructed last becomes the instance; the destructor clears the pointer only if
    // it still names this object.
    s_pInstance = this;
}

CResourceManager::~CResourceManager()
{
    // The queued requests and the master file hold references of their own.
    DropQueuedLoads();
    m_pMasterFile->Release();
    // Does the work of Stop for a manager that was not stopped; the flag keeps the command from
    // being unregistered twice.
    if (m_bCommandRegistered)
    {
        Base::CCommandInterpreter::UnregisterCommandFactory(CLoadResourceCommandFactory::Keyword);
        m_bCommandRegistered = false;
    }
    DestroyRegistries();
    if (!m_Resources.empty())
    {
        // Handles elsewhere still refer to them: deleting them here would leave
        // those handles dangling.
        Log(Base::ConvertToString(uint32_t(m_Resources.size())) +
                " resources are still referenced when the resource manager is destroyed",
            Base::LogLevel::Error);
    }
    m_Streams.clear();
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

Base::CString CResourceManager::MakeKey(const Base::CString& _strName)
{
    Base::CString strKey(_strName);
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 can
    // have. The name data\Wall.tga gives the key DATA\WALL.TGA.
    for (char& cChar : strKey)
        cChar = char(std::toupper(static_cast<unsigned char>(cChar)));
    return strKey;
}

bool CResourceManager::Start()
{
    // A second Start begins with fresh registries instead of leaking the earlier ones.
    DestroyRegistries();

    m_pLoaderManager = new CResourceLoaderManager();
    // A failed start leaves the registries made so far in place; Stop, the destructor or the next
    // Start deletes them.
    if (!m_pLoaderManager->Start(m_Rows.m_Loaders))
        return false;
    m_pSaverManager = new CResourceSaverManager();
    if (!m_pSaverManager->Start(m_Rows.m_Savers))
        return false;
    m_pImporterManager = new CResourceImporterManager();
    if (!m_pImporterManager->Start())
        return false;

    Base::CCommandInterpreter::RegisterCommandFactory(new CLoadResourceCommandFactory());
    m_bCommandRegistered = true;

    // This needs the loader registry running, since LoadResource looks up the loader there. With
    // deferred loading the handle is valid at once, but the data is filled only when Update serves
    // the request.
    if (m_MasterFileName.IsValid())
        *m_pMasterFile = LoadResource(m_MasterFileName);
    return true;
}

void CResourceManager::Stop()
{
    if (m_bCommandRegistered)
    {
        Base::CCommandInterpreter::UnregisterCommandFactory(CLoadResourceCommandFactory::Keyword);
        m_bCommandRegistered = false;
    }
    // The manager's own references, to the master file and to the resources of
    // loads still queued (a quit during loading), are not leaks.
    DropQueuedLoads();
    m_pMasterFile->Release();

    // ReleaseResource takes a resource's key out of the map, so an entry left here means that a
    // handle outside the manager still holds its resource.
    ZK_CHECK_AS(m_ResourceMap.empty(), "m_ResourceMap.IsEmpty()", "Some resources haven't been released!!");

    DestroyRegistries();
}

void CResourceManager::DropQueuedLoads()
{
    // One by one: releasing a request may delete a resource that releases others.
    while (!m_LoadQueue.empty())
    {
        // The request leaves the queue before it is destroyed at the end of the pass, so a release
        // that comes back into the manager meets a deque that is not in the middle of a change.
        SLoadRequest request = std::move(m_LoadQueue.front());
        m_LoadQueue.pop_front();
    }
}

void CResourceManager::DestroyRegistries()
{
    // Takes the registries down in the reverse order of Start. Each pointer is set to null, so a
    // repeated call does nothing and a later lookup takes its null branch instead of using a
    // deleted registry.
    if (m_pImporterManager)
    {
        m_pImporterManager->Stop();
        delete m_pImporterManager;
        m_pImporterManager = nullptr;
    }
    if (m_pSaverManager)
    {
        m_pSaverManager->Stop();
        delete m_pSaverManager;
        m_pSaverManager = nullptr;
    }
    if (m_pLoaderManager)
    {
        m_pLoaderManager->Stop();
        delete m_pLoaderManager;
        m_pLoaderManager = nullptr;
    }
}

void CResourceManager::Log(const Base::CString& _strText, uint32_t _uLevel) const
{
    Base::CLogger::GetInstance().Log(_strText, _uLevel, m_uLogChannel);
}

bool CResourceManager::FindPosition(const Base::CString& _strKey, ResourcePosition& _Position) const
{
    auto it = m_ResourceMap.find(_strKey);
    if (it == m_ResourceMap.end())
        return false;
    _Position = it->second;
    return true;
}

ResourcePosition CResourceManager::AddResource(IResource* _pResource, const Base::CString& _strName)
{
    ZK_CHECK(_pResource != nullptr, "The resource's creation function made no resource");
    // Handles and the map keep this position, so the list type must leave positions valid when
    // other resources are added or erased.
    const ResourcePosition position = m_Resources.insert(m_Resources.end(), _pResource);
    // The name and the key must agree: ReleaseResource and RenameResource work out the key to
    // remove from the resource's name.
    _pResource->SetName(_strName);
    m_ResourceMap[MakeKey(_strName)] = position;
    return position;
}

CResourceHandle CResourceManager::GetResource(const Base::CString& _strName)
{
    ResourcePosition position;
    if (!FindPosition(MakeKey(_strName), position))
        return CResourceHandle();
    return CResourceHandle(position);
}

CMasterFileData* CResourceManager::GetMasterFileData() const
{
    return m_pMasterFile->IsValid() ? m_pMasterFile->Get() : nullptr;
}

Base::CCRC32 CResourceManager::GetMasterFileCRC(const Base::CFileName& _Path) const
{
    // The null CRC stands for "nothing to compare with"; it is also the answer while there is no
    // master file.
    const CMasterFileData* pMasterFile = GetMasterFileData();
    return pMasterFile ? pMasterFile->Get(_Path) : Base::CCRC32::Null();
}

void CResourceManager::QueueRequest(SLoadRequest&& _Request)
{
    for (const SLoadRequest& queued : m_LoadQueue)
    {
        // A resource that waits in the queue is not yet flagged as requested, so a second
        // LoadResource gets this far. The request already queued keeps its place and the new one
        // is dropped with its reader.
        if (queued.m_Handle == _Request.m_Handle)
            return;
    }
    // While a loader runs in Update, its requests go ahead of its own. If A asks for B and then C,
    // the queue becomes C, B, A, and the last one asked for is served first.
    if (m_bServing)
        m_LoadQueue.push_front(std::move(_Request));
    else
        m_LoadQueue.push_back(std::move(_Request));
}

// Works on the native form of the path, with "/" between segments. Only the check level
// UseMasterFile restricts paths; at other levels this returns at once.
void CResourceManager::CheckConfined(const Base::CFileName& _Path) const
{
    if (m_eCheckLevel != ResourceCheck::UseMasterFile)
        return;
    const Base::CString strPath = Base::ToNativePath(_Path.GetFullFileName());
    std::string_view rest(strPath);
    bool bInside = !rest.empty() && rest.front() != '/';
    if (!bInside && !m_UserFolder.IsEmpty())
    {
        Base::CString strUser = Base::ToNativePath(m_UserFolder.GetString());
        // The closing slash makes the prefix match whole folder names: with the user folder
        // /home/saves, the path /home/saves2/a.dat does not match.
        if (strUser.back() != '/')
            strUser += '/';
        if (strUser.front() == '/' && rest.substr(0, strUser.size()) == strUser)
        {
            bInside = true;
            rest.remove_prefix(strUser.size());
        }
    }
    // Compares whole segments, so a/../b is refused while a/..b passes. When find meets no further
    // slash, min turns npos into the size, and uStart then moves past the end and stops the loop.
    for (size_t uStart = 0; bInside && uStart <= rest.size();)
    {
        const size_t uEnd = std::min(rest.find('/', uStart), rest.size());
        bInside = rest.substr(uStart, uEnd - uStart) != "..";
        uStart = uEnd + 1;
    }
    if (!bInside)
        throw Base::CException("IsInsideTheGameFolder(_Path)",
                               "The resource path " + strPath + " leaves the game's folder");
}

CResourceHandle CResourceManager::LoadResource(const Base::CFileName& _Path)
{
    CheckConfined(_Path);
    // A loaded resource of the name is answered as it is: one entered with
    // SetLoaded needs neither loader nor file.
    ResourcePosition existing;
    // Both flags are tested: a resource still being loaded is flagged as requested but not as
    // loaded, and goes on to the return further down.
    if (FindPosition(MakeKey(_Path.GetFullFileName()), existing) && (*existing)->IsLoaded() &&
        (*existing)->IsLoadRequested())
    {
        (*existing)->SetFileName(_Path);
        return CResourceHandle(existing);
    }

    CResourceInfo* pInfo = m_pLoaderManager ? m_pLoaderManager->GetResourceInfo(_Path) : nullptr;
    ZK_CHECK_AS(pInfo && pInfo->m_pLoader, "pInfo && pInfo->m_pLoader",
                "No loader Found for file " + _Path.GetFullFileName());

    CResourceHandle handle = pInfo->m_pLoader->CreateHandle(_Path.GetFullFileName());
    IResource* pResource = handle.Get();
    ZK_CHECK(pResource != nullptr, "The loader's CreateHandle gave no resource");
    pResource->SetFileName(_Path);
    // Its loader has already been started or it is streamed, so the caller shares the handle and
    // no second load begins.
    if (pResource->IsLoadRequested())
        return handle;

    if (!m_bDeferredLoading)
    {
        // Set before the loader runs, so that a loader which asks for this same resource again
        // gets the handle back instead of recursing.
        pResource->m_bLoadRequested = true;
        pInfo->m_pLoader->Open(handle, _Path, *pInfo, m_eCheckLevel, GetMasterFileCRC(_Path));
        pResource->NotifyLoaded();
        return handle;
    }

    SLoadRequest request;
    // This reader stays unused: Update sees the valid file name on the resource and opens the file
    // itself.
    request.m_pReader = std::make_unique<Base::CStreamReader>();
    request.m_Handle = handle;
    request.m_LoaderKey = CResourceLoaderManager::MakeKey(_Path);
    QueueRequest(std::move(request));
    return handle;
}

CResourceHandle CResourceManager::LoadResource(const Base::CString& _strName, Base::CStreamReader& _Reader,
                                               const Base::CCRCString& _Key, uint32_t _uParameter)
{
    CResourceInfo* pInfo = m_pLoaderManager ? m_pLoaderManager->GetResourceInfo(_Key) : nullptr;
    ZK_CHECK_AS(pInfo && pInfo->m_pLoader, "pInfo && pInfo->m_pLoader",
                "No loader found for this stream (trying to load " + _strName + ")");

    CResourceHandle handle = pInfo->m_pLoader->CreateHandle(_strName);
    IResource* pResource = handle.Get();
    ZK_CHECK(pResource != nullptr, "The loader's CreateHandle gave no resource");
    if (pResource->IsLoadRequested())
        return handle;

    if (!m_bDeferredLoading)
    {
        pResource->m_bLoadRequested = true;
        const Base::CReadScope scope(_strName);
        pInfo->m_pLoader->Load(handle, _Reader, _uParameter);
        pResource->NotifyLoaded();
        return handle;
    }

    SLoadRequest request;
    // Update serves the request after this call has returned, so the request needs a reader object
    // of its own, made from the caller's.
    request.m_pReader = std::make_unique<Base::CStreamReader>(_Reader);
    request.m_Handle = handle;
    request.m_uParameter = _uParameter;
    request.m_LoaderKey = _Key;
    QueueRequest(std::move(request));
    return handle;
}

void CResourceManager::Update(float /*_fDt*/)
{
    if (m_LoadQueue.empty())
        return;

    // The reference stays good while the loader queues more requests, because adding at either end
    // of a deque does not invalidate references to its elements.
    SLoadRequest& front = m_LoadQueue.front();
    // This copy holds a reference until the function ends, so pResource can still be used after
    // the request is popped.
    const CResourceHandle handle = front.m_Handle;
    IResource* pResource = handle.Get();

    // The flag is already set when the request comes to the front a second time, or when SetLoaded
    // was called meanwhile; the loader is then skipped and the request only finished.
    if (!pResource->IsLoadRequested())
    {
        const size_t uQueueSize = m_LoadQueue.size();
        pResource->m_bLoadRequested = true;
        {
            CServingGuard serving(m_bServing);
            CResourceInfo* pInfo =
                m_pLoaderManager ? m_pLoaderManager->GetResourceInfo(front.m_LoaderKey) : nullptr;
            ZK_CHECK_AS(pInfo && pInfo->m_pLoader, "pInfo && pInfo->m_pLoader",
                        "No loader Found for file " + Base::ToNativePath(pResource->GetName()));
            CResourceLoader* pLoader = pInfo->m_pLoader;
            const Base::CFileName& fileName = pResource->GetFileName();
            if (fileName.IsValid())
            {
                // A copy, because fileName refers into the resource, and a LoadResource of the
                // same name during the load would assign to it.
                const Base::CFileName path(fileName);
                const Base::CCRC32 expectedCRC = m_eCheckLevel == ResourceCheck::UseMasterFile
                                                     ? GetMasterFileCRC(path)
                                                     : Base::CCRC32::Null();
                pLoader->Open(handle, path, *pInfo, m_eCheckLevel, expectedCRC);
            }
            else
            {
                const Base::CReadScope scope(pResource->GetName());
                pLoader->Load(handle, *front.m_pReader, front.m_uParameter);
            }
        }
        // The loader queued loads of its own (at the front): this request is
        // finished when it reaches the front again.
        if (m_LoadQueue.size() != uQueueSize)
            return;
    }

    // Pop first, so that Loaded subscribers see the queue without this request.
    SLoadRequest finished = std::move(m_LoadQueue.front());
    m_LoadQueue.pop_front();
    // SetLoaded may have announced the resource already; the test keeps the event from being
    // raised twice.
    if (!pResource->IsLoaded())
        pResource->NotifyLoaded();
}

bool CResourceManager::MatchesMasterFile(const Base::CFileName& _Path, Base::CFile& _File) const
{
    if (m_eCheckLevel != ResourceCheck::UseMasterFile)
        return true;
    const Base::CCRC32 expected = GetMasterFileCRC(_Path);
    if (expected == Base::CCRC32::Null())
        return true;
    // Read in blocks as the file opens: a few milliseconds for a track of
    // minutes, before its first sound.
    std::vector<uint8_t> block(256 * 1024);
    // The register starts with all bits set, is carried from block to block and is inverted at the
    // end, so the blocks give the same CRC as one pass. A file of 600000 bytes is read as 262144,
    // 262144 and 75712 bytes.
    uint32_t uRegister = 0xFFFFFFFFu;
    for (uint32_t uOffset = 0; uOffset < _File.GetSize();)
    {
        const uint32_t uRead = _File.ReadTo(block.data(), uOffset, uint32_t(block.size()));
        if (uRead == 0)
            break;
        uRegister = Base::CCRC32::Run(uRegister, block.data(), uRead);
        uOffset += uRead;
    }
    // The check has moved through the file, so it is rewound before the loader's OpenStream gets
    // it.
    _File.SetPosition(0);
    return Base::CCRC32(~uRegister) == expected;
}

CResourceHandle CResourceManager::StreamResource(const Base::CFileName& _Path)
{
    CheckConfined(_Path);
    CResourceInfo* pInfo = m_pLoaderManager ? m_pLoaderManager->GetResourceInfo(_Path) : nullptr;
    ZK_CHECK_AS(pInfo && pInfo->m_pLoader, "!pInfo || pInfo->m_pLoader != NULL",
                "No loader for this type of file");

    const Base::CString strFullName = _Path.GetFullFileName();
    const Base::CString strKey = MakeKey(strFullName);
    // Makes an empty slot for a path not yet streamed. The reference stays valid when CreateHandle
    // or OpenStream adds other streams, since map insertions do not move elements.
    std::unique_ptr<Base::CFile>& pFile = m_Streams[strKey];
    if (!pFile)
    {
        pFile = std::make_unique<Base::CFile>();
        if (!pFile->OpenForRead(_Path, false))
            Log("Cannot open " + Base::ToNativePath(strFullName) + " for streaming", Base::LogLevel::Warning);
        else if (!MatchesMasterFile(_Path, *pFile))
        {
            // The slot must go before the throw; otherwise the next call for this path would find
            // the file there and skip the comparison. pFile must not be used after this line.
            m_Streams.erase(strKey);
            throw Base::CException("_checkLevel != ResourceCheck::UseMasterFile || _crcFromMasterFile == dataCRC || "
                                   "_crcFromMasterFile == Base::CCRC32::Null()",
                                   Base::ToNativePath(strFullName) + " : File data is corrupted");
        }
    }

    CResourceHandle handle = pInfo->m_pLoader->CreateHandle(strFullName);
    IResource* pResource = handle.Get();
    ZK_CHECK(pResource != nullptr, "The loader's CreateHandle gave no resource");
    if (!pResource->IsLoadRequested())
    {
        pInfo->m_pLoader->OpenStream(handle, *pFile);
        pResource->m_bStreamed = true;
        // ReleaseResource builds the key of the stream from this file name, so it has to be the
        // path under which the file was entered in m_Streams.
        pResource->SetFileName(_Path);
        pResource->m_bLoadRequested = true;
    }
    return handle;
}

Base::CCRC32 CResourceManager::SaveResource(const CResourceHandle& _Handle, const Base::CFileName& _Path)
{
    CResourceInfo* pInfo = m_pSaverManager ? m_pSaverManager->GetResourceInfo(_Path) : nullptr;
    ZK_CHECK_AS(pInfo && pInfo->m_pSaver, "!pResourceInfo || pResourceInfo->m_pSaver != NULL",
                "No Saver for this type of file");
    ZK_CHECK(_Handle.IsValid(), "Cannot save an invalid resource handle");

    bool bSaved = false;
    const Base::CCRC32 crc = pInfo->m_pSaver->SaveToFile(_Handle, _Path, *pInfo, &bSaved);
    if (!bSaved)
    {
        // The old file is untouched: the resource keeps its file name and the
        // master file its CRC.
        const int iError = errno;
        Log("Resource " + Base::ToNativePath(_Handle.Get()->GetName()) + " could not be saved to " +
                Base::ToNativePath(_Path.GetFullFileName()),
            Base::LogLevel::Error);
        errno = iError;
        return Base::CCRC32::Null();
    }

    _Handle.Get()->SetFileName(_Path);
    CMasterFileData* pMasterFile = GetMasterFileData();
    // The master file cannot list itself: entering its CRC would change the data that was just
    // written. For other files the entry is made in the loaded data, and SaveMasterFile writes it
    // out.
    if (pMasterFile && _Path != m_MasterFileName)
        pMasterFile->Set(_Path, crc);
    return crc;
}

void CResourceManager::SaveMasterFile()
{
    if (m_pMasterFile->IsValid())
        SaveResource(*m_pMasterFile, m_MasterFileName);
}

CResourceHandle CResourceManager::ImportResource(CResourceImporterOptions& _Options)
{
    CResourceImporter* pImporter = m_pImporterManager ? m_pImporterManager->GetImporter(_Options) : nullptr;
    ZK_CHECK_AS(pImporter, "pResourceImporter", "No Importer for this type of file");

    CResourceHandle handle = pImporter->Import(_Options);
    // An importer's invalid handle is returned unmapped. A valid one takes over its key even when
    // another resource had it; that resource lives on for its handles but is no longer found by
    // name.
    if (handle.IsValid())
        m_ResourceMap[MakeKey(handle.Get()->GetName())] = handle.GetPosition();
    return handle;
}

void CResourceManager::SetLoaded(const CResourceHandle& _Handle)
{
    IResource* pResource = _Handle.Get();
    ZK_CHECK(pResource != nullptr, "Only a valid handle can be entered as loaded");
    if (pResource->IsLoaded())
        return;
    // LoadResource answers a resource without loader or file only when both flags are set, so the
    // request flag is set here too.
    pResource->m_bLoadRequested = true;
    pResource->NotifyLoaded();
}

void CResourceManager::RenameResource(const CResourceHandle& _Handle, const Base::CString& _strNewName)
{
    ZK_CHECK(_Handle.IsValid(), "Cannot rename an invalid resource handle");
    IResource* pResource = _Handle.Get();
    const Base::CString strOldKey = MakeKey(pResource->GetName());
    const Base::CString strNewKey = MakeKey(_strNewName);
    // Keys ignore letter case, so a new name that differs only in case ends here and the old
    // spelling stays.
    if (strOldKey == strNewKey)
        return;

    // A name that another live resource holds stays with it: taking it would
    // leave that resource unreachable by name (a later load would make a
    // second one). The renamed resource keeps its old name and key.
    auto taken = m_ResourceMap.find(strNewKey);
    if (taken != m_ResourceMap.end() && taken->second != _Handle.GetPosition())
    {
        Log("Cannot rename " + pResource->GetName() + " to " + _strNewName +
                ": another resource has that name",
            Base::LogLevel::Warning);
        return;
    }
    m_ResourceMap[strNewKey] = _Handle.GetPosition();
    pResource->SetName(_strNewName);
    // The old key may by now lead to another resource that was imported onto it, so it is erased
    // only while it still leads to this one.
    auto old = m_ResourceMap.find(strOldKey);
    if (old != m_ResourceMap.end() && old->second == _Handle.GetPosition())
        m_ResourceMap.erase(old);
}

void CResourceManager::ReleaseResource(ResourcePosition _Position)
{
    // Read first, because erasing the list entry invalidates _Position.
    IResource* pResource = *_Position;

    // Its key goes only while it still names this resource (another resource
    // may have been renamed or imported onto it).
    auto key = m_ResourceMap.find(MakeKey(pResource->GetName()));
    if (key != m_ResourceMap.end() && key->second == _Position)
        m_ResourceMap.erase(key);
    // Both entries are gone before the delete, so releases or lookups made by the destructor
    // cannot reach the dying resource through the manager.
    m_Resources.erase(_Position);

    Base::CString strStreamKey;
    // The file name lives in the resource, so the stream's key has to be taken before the delete.
    if (pResource->IsStreamed())
        strStreamKey = MakeKey(pResource->GetFileName().GetFullFileName());

    // Deleting may release further resources (a pack's handles).
    delete pResource;

    if (!strStreamKey.IsEmpty())
    {
        auto stream = m_Streams.find(strStreamKey);
        // Asked after the delete, so that a reference the resource itself held no longer counts; a
        // file others still use stays open.
        if (stream != m_Streams.end() && !stream->second->IsReferenced())
            m_Streams.erase(stream);
    }
}
} // namespace Engine
