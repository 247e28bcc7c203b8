// The stamp step: every text tree under <sources>/Data (a file whose
// extension's loader record is a text format, "tvk..." or "pvkproj") is read
// and written again with CR LF line ends, after its record's resource header
// when it has one. A file that does not read (unbalanced braces, a value the
// format cannot hold) stops the build.
//
// An instruction set's source-only lines ("RestsOffScreen", a window meant to
// rest off screen; tools/check/GuiCheck.cpp) are left out.
//
// Localized texts are written as Latin-1, the game's characters: the UTF-8
// source's characters up to U+00FF become single bytes; a character above
// stops the build naming the text's identifier.
//
// A level's waves may be written as groups of creeps ("Send 4 Grunt at 10
// every 3"): they are expanded into the game's entries first (WaveSource.h).
// The story line's last level info gets the unlock of the challenges
// (StoryEnd.h).

#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/SourceTree.h"
#include "tools/stamp/StoryEnd.h"
#include "tools/stamp/WaveSource.h"

#include "game/ResourceRows.h"

#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Buffer.h"
#include "foundation/FileName.h"
#include "foundation/StreamReader.h"

#include <cstdint>
#include <cstdio>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
// The UTF-8 text as Latin-1; false on a character above U+00FF or a broken
// sequence.
bool ToLatin1(const std::string& _strUtf8, std::string& _strLatin1)
{
    _strLatin1.clear();
    for (size_t i = 0; i < _strUtf8.size(); ++i)
    {
        const unsigned char uByte = static_cast<unsigned char>(_strUtf8[i]);
        if (uByte < 0x80)
        {
            _strLatin1 += char(uByte);
            continue;
        }
        // Two-byte sequences of U+0080 to U+00FF only: C2 or C3, then a continuation.
        if ((uByte != 0xC2 && uByte != 0xC3) || i + 1 >= _strUtf8.size())
            return false;
        const unsigned char uNext = static_cast<unsigned char>(_strUtf8[i + 1]);
        if ((uNext & 0xC0) != 0x80)
            return false;
        _strLatin1 += char(((uByte & 0x03) << 6) | (uNext & 0x3F));
        ++i;
    }
    return true;
}

// The first character of the UTF-8 text that Latin-1 lacks: its line
// (1-based) and "U+1F404", or "a byte that is not UTF-8"; line 0 when none.
int FirstNonLatin1(const std::string& _strUtf8, std::string& _strCharacter)
{
    int iLine = 1;
    for (size_t i = 0; i < _strUtf8.size(); ++i)
    {
        const unsigned char uByte = static_cast<unsigned char>(_strUtf8[i]);
        if (uByte == '\n')
            ++iLine;
        if (uByte < 0x80)
            continue;
        const size_t uLength = uByte >= 0xF0 && uByte < 0xF8 ? 4 : uByte >= 0xE0 ? 3 : uByte >= 0xC0 ? 2 : 0;
        uint32_t uCode = uLength == 4 ? (uByte & 0x07) : uLength == 3 ? (uByte & 0x0F) : (uByte & 0x1F);
        bool bRead = uLength != 0 && i + uLength <= _strUtf8.size();
        for (size_t n = 1; bRead && n < uLength; ++n)
        {
            const unsigned char uNext = static_cast<unsigned char>(_strUtf8[i + n]);
            bRead = (uNext & 0xC0) == 0x80;
            uCode = (uCode << 6) | (uNext & 0x3F);
        }
        if (bRead && uCode <= 0xFF && uCode >= 0x80)
        {
            i += uLength - 1;
            continue;
        }
        char szCode[16];
        std::snprintf(szCode, sizeof(szCode), "U+%04X", unsigned(uCode));
        _strCharacter = bRead ? szCode : "a byte that is not UTF-8";
        return iLine;
    }
    return 0;
}

