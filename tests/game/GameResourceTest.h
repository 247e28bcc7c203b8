#pragma once

// A started resource manager with the game layer's rows registered, in a
// fresh folder per test, for the format tests.

#include "game/ResourceRows.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/resources/ResourceLoaderManager.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace GameTestSupport
{
class CGameResourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strDir = TestSupport::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_pManager = std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
        // At check level 2 the test's folder holds the files, as the user folder would.
        m_pManager->SetUserFolder(Base::CDirName(Base::CString(m_strDir)));
        ASSERT_TRUE(m_pManager->Start());
        Game::RegisterLoaderRows(*m_pManager, Game::GetGameLayerLoaderRows());
        Game::RegisterSaverRows(*m_pManager, Game::GetGameLayerSaverRows());
    }
    void TearDown() override
    {
        Game::UnregisterLoaderRows(*m_pManager, Game::GetGameLayerLoaderRows());
        Game::UnregisterSaverRows(*m_pManager, Game::GetGameLayerSaverRows());
        m_pManager->Stop();
        m_pManager.reset();
    }

    Base::CFileName FileOf(const std::string& _strName) const { return Base::CFileName(m_strDir + "/" + _strName); }

    // Writes the data after the header of the extension's row.
    Base::CFileName Write(const std::string& _strName, const std::string& _strData) const
    {
        const Base::CFileName file = FileOf(_strName);
        const Game::SLoaderRow* pRow = Game::FindRow(Game::GetGameLayerLoaderRows(), file.GetExtension().GetString());
        EXPECT_NE(pRow, nullptr) << _strName;
        EXPECT_TRUE(Game::WriteTextResource(Base::CString(_strData), *pRow, file));
        return file;
    }

    // Loads the file, deferred or at once; a deferred load is served by one
    // update (the loads it starts stay queued, and the resource announces its
    // end only after them).
    template <class T> Engine::CTypedResourceHandle<T> Load(const Base::CFileName& _File, bool _bDeferred)
    {
        m_pManager->SetDeferredLoading(_bDeferred);
        Engine::CTypedResourceHandle<T> handle = m_pManager->LoadResource(_File);
        if (_bDeferred)
            m_pManager->Update(0.0f);
        m_pManager->SetDeferredLoading(true);
        EXPECT_TRUE(handle.IsValid() && (handle->IsLoaded() || m_pManager->GetQueuedLoadCount() > 0))
            << _File.GetFullFileName();
        return handle;
    }

    static std::string ReadFile(const Base::CFileName& _File)
    {
        std::ifstream file(Base::ToNativePath(_File.GetFullFileName()), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // True when a line holding the text was logged at the level ("Warning",
    // "Error") during the test.
    bool LoggedAt(const std::string& _strText, const std::string& _strLevel) const
    {
        for (const std::string& strLine : m_LogLines.m_Lines)
        {
            if (strLine.find("[" + _strLevel + "] ") != std::string::npos &&
                strLine.find(_strText) != std::string::npos)
                return true;
        }
        return false;
    }

    struct SLogLines : Base::CLogger::LineSubscriber
    {
        SLogLines() { Base::CLogger::GetInstance().SubscribeToLines(this); }
        ~SLogLines() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
        void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }
        std::vector<std::string> m_Lines;
    };
    SLogLines m_LogLines;

    std::string m_strDir;
    std::unique_ptr<Engine::CResourceManager> m_pManager;
};
} // namespace GameTestSupport
