// The screens: the style sheet, the instruction sets and the scripts that
// name them.
//
// - Gui: every font, material and instruction file the style sheet names
//   exists, every state word is known, every set an instruction set builds
//   on or names as a child is defined (or built in), every style class a set
//   gives exists, and the sets and classes the code itself asks for exist.
// - Scripts: every script project compiles against the game's whole script
//   API without an error or a warning, project names are unique, and the
//   names its sources give as text exist: the instruction sets given to
//   CreateForm, Create..., ShowMessageBox, ShowInputBox and ShowPopup, the
//   classes given to SetStyleClassName, and the text identifiers (given to
//   LocalizeText, or any string literal written as one: capital words
//   joined by "_", "HINT_L01_BUILD"), in the texts (a text of one language
//   only is the Texts check's finding), and the files of Data its string
//   literals name ("Data/Actors/Creeps/GruntPreview.tvkmaterial", a picture
//   a hint shows), which the game would fail on only when the line runs.
//   A compiler message is told at the script's own line.
// - TextCharacters: every localized text holds only characters that every
//   font of the style sheet has.

#include "tools/core/Spelling.h"
#include "tools/lint/Lint.h"

#include "towerdefense/level/TDScriptAPI.h"

#include "game/EngineScriptAPI.h"

#include "scripting/AngelScriptCompiler.h"

#include "engine/render/ZKFont.h"
#include "engine/resources/Language.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Program.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ScriptProject.h"
#include "engine/resources/TvkDocument.h"
#include "engine/resources/TvkNode.h"

#include "foundation/Event.h"
#include "foundation/String.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const std::string TextsFile = "Data/Texts/Game.tvklocalizedtexts";
// The pop-up that shows a level's hints (Data/Scripts/Level/LevelCommon.zkass).
const std::string HintPopup = "VunPopup";

// The instruction sets the GUI and the game build in.
const std::set<std::string> BuiltInSets = {
    "Button",  "URLButton",  "RadioButton",     "CheckBox",   "Image",       "BackImage",
    "Form",    "LinkedForm", "InputBox",        "MessageBox", "PopupForm",   "Text",
    "Gauge",   "Frame",      "ScrollableFrame", "Component",  "SkinDisplay", "Slider",
    "TextBox", "ScrollBar",  "DeckSlot",        "ToolSlot"};
// The materials the GUI makes in code, usable by name.
const std::set<std::string> BuiltInMaterials = {"DefaultStyleUncheckedImage",
                                                "DefaultStyleCheckedImage",
                                                "DefaultStyleUnselectedImage",
                                                "DefaultStyleSelectedImage",
                                                "DefaultGray",
                                                "DefaultMaterial",
                                                "DefaultTexture"};
const std::set<std::string> StateWords = {"Over", "Disabled", "Down", "Checked", "Locked", "Selected"};

// What the game's code asks for by name: the debug forms' sets and class.
const std::vector<std::string> SetsOfTheCode = {"DefaultForm", "DefaultGauge"};
const std::vector<std::string> ClassesOfTheCode = {"Text"};

// Names that scripts build at run time and that no literal shows, by kind
// ("set", "class", "text"); each must exist as the literals must.
const std::vector<std::pair<std::string, std::string>> RunTimeNames = {};

// A text identifier as the texts write them: capital words joined by "_"
// ("MENU_PLAY", "HINT_L01_BUILD"); a string literal of that shape in a script
// names a text.
bool IsTextIdentifier(const std::string& _strText)
{
    bool bUnderscore = false;
    for (size_t i = 0; i < _strText.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(_strText[i]);
        if (c == '_')
        {
            if (i == 0 || i + 1 == _strText.size() || _strText[i - 1] == '_')
                return false;
            bUnderscore = true;
        }
        else if (!std::isupper(c) && !(std::isdigit(c) && i > 0))
            return false;
    }
    return bUnderscore;
}

std::vector<std::string> Words(const std::string& _strText)
{
    std::vector<std::string> words;
    std::istringstream stream(_strText);
    for (std::string strWord; stream >> strWord;)
        words.push_back(strWord);
    return words;
}

