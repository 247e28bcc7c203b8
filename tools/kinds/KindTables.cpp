#include "tools/kinds/KindTables.h"

#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Buffer.h"
#include "foundation/StreamReader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace Tools::Kinds
{
namespace
{
// The tables under <sources>/Kinds.
constexpr std::pair<const char*, EFamily> TableFiles[] = {{"Towers.txt", EFamily::Towers},
                                                          {"Creeps.txt", EFamily::Creeps},
                                                          {"Objects.txt", EFamily::Objects},
                                                          {"Field.txt", EFamily::Field},
                                                          {"Tools.txt", EFamily::Tools}};

std::filesystem::path g_Sources;

std::vector<std::string> Split(const std::string& _strText)
{
    std::vector<std::string> items;
    size_t uStart = 0;
    while (uStart <= _strText.size() && !_strText.empty())
    {
        const size_t uEnd = std::min(_strText.find(',', uStart), _strText.size());
        if (uEnd > uStart)
            items.push_back(_strText.substr(uStart, uEnd - uStart));
        uStart = uEnd + 1;
    }
    return items;
}

// The lines of the top-level nodes' names (the rows), in order.
std::vector<int> RowLines(const std::string& _strText)
{
    std::vector<int> lines;
    int iDepth = 0;
    int iLine = 0;
    size_t uStart = 0;
    while (uStart < _strText.size())
    {
        const size_t uEnd = std::min(_strText.find('\n', uStart), _strText.size());
        std::string strLine = _strText.substr(uStart, uEnd - uStart);
        uStart = uEnd + 1;
        ++iLine;
        strLine.erase(0, strLine.find_first_not_of(" \t\r"));
        strLine.erase(std::min(strLine.find_last_not_of(" \t\r") + 1, strLine.size()));
        if (strLine == "{")
            ++iDepth;
        else if (strLine == "}")
            --iDepth;
        else if (iDepth == 1 && !strLine.empty())
            lines.push_back(iLine);
    }
    return lines;
}
} // namespace

std::string SKindRow::Get(const std::string& _strKey, const std::string& _strDefault) const
{
    const auto it = m_Values.find(_strKey);
    return it == m_Values.end() ? _strDefault : it->second;
}

std::string SoundFile(const SKindRow& _Row, const std::string& _strName)
{
    const std::string strSound = _Row.Get("Sound." + _strName);
    return strSound.empty() ? std::string() : "Data/Sounds/" + strSound + ".wav";
}

float SKindRow::GetFloat(const std::string& _strKey, float _fDefault) const
{
    const std::string strValue = Get(_strKey);
    float fValue = _fDefault;
    if (strValue.empty() ||
        std::from_chars(strValue.data(), strValue.data() + strValue.size(), fValue).ec != std::errc())
        return _fDefault;
    return fValue;
}

bool SKindRow::GetBool(const std::string& _strKey, bool _bDefault) const
{
    const std::string strValue = Get(_strKey);
    if (strValue == "true")
        return true;
    if (strValue == "false")
        return false;
    return _bDefault;
}

std::vector<std::string> SKindRow::GetList(const std::string& _strKey) const
{
    return Split(Get(_strKey));
}

bool CKindTables::Read(const std::filesystem::path& _Folder, std::string& _strError)
{
    m_Rows.clear();
    for (const auto& [pFile, eFamily] : TableFiles)
    {
        const std::filesystem::path path = _Folder / pFile;
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            _strError = "cannot read " + path.string();
            return false;
        }
        const std::string strText((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Base::CBuffer buffer;
        buffer.Append(reinterpret_cast<const uint8_t*>(strText.data()), uint32_t(strText.size()));
        Engine::CTvkDocument document;
        Base::CStreamReader reader(buffer);
        document.Read(reader);
        const std::vector<int> lines = RowLines(strText);
        size_t uRow = 0;
        for (const Engine::CTvkNode* pKind = document.GetRoot()->GetFirstChild(); pKind;
             pKind = pKind->GetNextSibling(), ++uRow)
        {
            SKindRow row;
            row.m_strKind = pKind->GetName().c_str();
            row.m_eFamily = eFamily;
            row.m_strSource = std::string("Kinds/") + pFile;
            row.m_iLine = uRow < lines.size() ? lines[uRow] : 0;
            row.m_strArt = row.m_strKind;
            for (const Engine::CTvkNode* pKey = pKind->GetFirstChild(); pKey; pKey = pKey->GetNextSibling())
            {
                const std::string strKey = pKey->GetName().c_str();
                const std::string strValue = pKey->GetValue().c_str();
                if (strKey == "Art")
                    row.m_strArt = strValue;
                else if (strKey == "Parts")
                    row.m_Parts = Split(strValue);
                else
                    row.m_Values[strKey] = strValue;
            }
            if (Find(row.m_strKind))
            {
                _strError = Tools::SourceText(Tools::SSourcePlace{row.m_strSource, row.m_iLine}) + ": the kind " +
                            row.m_strKind + " has two rows";
                return false;
            }
            m_Rows.push_back(row);
        }
    }
    return true;
}

const SKindRow* CKindTables::Find(const std::string& _strKind) const
{
    for (const SKindRow& row : m_Rows)
        if (row.m_strKind == _strKind)
            return &row;
    return nullptr;
}

int CKindTables::KeyLine(const SKindRow& _Row, const std::string& _strKey)
{
    std::string strText;
    std::ifstream file(g_Sources / _Row.m_strSource, std::ios::binary);
    if (!file)
        return _Row.m_iLine;
    // The key's line within the row: before the next row's name.
    std::string strLine;
    int iLine = 0;
    int iDepth = 0;
    while (std::getline(file, strLine))
    {
        ++iLine;
        if (iLine <= _Row.m_iLine)
            continue;
        const size_t uFirst = strLine.find_first_not_of(" \t\r");
        if (uFirst == std::string::npos)
            continue;
        const std::string strWord = strLine.substr(uFirst, strLine.find_first_of(" \t\r", uFirst) - uFirst);
        if (strWord == "{")
            ++iDepth;
        else if (strWord == "}" && --iDepth <= 0)
            break;
        else if (strWord == _strKey)
            return iLine;
    }
    return _Row.m_iLine;
}

void SetSourcesFolder(const std::filesystem::path& _Sources)
{
    g_Sources = _Sources;
}

const std::filesystem::path& GetSourcesFolder()
{
    return g_Sources;
}

const CKindTables& GetKindTables()
{
    // Read again when the sources change (the tests build several sets).
    static CKindTables s_Tables;
    static std::filesystem::path s_Read;
    static bool s_bRead = false;
    if (!s_bRead || s_Read != g_Sources)
    {
        s_bRead = true;
        s_Read = g_Sources;
        s_Tables = CKindTables();
        std::string strError;
        if (std::filesystem::is_directory(g_Sources / "Kinds") &&
            !s_Tables.Read(g_Sources / "Kinds", strError))
            std::fprintf(stderr, "content_build: %s\n", strError.c_str());
    }
    // Read once a run: each part of the build that uses them names them.
    for (const auto& [pFile, eFamily] : TableFiles)
        NoteInput(g_Sources / "Kinds" / pFile);
    return s_Tables;
}
} // namespace Tools::Kinds
