/*
 * Reads the kinds' tables into rows and gives typed access to their values. Each file is parsed
 * twice, once as a document for names and values and once as plain text for line numbers, and the
 * two are joined by position. The accessors without a default parameter go through the key tables,
 * which supply the default, and count on the check step having accepted the row. The tables are
 * kept for the whole run and read again when the source folder changes.
 */
#include "tools/kinds/KindTables.h"

#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/kinds/KindKeys.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Assert.h"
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

// Drops empty items: "a,,b" gives "a" and "b". The end is clamped to the text's size, so the last
// item needs no comma, and the start then moves past the size and ends the loop.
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

// The lines of the rows (the top-level nodes' names) and of their keys, in
// order.
struct SRowLines
{
    int m_iLine = 0;
    std::vector<std::pair<std::string, int>> m_Keys;
};

std::vector<SRowLines> RowLines(const std::string& _strText)
{
    std::vector<SRowLines> rows;
    int iDepth = 0;
    int iLine = 0;
    size_t uStart = 0;
    while (uStart < _strText.size())
    {
        const size_t uEnd = std::min(_strText.find('\n', uStart), _strText.size());
        std::string strLine = _strText.substr(uStart, uEnd - uStart);
        uStart = uEnd + 1;
        ++iLine;
        // On a blank line find_first_not_of gives npos, which erases the whole line; the depth
        // tests then skip it as empty.
        strLine.erase(0, strLine.find_first_not_of(" \t\r"));
        strLine.erase(std::min(strLine.find_last_not_of(" \t\r") + 1, strLine.size()));
        if (strLine == "{")
            ++iDepth;
        else if (strLine == "}")
            --iDepth;
        else if (iDepth == 1 && !strLine.empty())
            rows.push_back(SRowLines{iLine, {}});
        else if (iDepth == 2 && !strLine.empty() && !rows.empty())
            rows.back().m_Keys.emplace_back(strLine.substr(0, strLine.find_first_of(" \t")), iLine);
    }
    return rows;
}
} // namespace

std::string SKindRow::Get(const std::string& _strKey, const std::string& _strDefault) const
{
    const auto it = m_Values.find(_strKey);
    return it == m_Values.end() ? _strDefault : it->second;
}

// The row's value is a path below the sound folder without its extension: "Creeps/Hit" becomes
// "Data/Sounds/Creeps/Hit.wav". A row without the sound gives an empty path.
std::string SoundFile(const SKindRow& _Row, const std::string& _strName)
{
    const std::string strSound = _Row.Get("Sound." + _strName);
    return strSound.empty() ? std::string() : "Data/Sounds/" + strSound + ".wav";
}

// The caller's default answers for a missing or empty value and for one that does not start with a
// number or does not fit a float.
float SKindRow::GetFloat(const std::string& _strKey, float _fDefault) const
{
    const std::string strValue = Get(_strKey);
    float fValue = _fDefault;
    if (strValue.empty() ||
        std::from_chars(strValue.data(), strValue.data() + strValue.size(), fValue).ec != std::errc())
        return _fDefault;
    return fValue;
}

std::vector<std::string> SKindRow::GetList(const std::string& _strKey) const
{
    return Split(Get(_strKey));
}

// The key is looked up in the template before the row, so a key missing from the key tables is
// noticed even when the row happens to hold it.
std::string SKindRow::Value(const std::string& _strKey) const
{
    const SKindKey* pKey = FindKey(*this, _strKey);
    ZK_CHECK(pKey != nullptr, "the kinds step reads the key " + _strKey + ", which a " + TemplateWord(*this) +
                                  "'s row does not hold");
    const auto it = m_Values.find(_strKey);
    if (it != m_Values.end())
        return it->second;
    // Reached when the row leaves out a required key, which CheckRowKeys reports beforehand.
    ZK_CHECK(pKey->m_pDefault != nullptr, m_strKind + " has no " + _strKey + ", which the check step requires");
    return pKey->m_pDefault;
}