// The style sheets' classes, font aliases and the instruction files they
// name; every sheet under Data is read (the content set has one).
struct SSheet
{
    std::vector<std::string> m_Files;
    std::set<std::string> m_Classes;
    std::map<std::string, std::string> m_Fonts;
    std::vector<std::string> m_Instructions;
    // Each class's font alias.
    std::map<std::string, std::string> m_ClassFonts;
};

SSheet ReadSheets(const Tools::Lint::SContext& _Context, bool _bReport)
{
    SSheet sheet;
    for (const std::string& strFile : _Context.m_Files)
    {
        if (strFile.size() < 9 || strFile.compare(strFile.size() - 9, 9, ".tvkzkiss") != 0)
            continue;
        Engine::CTvkDocument document;
        if (!_Context.ReadTextTree(strFile, document))
            continue;
        sheet.m_Files.push_back(strFile);
        const Engine::CTvkNode* pRoot = document.GetRoot();
        if (const Engine::CTvkNode* pInstructions = pRoot->FindNode("CreationInstructionSet"))
            sheet.m_Instructions.push_back(pInstructions->GetValue().c_str());
        else if (_bReport)
            _Context.Add(strFile, "names no CreationInstructionSet");
        if (const Engine::CTvkNode* pFonts = pRoot->FindNode("Fonts"))
            for (const Engine::CTvkNode* pFont = pFonts->GetFirstChild(); pFont;
                 pFont = pFont->GetNextSibling())
            {
                const std::vector<std::string> words = Words(pFont->GetValue().c_str());
                if (words.size() < 2)
                {
                    if (_bReport)
                        _Context.Add(strFile, "the font \"" + std::string(pFont->GetValue().c_str()) +
                                                  "\" needs an alias and a file");
                    continue;
                }
                sheet.m_Fonts[words[0]] = words[1];
            }
        if (const Engine::CTvkNode* pClasses = pRoot->FindNode("Classes"))
            for (const Engine::CTvkNode* pClass = pClasses->GetFirstChild(); pClass;
                 pClass = pClass->GetNextSibling())
            {
                sheet.m_Classes.insert(pClass->GetName().c_str());
                if (const Engine::CTvkNode* pFont = pClass->FindChild("Font"))
                    sheet.m_ClassFonts[pClass->GetName().c_str()] = pFont->GetValue().c_str();
            }
        else if (_bReport)
            _Context.Add(strFile, "has no Classes");
    }
    return sheet;
}

// The sets the instruction files define, in file order, with their
// documents.
struct SInstructions
{
    std::vector<std::pair<std::string, std::string>> m_Sets;
    std::set<std::string> m_Defined;
    std::vector<std::pair<std::string, std::shared_ptr<Engine::CTvkDocument>>> m_Documents;
};

SInstructions ReadInstructions(const Tools::Lint::SContext& _Context, const SSheet& _Sheet)
{
    SInstructions instructions;
    for (const std::string& strFile : _Sheet.m_Instructions)
    {
        auto pDocument = std::make_shared<Engine::CTvkDocument>();
        if (!_Context.HasFile(strFile) || !_Context.ReadTextTree(strFile, *pDocument))
            continue;
        instructions.m_Documents.emplace_back(strFile, pDocument);
        for (const Engine::CTvkNode* pSet = pDocument->GetRoot()->GetFirstChild(); pSet;
             pSet = pSet->GetNextSibling())
        {
            const std::vector<std::string> words = Words(pSet->GetValue().c_str());
            if (words.empty())
                continue;
            instructions.m_Sets.emplace_back(strFile, words[0]);
            instructions.m_Defined.insert(words[0]);
        }
    }
    return instructions;
}

bool IsSet(const SInstructions& _Instructions, const std::string& _strName)
{
    return _Instructions.m_Defined.count(_strName) || BuiltInSets.count(_strName);
}

