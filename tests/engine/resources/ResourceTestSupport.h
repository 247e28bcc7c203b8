#pragma once

// Fakes for the resource system's tests: small resources, loaders that record
// their calls (one of them loads further resources), savers, and a fixture that
// runs a started resource manager with them registered.

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverManager.h"

#include "foundation/Buffer.h"
#include "foundation/File.h"
#include "foundation/Logger.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ResourceTest
{
// The four little-endian bytes of a value, as text.
inline std::string U32(uint32_t _uValue)
{
    std::string strBytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        strBytes[size_t(i)] = char(_uValue >> (8 * i));
    return strBytes;
}

inline Base::CBuffer BufferOf(const std::string& _strBytes)
{
    Base::CBuffer buffer;
    buffer.Assign(_strBytes.data(), uint32_t(_strBytes.size()));
    return buffer;
}

// Calls of the fake loaders and savers, as "Load <name> <size>" and so on.
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

class CFakeResource : public Engine::IResource
{
    ZK_DECLARE_TYPE(CFakeResource, Engine::IResource)

    CFakeResource() { ++LiveCount(); }
    ~CFakeResource() override { --LiveCount(); }
    static CFakeResource* CreateResource() { return new CFakeResource(); }
    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }

    std::string m_strText;
    uint32_t m_uSize = 0;
    std::vector<Engine::CResourceHandle> m_Children;
    std::unique_ptr<Base::CStreamReader> m_pStreamReader;
};

class COtherResource : public Engine::IResource
{
    ZK_DECLARE_TYPE(COtherResource, Engine::IResource)
};

// Reads the whole data as text.
class CFakeLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CFakeLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override
    {
        Engine::CTypedResourceHandle<CFakeResource> handle(_Handle);
        handle->m_strText = _Reader.Read(_uSize);
        handle->m_uSize = _uSize;
        Calls().push_back("Load " + handle->GetName() + " " + std::to_string(_uSize));
    }
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().GetResource<CFakeResource>(_strName);
    }
};

// Each line of the data names a file that is loaded in turn.
class CNestingLoader : public CFakeLoader
{
    ZK_DECLARE_TYPE(CNestingLoader, CFakeLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override
    {
        CFakeLoader::Load(_Handle, _Reader, _uSize);
        Engine::CTypedResourceHandle<CFakeResource> handle(_Handle);
        std::vector<Base::CString> paths;
        Base::CString(handle->m_strText).Split(paths, "\n");
        for (const Base::CString& strPath : paths)
        {
            if (!strPath.IsEmpty())
                handle->m_Children.push_back(GetResourceManager().LoadResource(Base::CFileName(strPath)));
        }
    }
};

// Streams: keeps a reader on the file.
class CStreamingLoader : public CFakeLoader
{
    ZK_DECLARE_TYPE(CStreamingLoader, CFakeLoader)

    void OpenStream(const Engine::CResourceHandle& _Handle, Base::CFile& _File) override
    {
        Engine::CTypedResourceHandle<CFakeResource> handle(_Handle);
        handle->m_pStreamReader = std::make_unique<Base::CStreamReader>(_File);
        Calls().push_back("OpenStream " + handle->GetName());
    }
};

class COtherLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(COtherLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle&, Base::CStreamReader&, uint32_t) override {}
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override
    {
        return GetResourceManager().GetResource<COtherResource>(_strName);
    }
};

class CFakeSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(CFakeSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override
    {
        Engine::CTypedResourceHandle<CFakeResource> handle(_Handle);
        _Writer.Write(Base::CString(handle->m_strText));
        Calls().push_back("Save " + handle->GetName());
    }
};

// True when a record holding the text was logged at the level.
inline bool LoggedAt(const std::string& _strText, uint32_t _uLevel)
{
    for (const Base::CLogger::CLog& log : Base::CLogger::GetInstance().GetLogs())
    {
        if (log.m_uLevel == _uLevel && log.m_strText.find(_strText) != std::string::npos)
            return true;
    }
    return false;
}