// Does not look at the result of from_chars: text that is no number gives 0. It counts on
// ValueFault having read the value as a number.
float SKindRow::Number(const std::string& _strKey) const
{
    const std::string strValue = Value(_strKey);
    float fValue = 0.0f;
    std::from_chars(strValue.data(), strValue.data() + strValue.size(), fValue);
    return fValue;
}

bool SKindRow::Flag(const std::string& _strKey) const
{
    return Value(_strKey) == "true";
}

std::vector<std::string> SKindRow::List(const std::string& _strKey) const
{
    return Split(Value(_strKey));
}

bool CKindTables::Read(const std::filesystem::path& _Folder, std::string& _strError)
{
    m_Rows.clear();
    for (const auto& [pFile, eFamily] : TableFiles)
    {
        const std::filesystem::path path = _Folder / pFile;
        // Opened as binary so that the bytes reach both parsers unchanged; RowLines trims the
        // carriage returns itself.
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
        // The nth row found in the text belongs to the nth child of the root. Both passes must
        // therefore agree on what a row is, or the messages would name wrong lines.
        const std::vector<SRowLines> lines = RowLines(strText);
        size_t uRow = 0;
        for (const Engine::CTvkNode* pKind = document.GetRoot()->GetFirstChild(); pKind;
             pKind = pKind->GetNextSibling(), ++uRow)
        {
            SKindRow row;
            row.m_strKind = pKind->GetName().c_str();
            row.m_eFamily = eFamily;
            row.m_strSource = std::string("Kinds/") + pFile;
            row.m_iLine = uRow < lines.size() ? lines[uRow].m_iLine : 0;
            if (uRow < lines.size())
                for (const auto& [strKey, iKeyLine] : lines[uRow].m_Keys)
                    if (!row.m_KeyLines.emplace(strKey, iKeyLine).second)
                        row.m_Repeated.emplace_back(strKey, iKeyLine);
            // A kind is drawn from the art of its own name unless an "Art" key below replaces it.
            row.m_strArt = row.m_strKind;
            for (const Engine::CTvkNode* pKey = pKind->GetFirstChild(); pKey; pKey = pKey->GetNextSibling())
            {
                const std::string strKey = pKey->GetName().c_str();
                const std::string strValue = pKey->GetValue().c_str();
                if (strKey == "Art")
                    row.m_strArt = strValue;
                else if (strKey == "Parts")
                    row.m_Parts = Split(strValue);
                // The first of a key written twice (the check step refuses the second).
                row.m_Values.emplace(strKey, strValue);
            }
            // m_Rows already holds the rows of the tables read before, so a kind must be unique
            // over all the tables and not just within its file.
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

// A key without a recorded line falls back to the row's line, so a message still points near the
// place.
int CKindTables::KeyLine(const SKindRow& _Row, const std::string& _strKey)
{
    const auto it = _Row.m_KeyLines.find(_strKey);
    return it == _Row.m_KeyLines.end() ? _Row.m_iLine : it->second;
}

// The same object is returned each time and refilled when the source folder changes, so row
// pointers taken before such a change must not be used after it.
const CKindTables& GetKindTables()
{
    // Read again when the sources change (the tests build several sets).
    static CKindTables s_Tables;
    static std::filesystem::path s_Read;
    static bool s_bRead = false;
    const std::filesystem::path& sources = GetSourceRoot();
    if (!s_bRead || s_Read != sources)
    {
        // Set before reading, so a table that fails is reported once and not tried again for the
        // same folder.
        s_bRead = true;
        s_Read = sources;
        // Emptied here because Read, which also clears the rows, is not called when there is no
        // "Kinds" folder; the former sources' rows would stay otherwise.
        s_Tables = CKindTables();
        std::string strError;
        if (std::filesystem::is_directory(sources / "Kinds") &&
            !s_Tables.Read(sources / "Kinds", strError))
            std::fprintf(stderr, "content_build: %s\n", strError.c_str());
    }
    // Read once a run: each part of the build that uses them names them.
    for (const auto& [pFile, eFamily] : TableFiles)
        NoteInput(sources / "Kinds" / pFile);
    return s_Tables;
}
} // namespace Tools::Kinds