// The properties of a class node or a state node.
void CheckClassNode(const Tools::Lint::SContext& _Context, const SSheet& _Sheet, const std::string& _strFile,
                    const Engine::CTvkNode& _Node, const std::string& _strClass)
{
    for (const Engine::CTvkNode* pProperty = _Node.GetFirstChild(); pProperty;
         pProperty = pProperty->GetNextSibling())
    {
        const std::string strKey = pProperty->GetName().c_str();
        const std::string strValue = pProperty->GetValue().c_str();
        if (strKey == "Image" && !BuiltInMaterials.count(strValue) && !_Context.HasFile(strValue))
            _Context.Add(_strFile,
                         "the class " + _strClass + " shows the picture " + strValue + ", which is missing");
        else if (strKey == "Font" && !_Sheet.m_Fonts.count(strValue) && !_Context.HasFile(strValue))
            _Context.Add(_strFile,
                         "the class " + _strClass + " uses the font " + strValue + ", which is missing");
        else if (strKey == "States")
            for (const Engine::CTvkNode* pState = pProperty->GetFirstChild(); pState;
                 pState = pState->GetNextSibling())
            {
                std::stringstream words(pState->GetValue().c_str());
                for (std::string strWord; std::getline(words, strWord, '|');)
                    if (!StateWords.count(strWord))
                        _Context.Add(_strFile,
                                     "the class " + _strClass + " has the unknown state \"" + strWord + "\"");
                CheckClassNode(_Context, _Sheet, _strFile, *pState, _strClass);
            }
    }
}