inline std::string ReadFile(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& _strPath, const std::string& _strBytes)
{
    std::ofstream file(_strPath, std::ios::binary | std::ios::trunc);
    file.write(_strBytes.data(), std::streamsize(_strBytes.size()));
}

// A started manager with the fake formats registered:
//   "tvkfake"  text, header,  CFakeLoader + CFakeSaver
//   "fake"     no header,     CFakeLoader + CFakeSaver
//   "nest"     no header,     CNestingLoader
//   "stream"   no header,     CStreamingLoader
//   "other"    no header,     COtherLoader
class CResourceManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Calls().clear();
        m_strDir = TestSupport::MakeTempDir(testing::UnitTest::GetInstance()->current_test_info()->name());
        StartManager();
    }

    // A new manager, given the check level and the master file name, started
    // with the fake formats registered.
    void StartManager(Engine::ResourceCheck::Type _eLevel = Engine::ResourceCheck::None,
                      const Base::CFileName& _MasterFile = Base::CFileName())
    {
        m_pManager = std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
        m_pManager->SetCheckLevel(_eLevel);
        m_pManager->SetMasterFileName(_MasterFile);
        // At check level 2 the test's folder holds the files, as the user folder would.
        m_pManager->SetUserFolder(Base::CDirName(Base::CString(m_strDir)));
        ASSERT_TRUE(m_pManager->Start());
        RegisterFakes();
    }

    void RegisterFakes()
    {
        Register("tvkfake", true, new CFakeLoader(), new CFakeSaver());
        Register("fake", false, new CFakeLoader(), new CFakeSaver());
        Register("nest", false, new CNestingLoader(), nullptr);
        Register("stream", false, new CStreamingLoader(), nullptr);
        Register("other", false, new COtherLoader(), nullptr);
    }

    void TearDown() override
    {
        if (!m_pManager)
            return;
        for (const char* pExtension : {"tvkfake", "fake", "nest", "stream", "other"})
        {
            m_pManager->GetLoaderManager()->UnregisterLoader(pExtension);
            if (m_pManager->GetSaverManager()->GetResourceInfo(Base::CCRCString(pExtension)))
                m_pManager->GetSaverManager()->UnregisterSaver(pExtension);
        }
        m_pManager->Stop();
        m_pManager.reset();
        EXPECT_EQ(CFakeResource::LiveCount(), 0);
    }

    void Register(const char* _pExtension, bool _bHeader, Engine::CResourceLoader* _pLoader,
                  Engine::CResourceSaver* _pSaver)
    {
        m_pManager->GetLoaderManager()->RegisterLoader(
            _pExtension, new Engine::CResourceInfo(0, "tvk", "fake", 1, _bHeader, _pLoader, nullptr));
        if (_pSaver)
            m_pManager->GetSaverManager()->RegisterSaver(
                _pExtension, new Engine::CResourceInfo(0, "tvk", "fake", 1, _bHeader, nullptr, _pSaver));
    }

    // The path of a file in the test's folder.
    std::string PathOf(const std::string& _strName) const { return m_strDir + "/" + _strName; }
    Base::CFileName FileOf(const std::string& _strName) const { return Base::CFileName(PathOf(_strName)); }

    // Serves every queued request.
    void Drain()
    {
        for (int i = 0; i < 1000 && m_pManager->GetQueuedLoadCount() > 0; ++i)
            m_pManager->Update(0.0f);
    }

    std::string m_strDir;
    std::unique_ptr<Engine::CResourceManager> m_pManager;
};

// Counts the Loaded events of a resource.
class CLoadedCounter : public Engine::IResource::LoadedSubscriber
{
public:
    void operator()() override { ++m_iCount; }
    int m_iCount = 0;
};
} // namespace ResourceTest
