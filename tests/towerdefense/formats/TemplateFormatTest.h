#pragma once

// The game started on TestGame (its template rows registered), with loaders
// that read nothing for the files templates name (skins, animations, 2D
// collision, effects, trails, materials, sounds and modifiers; their files
// only need to exist), in a fresh folder per test.
//
// Templates are loaded deferred, as the game loads them, and the queue is
// drained: the files a template names are requested while it is read and
// served after it.

#include "towerdefense/formats/ResourceRows.h"

#include "game/ModifierData.h"

#include "engine/render/Material.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Localizer.h"
#include "engine/sound/Sound.h"

#include "foundation/Logger.h"
#include "foundation/NativePath.h"

#include "tests/support/CheckFailure.h"
#include "tests/support/TestGame.h"
#include "tests/towerdefense/formats/FakeEngineLoaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace FormatsTest
{
class CTemplateFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_strDir = TestSupport::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_pGame = TestSupport::CTestGame::Create();
        ASSERT_TRUE(m_pGame->InitDefault());
        m_pGame->RunStartUp();
        m_pManager = m_pGame->GetResourceManager();
        ASSERT_NE(m_pManager, nullptr);
        RegisterFakeEngineLoaders(*m_pManager);
        Engine::CResourceLoaderManager& loaders = *m_pManager->GetLoaderManager();
        const auto add = [&loaders](const char* _pExtension, Engine::CResourceLoader* _pLoader)
        {
            loaders.RegisterLoader(_pExtension, new Engine::CResourceInfo(Engine::ResourceEncoding::Text, "",
                                                                          "", 1, false, _pLoader, nullptr));
        };
        add("tvkmaterial", new CFakeLoader<Engine::CMaterial>());
        add("wav", new CFakeLoader<Engine::CSound>());
        add("tvkmodifier", new CFakeLoader<Game::CModifierData>());
    }
    void TearDown() override
    {
        if (m_pGame && m_pGame->GetLocalizer())
            m_pGame->GetLocalizer()->SetLocalizedTexts({});
        TestSupport::DestroyTestGame();
    }

    // The localizer's table, made empty and put in place.
    Engine::CLocalizedTexts& UseTextTable()
    {
        m_pGame->GetLocalizer()->SetLocalizedTexts(
            m_pManager->GetResource<Engine::CLocalizedTexts>("Texts.tvklocalizedtexts"));
        return *m_pGame->GetLocalizer()->GetLocalizedTexts().Get();
    }

    Base::CFileName FileOf(const std::string& _strName) const
    {
        return Base::CFileName(m_strDir + "/" + _strName);
    }
    // The path as files hold it (backslashes).
    std::string PathOf(const std::string& _strName) const { return FileOf(_strName).GetFullFileName(); }

    // An empty file, for the loaders that read nothing; its path.
    std::string Touch(const std::string& _strName) const
    {
        std::ofstream(Base::ToNativePath(PathOf(_strName)));
        return PathOf(_strName);
    }

    // Writes a template file: the header of its extension's row, then the
    // tree "ROOT" whose children are the lines given (one tab is added before
    // each line, "\r\n" after it).
    Base::CFileName Write(const std::string& _strName, const std::vector<std::string>& _Lines) const
    {
        std::string strData = "ROOT \r\n{\r\n";
        for (const std::string& strLine : _Lines)
            strData += "\t" + strLine + "\r\n";
        strData += "}\r\n";
        return WriteData(_strName, strData);
    }
    Base::CFileName WriteData(const std::string& _strName, const std::string& _strData) const
    {
        const Base::CFileName file = FileOf(_strName);
        const Game::SLoaderRow* pRow = TD::FindResourceRow(file.GetExtension().GetString());
        EXPECT_NE(pRow, nullptr) << _strName;
        if (pRow)
        {
            EXPECT_TRUE(Game::WriteTextResource(Base::CString(_strData), *pRow, file));
        }
        return file;
    }

    // Loads the file deferred and serves the queue.
    template <class T> Engine::CTypedResourceHandle<T> Load(const Base::CFileName& _File)
    {
        m_pManager->SetDeferredLoading(true);
        Engine::CTypedResourceHandle<T> handle = m_pManager->LoadResource(_File);
        Drain();
        EXPECT_TRUE(handle.IsValid() && handle->IsLoaded()) << _File.GetFullFileName();
        return handle;
    }
    void Drain()
    {
        for (int i = 0; i < 1000 && m_pManager->GetQueuedLoadCount() > 0; ++i)
            m_pManager->Update(0.0f);
    }

    // Saves the resource under the name and answers the data part of the file
    // (what follows the header's eight lines).
    std::string Save(const Engine::CResourceHandle& _Handle, const std::string& _strName) const
    {
        const Base::CFileName file = FileOf(_strName);
        m_pManager->SaveResource(_Handle, file);
        std::ifstream stream(Base::ToNativePath(file.GetFullFileName()), std::ios::binary);
        const std::string strFile((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        size_t uPos = 0;
        for (int i = 0; i < 8 && uPos != std::string::npos; ++i)
        {
            uPos = strFile.find("\r\n", uPos);
            if (uPos != std::string::npos)
                uPos += 2;
        }
        EXPECT_NE(uPos, std::string::npos) << _strName;
        return uPos == std::string::npos ? std::string() : strFile.substr(uPos);
    }

    // The data part a saver writes for the lines given (see Write).
    static std::string Tree(const std::vector<std::string>& _Lines)
    {
        std::string strData = "ROOT \r\n{\r\n";
        for (const std::string& strLine : _Lines)
            strData += "\t" + strLine + "\r\n";
        return strData + "}\r\n";
    }

    // The warnings logged since the test began that hold the text.
    size_t CountWarnings(const std::string& _strText) const
    {
        size_t uCount = 0;
        for (const std::string& strLine : m_LogLines.m_Lines)
        {
            if (strLine.find("[Warning] ") != std::string::npos &&
                strLine.find(_strText) != std::string::npos)
                ++uCount;
        }
        return uCount;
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
    TestSupport::CTestGame* m_pGame = nullptr;
    Engine::CResourceManager* m_pManager = nullptr;
};
} // namespace FormatsTest