void CheckInstructionNode(const Tools::Lint::SContext& _Context, const SSheet& _Sheet,
                          const SInstructions& _Instructions, const std::string& _strFile,
                          const Engine::CTvkNode& _Node, const std::string& _strSet)
{
    const std::string strKey = _Node.GetName().c_str();
    const std::vector<std::string> words = Words(_Node.GetValue().c_str());
    // The finding at the source's line of the node ("TextText MENU_PLAY").
    const auto problem = [&](const std::string& _strText)
    { _Context.Add(_strFile, "the set " + _strSet + " " + _strText, strKey + " " + _Node.GetValue().c_str()); };
    if (strKey == "Type" || strKey == "Child")
    {
        if (words.size() < 2)
            problem("has the line \"" + strKey + " " + _Node.GetValue().c_str() +
                    "\" of fewer than two words");
        else if (!IsSet(_Instructions, strKey == "Type" ? words[1] : words[0]))
            problem("builds on the set " + (strKey == "Type" ? words[1] : words[0]) +
                    ", which is not defined");
    }
    else if (strKey == "GenericCreationCommand" && (words.empty() || !IsSet(_Instructions, words[0])))
        problem("builds on the set " + (words.empty() ? std::string() : words[0]) + ", which is not defined");
    else if (strKey == "WindowStyleClassName" && !_Sheet.m_Classes.count(_Node.GetValue().c_str()))
        problem("gives the style class " + std::string(_Node.GetValue().c_str()) +
                ", which no style sheet has");
    else if ((strKey == "TextText" || strKey == "ComponentText") && IsTextIdentifier(_Node.GetValue().c_str()))
        problem("shows \"" + std::string(_Node.GetValue().c_str()) +
                "\" as it is written: the screens' files do not translate, the script gives the text "
                "(LocalizeText)");
    else if ((strKey == "ImageImageName" || strKey == "BackImageImageName") &&
             !_Context.HasFile(_Node.GetValue().c_str()))
        problem("shows the picture " + std::string(_Node.GetValue().c_str()) + ", which is missing");
    for (const Engine::CTvkNode* pChild = _Node.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        CheckInstructionNode(_Context, _Sheet, _Instructions, _strFile, *pChild, _strSet);
}

QM_LINT_CHECK(Gui, 50)
{
    const SSheet sheet = ReadSheets(_Context, true);
    for (const std::string& strFile : sheet.m_Files)
    {
        Engine::CTvkDocument document;
        _Context.ReadTextTree(strFile, document);
        if (const Engine::CTvkNode* pFonts = document.GetRoot()->FindNode("Fonts"))
            for (const Engine::CTvkNode* pFont = pFonts->GetFirstChild(); pFont;
                 pFont = pFont->GetNextSibling())
            {
                const std::vector<std::string> words = Words(pFont->GetValue().c_str());
                if (words.size() >= 2 && !_Context.HasFile(words[1]))
                    _Context.Add(strFile, "the font " + words[0] + " is the missing file " + words[1]);
            }
        if (const Engine::CTvkNode* pInstructions = document.GetRoot()->FindNode("CreationInstructionSet");
            pInstructions && !_Context.HasFile(pInstructions->GetValue().c_str()))
            _Context.Add(strFile, "names the missing instruction file " +
                                      std::string(pInstructions->GetValue().c_str()));
        if (const Engine::CTvkNode* pClasses = document.GetRoot()->FindNode("Classes"))
            for (const Engine::CTvkNode* pClass = pClasses->GetFirstChild(); pClass;
                 pClass = pClass->GetNextSibling())
                CheckClassNode(_Context, sheet, strFile, *pClass, pClass->GetName().c_str());
        for (const std::string& strClass : ClassesOfTheCode)
            if (!sheet.m_Classes.count(strClass))
                _Context.Add(strFile, "lacks the style class " + strClass + " that the game's code gives");
    }

    const SInstructions instructions = ReadInstructions(_Context, sheet);
    std::set<std::string> seen;
    for (const auto& [strFile, strSet] : instructions.m_Sets)
        if (!seen.insert(strSet).second || BuiltInSets.count(strSet))
            _Context.Add(strFile, "defines the set " + strSet + " a second time");
    for (const auto& [strFile, pDocument] : instructions.m_Documents)
        for (const Engine::CTvkNode* pSet = pDocument->GetRoot()->GetFirstChild(); pSet;
             pSet = pSet->GetNextSibling())
        {
            const std::vector<std::string> words = Words(pSet->GetValue().c_str());
            CheckInstructionNode(_Context, sheet, instructions, strFile, *pSet,
                                 words.empty() ? std::string() : words[0]);
        }
    if (!instructions.m_Documents.empty())
        for (const std::string& strSet : SetsOfTheCode)
            if (!instructions.m_Defined.count(strSet))
                _Context.Add(instructions.m_Documents.front().first,
                             "lacks the set " + strSet + " that the game's code builds");
}

// --- Scripts.

std::string ReadFile(const std::string& _strPath)
{
    std::ifstream file(_strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The sources of a project and the files they include, once each.
void CollectSource(const std::string& _strFile, std::vector<std::pair<std::string, std::string>>& _Sources)
{
    for (const auto& source : _Sources)
        if (source.first == _strFile)
            return;
    _Sources.emplace_back(_strFile, ReadFile(_strFile));
    const std::string strText = _Sources.back().second;
    for (size_t uAt = strText.find("#include"); uAt != std::string::npos;
         uAt = strText.find("#include", uAt + 1))
    {
        const size_t uOpen = strText.find('"', uAt);
        const size_t uClose = uOpen == std::string::npos ? uOpen : strText.find('"', uOpen + 1);
        if (uClose == std::string::npos)
            break;
        const std::string strName = strText.substr(uOpen + 1, uClose - uOpen - 1);
        const std::filesystem::path path(strName);
        CollectSource(path.is_absolute()
                          ? strName
                          : (std::filesystem::path(_strFile).parent_path() / path).generic_string(),
                      _Sources);
    }
}

// The string literal that starts at _uAt (a double quote), or none.
bool LiteralAt(const std::string& _strText, size_t _uAt, std::string& _strLiteral, size_t& _uEnd)
{
    if (_uAt >= _strText.size() || _strText[_uAt] != '"')
        return false;
    const size_t uClose = _strText.find('"', _uAt + 1);
    if (uClose == std::string::npos || _strText.find('\n', _uAt) < uClose)
        return false;
    _strLiteral = _strText.substr(_uAt + 1, uClose - _uAt - 1);
    _uEnd = uClose + 1;
    return true;
}

bool IsWordCharacter(char _c)
{
    return std::isalnum(static_cast<unsigned char>(_c)) || _c == '_';
}

// The names a source gives as text: (kind, name) with kind "set", "class"
// or "text".
std::vector<std::pair<std::string, std::string>> NamesOf(const std::string& _strText)
{
    std::vector<std::pair<std::string, std::string>> names;
    for (size_t uAt = 0; uAt < _strText.size(); ++uAt)
    {
        if (_strText[uAt] == '"')
        {
            std::string strLiteral;
            size_t uEnd = 0;
            if (!LiteralAt(_strText, uAt, strLiteral, uEnd))
                continue;
            if (IsTextIdentifier(strLiteral))
                names.emplace_back("text", strLiteral);
            uAt = uEnd - 1;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(_strText[uAt])) ||
            (uAt > 0 && IsWordCharacter(_strText[uAt - 1])))
            continue;
        size_t uWordEnd = uAt;
        while (uWordEnd < _strText.size() && IsWordCharacter(_strText[uWordEnd]))
            ++uWordEnd;
        const std::string strWord = _strText.substr(uAt, uWordEnd - uAt);
        size_t uArgument = uWordEnd;
        while (uArgument < _strText.size() && std::isspace(static_cast<unsigned char>(_strText[uArgument])))
            ++uArgument;
        std::string strLiteral;
        size_t uEnd = 0;
        if (uArgument < _strText.size() && _strText[uArgument] == '(')
        {
            size_t uFirst = uArgument + 1;
            while (uFirst < _strText.size() && std::isspace(static_cast<unsigned char>(_strText[uFirst])))
                ++uFirst;
            if (LiteralAt(_strText, uFirst, strLiteral, uEnd))
            {
                // The GUI's creation functions: "Create" and a window class.
                const bool bCreate = strWord.rfind("Create", 0) == 0 && BuiltInSets.count(strWord.substr(6));
                if (bCreate || strWord == "ShowMessageBox" || strWord == "ShowInputBox" ||
                    strWord == "ShowPopup")
                    names.emplace_back("set", strLiteral);
                else if (strWord == "SetStyleClassName")
                    names.emplace_back("class", strLiteral);
                else if (strWord == "LocalizeText" && !IsTextIdentifier(strLiteral))
                    names.emplace_back("text", strLiteral);
            }
        }
        uAt = uWordEnd - 1;
    }
    return names;
}

// The files of Data the source's string literals name: a literal that
// starts with "Data/" (or "Data\\") and ends in a file name with an
// extension ("Data/Levels/" + name + ".tvklevel" names none whole).
std::vector<std::string> FilesOf(const std::string& _strText)
{
    std::vector<std::string> files;
    for (size_t uAt = _strText.find('"'); uAt != std::string::npos; uAt = _strText.find('"', uAt + 1))
    {
        std::string strLiteral;
        size_t uEnd = 0;
        if (!LiteralAt(_strText, uAt, strLiteral, uEnd))
            continue;
        uAt = uEnd - 1;
        std::replace(strLiteral.begin(), strLiteral.end(), '\\', '/');
        const size_t uSlash = strLiteral.rfind('/');
        if (strLiteral.rfind("Data/", 0) == 0 && strLiteral.find_first_of(" \t") == std::string::npos &&
            strLiteral.find('.', uSlash) != std::string::npos)
            files.push_back(strLiteral);
    }
    return files;
}

// "L05.zkass (9, 91): ERROR: Expected ';'" as its section, line and the rest
// ("ERROR: Expected ';' (column 91)"); false for another form.
bool ReadCompileMessage(const std::string& _strMessage, std::string& _strSection, int& _iLine,
                        std::string& _strRest)
{
    const size_t uOpen = _strMessage.rfind(" (", _strMessage.find("): "));
    const size_t uClose = _strMessage.find("): ");
    if (uOpen == std::string::npos || uClose == std::string::npos || uClose < uOpen)
        return false;
    int iColumn = 0;
    if (std::sscanf(_strMessage.c_str() + uOpen, " (%d, %d)", &_iLine, &iColumn) != 2 || _iLine <= 0)
        return false;
    _strSection = _strMessage.substr(0, uOpen);
    _strRest = _strMessage.substr(uClose + 3) + " (column " + std::to_string(iColumn) + ")";
    return true;
}

std::string UpperCased(std::string _strText)
{
    std::transform(_strText.begin(), _strText.end(), _strText.begin(),
                   [](unsigned char _c) { return char(std::toupper(_c)); });
    return _strText;
}

// Collects the messages of the compiler.
class CCompileMessages : public Scripting::CAngelScriptCompiler::CompileMessageSubscriber
{
public:
    void operator()(const Base::CString& _strMessage) override { m_Messages.push_back(_strMessage.c_str()); }
    std::vector<std::string> m_Messages;
};

QM_LINT_CHECK(Scripts, 60)
{
    std::vector<std::string> projects;
    for (const std::string& strFile : _Context.m_Files)
        if (strFile.size() > 8 && strFile.compare(strFile.size() - 8, 8, ".pvkproj") == 0)
            projects.push_back(strFile);
    if (projects.empty())
        return;
    const SSheet sheet = ReadSheets(_Context, false);
    const SInstructions instructions = ReadInstructions(_Context, sheet);
    std::set<std::string> english, french;
    {
        Engine::CTvkDocument texts;
        if (_Context.HasFile(TextsFile) && _Context.ReadTextTree(TextsFile, texts))
        {
            std::vector<Engine::CLocalizedTextEntry> entries;
            Engine::ReadLocalizedTexts(*texts.GetRoot(), &entries, nullptr);
            for (const Engine::CLocalizedTextEntry& entry : entries)
                (entry.m_iLanguage == Engine::Language::English ? english : french)
                    .insert(entry.m_strIdentifier.c_str());
        }
    }
    const auto checkName =
        [&](const std::string& _strFile, const std::string& _strKind, const std::string& _strName)
    {
        if (_strKind == "set" && !IsSet(instructions, _strName))
            _Context.Add(_strFile, "builds from the instruction set " + _strName + ", which is not defined");
        else if (_strKind == "class" && !sheet.m_Classes.count(_strName))
            _Context.Add(_strFile, "gives the style class " + _strName + ", which no style sheet has");
        // A text of one language only is the Texts check's finding.
        else if (_strKind == "text" && !english.count(_strName) && !french.count(_strName))
            _Context.Add(_strFile,
                         "names the text " + _strName + ", which the texts do not have" +
                             Tools::IsItHint(_strName, std::vector<std::string>(english.begin(), english.end())),
                         "\"" + _strName + "\"");
    };
    for (const auto& [strKind, strName] : RunTimeNames)
        checkName("(names built at run time)", strKind, strName);

    auto pCompiler = std::make_unique<Scripting::CAngelScriptCompiler>();
    if (!pCompiler->Init())
    {
        _Context.Add("Data/Scripts", "the script compiler does not start");
        return;
    }
    Game::RegisterEngineScriptAPI(*pCompiler);
    TD::RegisterTDScriptAPI(*pCompiler);
    CCompileMessages messages;
    pCompiler->RegisterToEventCompileMessage(&messages);

    // Every file of Data by its upper-cased name: the game finds a file in
    // any letter case.
    std::set<std::string> dataFiles;
    for (const std::string& strFile : _Context.m_Files)
        dataFiles.insert(UpperCased(strFile));
    // A source several projects share (the HUD) is told once.
    std::set<std::string> missingTold;
    std::map<std::string, std::string> projectNames;
    for (const std::string& strFile : projects)
    {
        Engine::CTvkDocument document;
        if (!_Context.ReadTextTree(strFile, document))
            continue;
        const Engine::CTvkNode* pName = document.GetRoot()->FindNode("Name");
        const std::string strName = pName ? pName->GetValue().c_str() : std::string();
        if (!projectNames.emplace(strName, strFile).second)
            _Context.Add(strFile, "has the name " + strName + " of " + projectNames[strName] + " too");

        std::vector<std::pair<std::string, std::string>> sources;
        if (const Engine::CTvkNode* pFiles = document.GetRoot()->FindNode("Files"))
            for (const Engine::CTvkNode* pSource = pFiles->GetFirstChild(); pSource;
                 pSource = pSource->GetNextSibling())
            {
                const std::string strSource = pSource->GetValue().c_str();
                if (!_Context.HasFile(strSource))
                    _Context.Add(strFile, "lists the missing source " + strSource);
                else
                    CollectSource(strSource, sources);
            }
        for (const auto& [strSource, strText] : sources)
        {
            for (const auto& [strKind, strNameGiven] : NamesOf(strText))
                checkName(strSource, strKind, strNameGiven);
            for (const std::string& strNamed : FilesOf(strText))
                if (!dataFiles.count(UpperCased(strNamed)) && missingTold.insert(strSource + " " + strNamed).second)
                    _Context.Add(strSource, "names the missing file " + strNamed + Tools::IsItHint(strNamed, _Context.m_Files),
                                 "\"" + strNamed + "\"");
        }

        messages.m_Messages.clear();
        Engine::CResourceHandle handle;
        if (!_Context.Load(strFile, &handle))
            continue;
        const Engine::CTypedResourceHandle<Engine::CScriptProject> project(handle);
        Engine::CProgram* pProgram = project.IsValid() ? pCompiler->GetProgram(project) : nullptr;
        size_t uTold = 0;
        for (const std::string& strMessage : messages.m_Messages)
        {
            if (strMessage.find("): ERROR: ") == std::string::npos &&
                strMessage.find("): WARNING: ") == std::string::npos)
                continue;
            ++uTold;
            // At the script's own line when the section is one of its files.
            std::string strSection, strRest;
            int iLine = 0;
            const auto source =
                std::find_if(sources.begin(), sources.end(),
                             [&](const auto& _Source)
                             {
                                 return ReadCompileMessage(strMessage, strSection, iLine, strRest) &&
                                        (_Source.first == strSection ||
                                          std::filesystem::path(_Source.first).filename() == strSection);
                             });
            if (source != sources.end())
                _Context.Add(source->first, strRest, std::string(), iLine);
            else
                _Context.Add(strFile, strMessage);
        }
        // Told by its messages when it has any.
        if ((!pProgram || !pProgram->IsCompiled()) && uTold == 0)
            _Context.Add(strFile, "does not compile");
        if (pProgram)
            pCompiler->ReleaseProgram(pProgram);
    }
    pCompiler->UnregisterFromEventCompileMessage(&messages);
    pCompiler->Shutdown();
}

QM_LINT_CHECK(TextCharacters, 70)
{
    const SSheet sheet = ReadSheets(_Context, false);
    Engine::CTvkDocument texts;
    if (sheet.m_Fonts.empty() || !_Context.HasFile(TextsFile) || !_Context.ReadTextTree(TextsFile, texts))
        return;
    std::vector<Engine::CLocalizedTextEntry> entries;
    Engine::ReadLocalizedTexts(*texts.GetRoot(), &entries, nullptr);
    for (const auto& [strAlias, strFile] : sheet.m_Fonts)
    {
        Engine::CResourceHandle handle;
        if (!_Context.HasFile(strFile) || !_Context.Load(strFile, &handle))
            continue;
        const Engine::CTypedResourceHandle<Engine::CZKFont> font(handle);
        if (!font.IsValid())
            continue;
        for (const Engine::CLocalizedTextEntry& entry : entries)
            for (char cCharacter : std::string(entry.m_strText.c_str()))
                if (!font->HasCharacter(cCharacter))
                {
                    _Context.Add(TextsFile, "the text " + std::string(entry.m_strIdentifier.c_str()) + " (" +
                                                Engine::LanguageToString(entry.m_iLanguage).c_str() +
                                                ") holds a character the font " + strAlias + " lacks (code " +
                                                std::to_string(static_cast<unsigned char>(cCharacter)) + ")");
                    break;
                }
    }
}

// The text window of the hints' pop-up: its size and its class, from the
// instruction set that defines the pop-up.
bool FindHintText(const SInstructions& _Instructions, float& _fWidth, float& _fHeight, std::string& _strClass)
{
    for (const auto& [strFile, pDocument] : _Instructions.m_Documents)
        for (const Engine::CTvkNode* pSet = pDocument->GetRoot()->GetFirstChild(); pSet; pSet = pSet->GetNextSibling())
        {
            const std::vector<std::string> set = Words(pSet->GetValue().c_str());
            if (set.empty() || set[0] != HintPopup)
                continue;
            for (const Engine::CTvkNode* pChild = pSet->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            {
                const Engine::CTvkNode* pSize = pChild->FindChild("WindowAbsoluteSize");
                const Engine::CTvkNode* pClass = pChild->FindChild("WindowStyleClassName");
                if (Words(pChild->GetValue().c_str()) != std::vector<std::string>{"Text", "Text"} || !pSize || !pClass)
                    continue;
                std::istringstream size(pSize->GetValue().c_str());
                _strClass = pClass->GetValue().c_str();
                return bool(size >> _fWidth >> _fHeight);
            }
        }
    return false;
}

// The words that find the text's line in the source: "Value" and the text's
// first words up to the first that is not ASCII (the source is UTF-8).
std::string ValueKey(const std::string& _strText)
{
    std::string strKey = "Value";
    const std::vector<std::string> words = Words(_strText);
    for (size_t i = 0; i < words.size() && i < 4; ++i)
    {
        if (std::any_of(words[i].begin(), words[i].end(), [](char _c) { return static_cast<unsigned char>(_c) >= 0x80; }))
            break;
        strKey += " " + words[i];
    }
    return strKey;
}
} // namespace

// Every hint (a text "HINT_...") shows whole in the hints' pop-up, laid out
// as the game lays it out, with the font of the pop-up's text and its size,
// in each language.
QM_LINT_CHECK(HintLength, 75)
{
    const SSheet sheet = ReadSheets(_Context, false);
    const SInstructions instructions = ReadInstructions(_Context, sheet);
    float fWidth = 0.0f, fHeight = 0.0f;
    std::string strClass;
    Engine::CTvkDocument texts;
    if (!FindHintText(instructions, fWidth, fHeight, strClass) || !sheet.m_ClassFonts.count(strClass) ||
        !sheet.m_Fonts.count(sheet.m_ClassFonts.at(strClass)) || !_Context.HasFile(TextsFile) ||
        !_Context.ReadTextTree(TextsFile, texts))
        return;
    const std::string strAlias = sheet.m_ClassFonts.at(strClass);
    Engine::CResourceHandle handle;
    if (!_Context.Load(sheet.m_Fonts.at(strAlias), &handle))
        return;
    const Engine::CTypedResourceHandle<Engine::CZKFont> font(handle);
    if (!font.IsValid())
        return;
    std::vector<Engine::CLocalizedTextEntry> entries;
    Engine::ReadLocalizedTexts(*texts.GetRoot(), &entries, nullptr);
    const auto separator = [](char _c) { return _c == ' ' || _c == '\n'; };
    for (const Engine::CLocalizedTextEntry& entry : entries)
    {
        const std::string strText = entry.m_strText.c_str();
        if (std::string(entry.m_strIdentifier.c_str()).rfind("HINT_", 0) != 0 || strText.empty())
            continue;
        Engine::GlyphList glyphs;
        font->Layout(Maths::CRect(0.0f, 0.0f, fWidth, fHeight), entry.m_strText, Engine::TextAlign::LeftAligned,
                     -1.0f, glyphs);
        // The glyphs are the font's one-byte characters; the message is UTF-8.
        std::string strShown;
        for (const Engine::CGlyph& glyph : glyphs)
        {
            const unsigned char c = static_cast<unsigned char>(glyph.m_cCharacter == '\n' ? ' ' : glyph.m_cCharacter);
            if (c < 0x80)
                strShown += char(c);
            else
                strShown.append({char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))});
        }
        const auto drawn = std::count_if(glyphs.begin(), glyphs.end(),
                                         [&](const Engine::CGlyph& _Glyph) { return !separator(_Glyph.m_cCharacter); });
        const auto drawable = std::count_if(strText.begin(), strText.end(), [&](char _c)
                                            { return !separator(_c) && font->HasCharacter(_c); });
        if (drawn >= drawable)
            continue;
        char szSize[48];
        std::snprintf(szSize, sizeof(szSize), "%.0f x %.0f", double(fWidth), double(fHeight));
        // The last 24 characters, not cut inside one.
        size_t uTail = strShown.size() > 24 ? strShown.size() - 24 : 0;
        while (uTail > 0 && (static_cast<unsigned char>(strShown[uTail]) & 0xC0) == 0x80)
            --uTail;
        _Context.Add(TextsFile,
                     "the hint " + std::string(entry.m_strIdentifier.c_str()) + " (" +
                         Engine::LanguageToString(entry.m_iLanguage).c_str() + ") is longer than its panel (" + szSize +
                         " with the font " + strAlias + "): it shows \"..." + strShown.substr(uTail) + "\"",
                     ValueKey(strText));
    }
}
