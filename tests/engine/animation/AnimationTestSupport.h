#pragma once

// Helpers of the animation tests: a handler that records its calls, a fixture
// that runs the test application's start-up (resource manager with the
// engine's rows, animation player with the engine's handlers, optionally a
// recording sound player), and loads of text held in memory.

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/TvkAnimationLoader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"
#include "tests/support/AppTestSupport.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace AnimationTest
{
// A handler of its own name and id that records "<name> PreProcess|Process <first parameter>".
class CRecordingHandler : public Engine::CAnimationMessageHandler
{
public:
    CRecordingHandler(const char* _pName, int32_t _iId, std::vector<std::string>& _Calls)
        : CAnimationMessageHandler(_iId), m_strName(_pName), m_Calls(_Calls)
    {
    }
    const Base::CString& GetName() const override { return m_strName; }
    void Process(const Engine::CAnimationMessage& _message) override
    {
        m_Calls.push_back(m_strName + " Process " + FirstParameter(_message));
    }
    void PreProcess(Engine::CAnimationMessage* _pMessage) override
    {
        m_Calls.push_back(m_strName + " PreProcess " + FirstParameter(*_pMessage));
    }

private:
    static std::string FirstParameter(const Engine::CAnimationMessage& _Message)
    {
        return _Message.m_ParamArray.empty() ? std::string() : std::string(_Message.m_ParamArray[0]);
    }

    Base::CString m_strName;
    std::vector<std::string>& m_Calls;
};

// Makes a folder the current one for its lifetime.
class CCurrentFolder
{
public:
    explicit CCurrentFolder(const std::string& _strFolder) : m_Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(_strFolder);
    }
    ~CCurrentFolder() { std::filesystem::current_path(m_Previous); }
    CCurrentFolder(const CCurrentFolder&) = delete;
    CCurrentFolder& operator=(const CCurrentFolder&) = delete;

private:
    std::filesystem::path m_Previous;
};

inline std::string ReadFile(const std::string& _strPath)
{
    std::ifstream File(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& _strPath, const std::string& _strText)
{
    std::ofstream File(_strPath, std::ios::binary);
    File << _strText;
}

// The test application after its start-up, loading at once. The extension
// "rawanimation" reads animations without the resource header.
class CAnimationAppTest : public testing::Test
{
protected:
    void SetUp() override { StartApplication(true); }
    void TearDown() override { StopApplication(); }

    void StartApplication(bool _bWithSoundPlayer)
    {
        m_pApplication = AppTest::CTestApplication::Create();
        m_pApplication->m_bWithSoundPlayer = _bWithSoundPlayer;
        ASSERT_TRUE(m_pApplication->InitDefault());
        m_pApplication->RunStartUp();
        ASSERT_NE(Player(), nullptr);
        Manager().SetDeferredLoading(false);
        Manager().GetLoaderManager()->RegisterLoader(
            "rawanimation", new Engine::CResourceInfo(Engine::ResourceEncoding::Text, "tvk", "animation", 1,
                                                      false, new Engine::CTvkAnimationLoader(), nullptr));
        m_strDir = TestSupport::MakeTempDir("animation");
    }
    void StopApplication()
    {
        if (!m_pApplication)
            return;
        Manager().GetLoaderManager()->UnregisterLoader("rawanimation");
        AppTest::DestroyApplication();
        m_pApplication = nullptr;
    }

    Engine::CResourceManager& Manager() const { return *m_pApplication->GetResourceManager(); }
    Engine::CAnimationPlayer* Player() const { return m_pApplication->GetAnimationPlayer(); }
    std::string PathOf(const std::string& _strName) const { return m_strDir + "/" + _strName; }

    // Loads the text (without header) with the loader of the extension, at once.
    Engine::CResourceHandle LoadText(const std::string& _strExtension, const std::string& _strText)
    {
        Base::CBuffer Buffer;
        Buffer.Assign(_strText.data(), uint32_t(_strText.size()));
        Base::CStreamReader Reader(Buffer);
        const std::string strName = "memory" + std::to_string(++m_iLoads) + "." + _strExtension;
        return Manager().LoadResource(strName, Reader, Base::CCRCString(_strExtension), Buffer.GetSize());
    }
    // The same for a ROOT tree of the given lines.
    Engine::CResourceHandle LoadTree(const std::string& _strExtension, const std::string& _strLines)
    {
        return LoadText(_strExtension, "ROOT \r\n{\r\n" + _strLines + "}\r\n");
    }

    AppTest::CTestApplication* m_pApplication = nullptr;
    std::string m_strDir;
    int m_iLoads = 0;
};
} // namespace AnimationTest
