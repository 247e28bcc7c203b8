#pragma once

// A started resource manager with the game layer's and the game's rows
// registered (loaders and savers), for the tests of the game's formats, and
// text helpers for documents without resource header.

#include "towerdefense/formats/ResourceRows.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include "tests/game/GameResourceTest.h"

#include <memory>
#include <string>

namespace TDTest
{
class CTDFormatTest : public GameTestSupport::CGameResourceTest
{
protected:
    void SetUp() override
    {
        CGameResourceTest::SetUp();
        Game::RegisterLoaderRows(*m_pManager, TD::GetLoaderRows());
        Game::RegisterSaverRows(*m_pManager, TD::GetSaverRows());
    }
    void TearDown() override
    {
        Game::UnregisterLoaderRows(*m_pManager, TD::GetLoaderRows());
        Game::UnregisterSaverRows(*m_pManager, TD::GetSaverRows());
        CGameResourceTest::TearDown();
    }

    // Writes the data after the header of the extension's row.
    Base::CFileName WriteTD(const std::string& _strName, const std::string& _strData) const
    {
        const Base::CFileName file = FileOf(_strName);
        const Game::SLoaderRow* pRow = TD::FindResourceRow(file.GetExtension().GetString());
        EXPECT_NE(pRow, nullptr) << _strName;
        EXPECT_TRUE(Game::WriteTextResource(Base::CString(_strData), *pRow, file));
        return file;
    }
};

// The text parsed into a document.
inline std::unique_ptr<Engine::CTvkDocument> Parse(const std::string& _strText)
{
    Base::CBuffer text;
    text.Append(_strText.data(), uint32_t(_strText.size()));
    Base::CStreamReader reader(text);
    auto pDocument = std::make_unique<Engine::CTvkDocument>();
    pDocument->Read(reader);
    return pDocument;
}

// The data part of a text resource file: what follows the header's eight lines.
inline std::string DataPart(const std::string& _strFile)
{
    size_t uPos = 0;
    for (int i = 0; i < 8 && uPos != std::string::npos; ++i)
    {
        uPos = _strFile.find("\r\n", uPos);
        if (uPos != std::string::npos)
            uPos += 2;
    }
    return uPos == std::string::npos ? std::string() : _strFile.substr(uPos);
}
} // namespace TDTest