// Every value of the tree as Latin-1; the name of the first one that is not.
bool ConvertToLatin1(Engine::CTvkNode* _pNode, std::string& _strFaulty)
{
    for (; _pNode; _pNode = _pNode->GetNextSibling())
    {
        std::string strLatin1;
        if (!ToLatin1(_pNode->GetValue().c_str(), strLatin1))
        {
            const Engine::CTvkNode* pParent = _pNode->GetParent();
            const Engine::CTvkNode* pIdentifier = pParent ? pParent->FindChild("Identifier") : nullptr;
            _strFaulty = pIdentifier ? pIdentifier->GetValue().c_str() : _pNode->GetName().c_str();
            return false;
        }
        _pNode->SetValue(strLatin1.c_str());
        if (!ConvertToLatin1(_pNode->GetFirstChild(), _strFaulty))
            return false;
    }
    return true;
}

// Removes the lines of source-only keys (a window's "RestsOffScreen", which
// only the check step reads) from the tree.
void StripSourceOnlyKeys(Engine::CTvkNode* _pNode)
{
    for (Engine::CTvkNode* pChild = _pNode->GetFirstChild(); pChild;)
    {
        Engine::CTvkNode* pNext = pChild->GetNextSibling();
        if (pChild->GetName() == "RestsOffScreen")
            _pNode->DeleteChild(pChild);
        else
            StripSourceOnlyKeys(pChild);
        pChild = pNext;
    }
}
} // namespace

bool StampText(Engine::CResourceManager& _Manager, const std::string& _strName, const std::string& _strText)
{
    const Engine::CResourceInfo* pInfo = FindRecord(_Manager, _strName);
    if (!IsTextTree(pInfo))
        return Fail(_strName + " is not a text tree of a registered format");
    // Braces must pair up, one per line, and nothing may follow the root's block.
    CSourceTree tree;
    std::string strError;
    int iLine = 0;
    if (!tree.Read(_strText, strError, iLine))
    {
        CSourceScope scope(_strName, iLine);
        return Fail(strError);
    }

    Base::CBuffer buffer;
    buffer.Append(reinterpret_cast<const uint8_t*>(_strText.data()), _strText.size());
    Engine::CTvkDocument document;
    {
        Base::CStreamReader reader(buffer);
        document.Read(reader);
    }
    const std::string strExtension = fs::path(_strName).extension().string().substr(1);
    if (strExtension == "tvkzkcci")
        StripSourceOnlyKeys(document.GetRoot());
    std::string strFaulty;
    if (strExtension == "tvklocalizedtexts" && !ConvertToLatin1(document.GetRoot(), strFaulty))
    {
        std::string strCharacter = "a character above U+00FF";
        CSourceScope scope(_strName, FirstNonLatin1(_strText, strCharacter));
        return Fail("the text " + strFaulty + " holds " + strCharacter + ": texts are Latin-1 (U+0000 to U+00FF)");
    }
    const Game::SLoaderRow row{strExtension.c_str(), pInfo->m_strFormat.c_str(), pInfo->m_strTypeName.c_str(),
                               pInfo->m_iEncoding,   pInfo->HasHeader(),         nullptr};
    if (!Game::WriteTextResource(document, row, Base::CFileName(_strName.c_str())))
        return Fail(_strName + " holds a value the text format cannot write, or cannot be written");
    return true;
}

bool StampTextTrees(const SContentBuild& _Build)
{
    for (const fs::path& relative : ListFiles(_Build.m_Sources, _Build.m_Sources / "Data"))
    {
        const std::string strName = relative.generic_string();
        if (!IsTextTree(FindRecord(*_Build.m_pManager, strName)))
            continue;
        // Each file is a part of the build: a changed text restamps its file
        // only. The story's end is read where a level info needs it, so that
        // the files it comes from are that part's sources.
        const bool bStamped = RunPart(
            "stamp/" + strName,
            [&]
            {
                std::string strText;
                if (!ReadBytes(_Build.m_Sources / relative, strText))
                    return Fail("cannot read " + (_Build.m_Sources / relative).string());
                fs::create_directories(relative.parent_path());
                if (relative.extension() == ".tvklevel" && !ExpandWaves(_Build.m_Sources, strName, strText))
                    return false;
                if (relative.extension() == ".tvklevelinfo")
                    AddStoryEndUnlock(ReadStoryEnd(_Build.m_Sources), strName, strText);
                return StampText(*_Build.m_pManager, strName, strText);
            });
        if (!bStamped)
            return false;
    }
    return true;
}
} // namespace Tools
