// The first step of the build: the sources checked before anything is built
// (SourceChecks.h: CheckSources runs them all). This file: the kinds' tables
// (tools/content/Kinds) read
// and held against the kinds the game has and against their pictures, so that
// a typo fails at once, naming the table's file and line, and not later as a
// missing skin or template.
//
// - every row names a kind of the names table (KindNames.h), in its family's
//   file, and every kind with pictures of its own has a row;
// - every key of a row is one its template reads, once, with a value that
//   reads whole and lies in the template readers' range, and the keys a
//   row needs are there (KindKeys.h);
// - a row's "Colour" (the colour the contact sheet test looks for) is one of
//   the colours its SVG group paints with (fills, strokes, the stops of the
//   gradients it uses, or a colour between two stops of one of them, give or
//   take a little): a picture recoloured in its SVG asks for the row's Colour
//   to follow, and the message says so;
// - each kind's picture owns its gradients: a gradient two kinds' groups
//   paint with would recolour both (give each kind a copy of its own);
// - every row's picture is in its family's SVG: its group, a group and a
//   hinge marker per part and its Pivot, told at the row (a renamed group or
//   part, with the nearest id of the SVG);
// - the motion sources read and name kinds, motions and parts that exist
//   (MotionCheck.h).

#include "tools/art/XmlCheck.h"
#include "tools/check/MotionCheck.h"
#include "tools/check/SourceChecks.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/PartRecord.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/Spelling.h"
#include "tools/kinds/KindKeys.h"
#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"
#include "tools/sounds/KindSounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
using namespace Kinds;

std::string ArtFileOf(EFamily _eFamily)
{
    return _eFamily == EFamily::Objects ? "DeckObjects.svg" : FamilyName(_eFamily) + ".svg";
}

std::string Lower(std::string _strText)
{
    std::transform(_strText.begin(), _strText.end(), _strText.begin(),
                   [](unsigned char _c) { return char(std::tolower(_c)); });
    return _strText;
}

// The text of the element with the id, up to its closing tag (a group's
// nested groups included); empty when the SVG has none.
std::string ElementText(const std::string& _strSvg, const std::string& _strId)
{
    const size_t uId = _strSvg.find("id=\"" + _strId + "\"");
    if (uId == std::string::npos)
        return std::string();
    const size_t uOpen = _strSvg.rfind('<', uId);
    const size_t uNameEnd = _strSvg.find_first_of(" \t\r\n>", uOpen);
    const std::string strTag = _strSvg.substr(uOpen + 1, uNameEnd - uOpen - 1);
    const size_t uTagEnd = _strSvg.find('>', uId);
    if (uTagEnd == std::string::npos)
        return std::string();
    if (_strSvg[uTagEnd - 1] == '/')
        return _strSvg.substr(uOpen, uTagEnd + 1 - uOpen);
    int iDepth = 1;
    size_t uAt = uTagEnd + 1;
    while (iDepth > 0)
    {
        const size_t uNext = _strSvg.find('<', uAt);
        if (uNext == std::string::npos)
            return _strSvg.substr(uOpen);
        const size_t uEnd = _strSvg.find('>', uNext);
        if (uEnd == std::string::npos)
            return _strSvg.substr(uOpen);
        const std::string strInner = _strSvg.substr(uNext + 1, uEnd - uNext - 1);
        if (strInner.rfind("/" + strTag, 0) == 0)
            --iDepth;
        else if (strInner.rfind(strTag, 0) == 0 && strInner.back() != '/')
            ++iDepth;
        uAt = uEnd + 1;
    }
    return _strSvg.substr(uOpen, uAt - uOpen);
}

struct SRgb
{
    double r = 0.0, g = 0.0, b = 0.0;
};

SRgb Rgb(const std::string& _strHex)
{
    const unsigned long uValue = std::stoul(_strHex.substr(1), nullptr, 16);
    return SRgb{double((uValue >> 16) & 0xFF), double((uValue >> 8) & 0xFF), double(uValue & 0xFF)};
}

// How far the colour lies from the segment between two colours (a gradient's
// two stops; the same colour twice for a plain one).
double Distance(const SRgb& _C, const SRgb& _A, const SRgb& _B)
{
    const SRgb ab{_B.r - _A.r, _B.g - _A.g, _B.b - _A.b};
    const double fLength = ab.r * ab.r + ab.g * ab.g + ab.b * ab.b;
    double fT = fLength > 0.0 ? ((_C.r - _A.r) * ab.r + (_C.g - _A.g) * ab.g + (_C.b - _A.b) * ab.b) / fLength : 0.0;
    fT = std::clamp(fT, 0.0, 1.0);
    const SRgb d{_C.r - (_A.r + fT * ab.r), _C.g - (_A.g + fT * ab.g), _C.b - (_A.b + fT * ab.b)};
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b);
}

// A colour this close to a picture's colours is one of them.
constexpr double ColourTolerance = 24.0;

// The "#rrggbb" colours the element paints with (lower case), and the
// segments between the successive stops of the gradients it uses.
struct SPalette
{
    std::set<std::string> m_Colours;
    std::vector<std::pair<std::string, std::string>> m_Segments;

    bool Holds(const std::string& _strColour) const
    {
        const SRgb colour = Rgb(_strColour);
        for (const std::string& strOne : m_Colours)
            if (Distance(colour, Rgb(strOne), Rgb(strOne)) <= ColourTolerance)
                return true;
        for (const auto& [strA, strB] : m_Segments)
            if (Distance(colour, Rgb(strA), Rgb(strB)) <= ColourTolerance)
                return true;
        return false;
    }
};

SPalette PaletteOf(const std::string& _strSvg, const std::string& _strId)
{
    SPalette palette;
    std::set<std::string> seen;
    std::vector<std::string> pending = {_strId};
    while (!pending.empty())
    {
        const std::string strId = pending.back();
        pending.pop_back();
        if (!seen.insert(strId).second)
            continue;
        const std::string strText = ElementText(_strSvg, strId);
        const bool bGradient = strText.rfind("<linearGradient", 0) == 0 || strText.rfind("<radialGradient", 0) == 0;
        std::string strPrevious;
        for (size_t uAt = strText.find('#'); uAt != std::string::npos; uAt = strText.find('#', uAt + 1))
        {
            size_t uEnd = uAt + 1;
            while (uEnd < strText.size() && (std::isalnum(static_cast<unsigned char>(strText[uEnd])) ||
                                             strText[uEnd] == '_' || strText[uEnd] == '-' || strText[uEnd] == '.'))
                ++uEnd;
            const std::string strWord = strText.substr(uAt + 1, uEnd - uAt - 1);
            if (uAt >= 4 && strText.compare(uAt - 4, 4, "url(") == 0)
            {
                pending.push_back(strWord);
                continue;
            }
            if (strWord.size() != 6 || !std::all_of(strWord.begin(), strWord.end(), [](unsigned char _c)
                                                     { return std::isxdigit(_c) != 0; }))
                continue;
            const std::string strColour = std::string(1, '#').append(Lower(strWord));
            palette.m_Colours.insert(strColour);
            if (bGradient && !strPrevious.empty())
                palette.m_Segments.emplace_back(strPrevious, strColour);
            strPrevious = strColour;
        }
    }
    return palette;
}

bool CheckRowName(const SKindRow& _Row)
{
    CSourceScope scope(_Row.m_strSource, _Row.m_iLine);
    const SKindNames* pKind = FindKindNames(_Row.m_strKind);
    // The towers' shells have rows of their own.
    for (const auto& [strTower, strProjectile] : GetProjectiles())
        if (strProjectile == _Row.m_strKind)
            return _Row.m_eFamily == EFamily::Towers || Fail(_Row.m_strKind + " belongs in Kinds/Towers.txt");
    if (!pKind)
    {
        std::vector<std::string> names;
        for (const SKindNames& kind : GetKindNames())
            names.push_back(kind.m_strKind);
        // Not a misspelling: a new kind, which the game must know too.
        const std::string strHint = IsItHint(_Row.m_strKind, names);
        return Fail(_Row.m_strKind + " is no kind of the game" +
                    (strHint.empty() ? ": a new kind or shell is also written in the game's code (see \"What is "
                                       "still code\" in tools/content/README.md)"
                                     : strHint));
    }
    if (pKind->m_eFamily != _Row.m_eFamily)
        return Fail(_Row.m_strKind + " belongs in Kinds/" + FamilyName(pKind->m_eFamily) + ".txt");
    return true;
}

bool CheckColour(const SKindRow& _Row, const std::string& _strSvg, const std::string& _strSvgFile)
{
    if (!_Row.Has("Colour"))
        return true;
    const std::string strColour = Lower(_Row.Get("Colour"));
    const SPalette palette = PaletteOf(_strSvg, _Row.m_strArt);
    CSourceScope scope(_Row.m_strSource, CKindTables::KeyLine(_Row, "Colour"));
    if (strColour.size() != 7 || strColour[0] != '#' ||
        !std::all_of(strColour.begin() + 1, strColour.end(), [](unsigned char _c) { return std::isxdigit(_c) != 0; }))
        return Fail(_Row.m_strKind + "'s Colour " + strColour + " is not a colour \"#rrggbb\"");
    if (palette.m_Colours.empty() || palette.Holds(strColour))
        return true;
    std::string strList;
    for (const std::string& strOne : palette.m_Colours)
        strList += (strList.empty() ? "" : " ") + strOne;
    return Fail(_Row.m_strKind + "'s Colour " + strColour + " is not a colour of its picture, the group " +
                _Row.m_strArt + " in " + SourceText(SSourcePlace{"Art/" + _strSvgFile, 0}) +
                ": when the picture is recoloured, set Colour to its main colour, one of " + strList);
}

// The row's "Sound.<name>" keys: each names a sound the kind's template
// lists and a recipe that makes it (looped when the code loops it); every
// sound the template needs is named. ("Data/Sounds/" and ".wav" around a
// recipe's name.)
bool CheckSounds(const SKindRow& _Row, const std::vector<SSoundFile>& _Recipes)
{
    const SKindNames* pKind = FindKindNames(_Row.m_strKind);
    if (!pKind)
        return true;
    std::vector<std::string> names;
    for (const SSoundName& sound : pKind->m_Sounds)
        names.push_back(sound.m_strName);
    std::vector<std::string> recipes;
    for (const SSoundFile& recipe : _Recipes)
        recipes.push_back(recipe.m_strPath.substr(12, recipe.m_strPath.size() - 16));
    bool bClean = true;
    // A misspelt name is told once, not again as a sound left out.
    bool bMisspelt = false;
    for (const auto& [strKey, strValue] : _Row.m_Values)
    {
        if (strKey.rfind("Sound.", 0) != 0)
            continue;
        CSourceScope scope(_Row.m_strSource, CKindTables::KeyLine(_Row, strKey));
        const std::string strName = strKey.substr(6);
        const auto sound = std::find_if(pKind->m_Sounds.begin(), pKind->m_Sounds.end(),
                                        [&](const SSoundName& _Sound) { return _Sound.m_strName == strName; });
        if (sound == pKind->m_Sounds.end())
        {
            std::string strNames;
            for (const std::string& strOne : names)
                strNames += (strNames.empty() ? "" : ", ") + strOne;
            bClean = Fail(_Row.m_strKind + " plays no sound " + strName +
                          (names.empty() ? std::string(" (it plays none by name)") : " (its sounds: " + strNames + ")")) &&
                     bClean;
            bMisspelt = true;
            continue;
        }
        const auto recipe = std::find(recipes.begin(), recipes.end(), strValue);
        if (recipe == recipes.end())
            bClean = Fail(strValue + " is no sound of Kinds/Sounds" + IsItHint(strValue, recipes)) && bClean;
        else if (sound->m_bLoop && !_Recipes[size_t(recipe - recipes.begin())].m_bLoop)
            bClean = Fail(_Row.m_strKind + " loops its " + strName + ", but " + strValue +
                          " is no loop (its recipe's name wants \"loop\" after it)") &&
                     bClean;
    }
    for (const SSoundName& sound : pKind->m_Sounds)
        if (!bMisspelt && !sound.m_bOptional && !_Row.Has("Sound." + sound.m_strName))
        {
            CSourceScope scope(_Row.m_strSource, _Row.m_iLine);
            bClean = Fail(_Row.m_strKind + " names no sound for " + sound.m_strName + ": Sound." + sound.m_strName +
                          " <a recipe of Kinds/Sounds>") &&
                     bClean;
        }
    return bClean;
}

// The line of the element with the id in the SVG (0: none).
int IdLine(const std::string& _strSvg, const std::string& _strId)
{
    const size_t uAt = _strSvg.find("id=\"" + _strId + "\"");
    return uAt == std::string::npos ? 0 : 1 + int(std::count(_strSvg.begin(), _strSvg.begin() + long(uAt), '\n'));
}

// The elements a row's pictures are drawn from are in its family's SVG: its
// group (the kind's or its Art's), a group per part, a hinge marker per part
// and its Pivot (a shell's row: its group). A renamed group or part is told
// at the row that asks for it, with the nearest id the SVG has; an id several
// rows ask for (a borrowed Art) is told once.
bool CheckPictureIds(const SKindRow& _Row, const std::string& _strSvg, const std::string& _strSvgFile,
                     std::set<std::string>& _Told)
{
    bool bShell = false;
    for (const auto& [strTower, strProjectile] : GetProjectiles())
        bShell = bShell || strProjectile == _Row.m_strKind;
    // A row of no kind is told by itself.
    if ((_Row.m_Parts.empty() || !FindKindNames(_Row.m_strKind)) && !bShell)
        return true;
    // The ids of the drawn elements and markers (not of the paint: a
    // gradient "gMook" is no renamed group "Mook").
    std::vector<std::string> ids;
    for (size_t uAt = _strSvg.find("id=\""); uAt != std::string::npos; uAt = _strSvg.find("id=\"", uAt + 1))
    {
        const size_t uTag = _strSvg.rfind('<', uAt);
        const std::string strTag = uTag == std::string::npos ? std::string() : _strSvg.substr(uTag + 1, 6);
        if (strTag != "linear" && strTag != "radial" && strTag != "patter" && strTag != "filter")
            ids.push_back(_strSvg.substr(uAt + 4, _strSvg.find('"', uAt + 4) - uAt - 4));
    }
    // The ids the row needs, each with the row's line that asks for it.
    std::vector<std::pair<std::string, int>> needed = {{_Row.m_strArt, _Row.m_iLine}};
    if (!_Row.m_Parts.empty())
        needed.emplace_back(_Row.m_strArt + ".Pivot", _Row.m_iLine);
    const int iPartsLine = CKindTables::KeyLine(_Row, "Parts");
    for (const std::string& strPart : _Row.m_Parts)
    {
        needed.emplace_back(_Row.m_strArt + "." + strPart, iPartsLine);
        needed.emplace_back(_Row.m_strArt + "." + strPart + "Hinge", iPartsLine);
    }
    bool bClean = true;
    for (const auto& [strId, iLine] : needed)
    {
        if (std::find(ids.begin(), ids.end(), strId) != ids.end() || !_Told.insert(strId).second)
            continue;
        const std::string strNearest = ClosestName(strId, ids);
        const std::string strWhat = strId == _Row.m_strArt ? "its picture's group"
                                    : strId.size() > 5 && strId.compare(strId.size() - 5, 5, "Hinge") == 0
                                        ? "the hinge marker of a part of its Parts"
                                    : strId == _Row.m_strArt + ".Pivot" ? "the marker its picture turns about"
                                                                        : "a part of its Parts";
        CSourceScope scope(_Row.m_strSource, iLine);
        bClean = Fail(_Row.m_strKind + ": Art/" + _strSvgFile + " has no element with the id " + strId + ", " +
                      strWhat +
                      (strNearest.empty() ? std::string()
                                          : " (is it " + strNearest + ", at " +
                                                SourceText(SSourcePlace{"Art/" + _strSvgFile,
                                                                        IdLine(_strSvg, strNearest)}) +
                                                "?)")) &&
                 bClean;
    }
    return bClean;
}
} // namespace

// The gradients (and patterns) the element paints with, by id, following
// the gradients' own references.
std::set<std::string> PaintOf(const std::string& _strSvg, const std::string& _strId)
{
    std::set<std::string> paint;
    std::vector<std::string> pending = {_strId};
    while (!pending.empty())
    {
        const std::string strId = pending.back();
        pending.pop_back();
        const std::string strText = ElementText(_strSvg, strId);
        if (strId != _strId)
            paint.insert(strId);
        for (size_t uAt = strText.find("url(#"); uAt != std::string::npos; uAt = strText.find("url(#", uAt + 1))
        {
            const size_t uStart = uAt + 5;
            const std::string strRef = strText.substr(uStart, strText.find(')', uStart) - uStart);
            if (!paint.count(strRef))
                pending.push_back(strRef);
        }
    }
    return paint;
}

// Each kind's picture owns its paint: a gradient two kinds' groups paint
// with would recolour both when one is recoloured.
bool CheckOwnPaint(const CKindTables& _Tables, const SContentBuild& _Build)
{
    // The SVG's kinds' groups, by file.
    std::map<std::string, std::set<std::string>> arts;
    for (const SKindRow& row : _Tables.GetRows())
        if (!row.m_Parts.empty())
            arts[ArtFileOf(row.m_eFamily)].insert(row.m_strArt);
    bool bClean = true;
    for (const auto& [strSvgFile, groups] : arts)
    {
        std::string strSvg;
        int iLine = 0;
        if (!ReadBytes(_Build.m_Sources / "Art" / strSvgFile, strSvg) || !Art::XmlFault(strSvg, iLine).empty())
            continue;
        std::map<std::string, std::vector<std::string>> painters;
        for (const std::string& strGroup : groups)
            for (const std::string& strPaint : PaintOf(strSvg, strGroup))
                painters[strPaint].push_back(strGroup);
        for (const auto& [strPaint, kinds] : painters)
        {
            if (kinds.size() < 2)
                continue;
            std::string strKinds;
            for (size_t i = 0; i < kinds.size(); ++i)
                strKinds += (i == 0 ? "" : i + 1 == kinds.size() ? " and " : ", ") + kinds[i];
            CSourceScope scope("Art/" + strSvgFile, FindLine(strSvg, "id=\"" + strPaint + "\""));
            bClean = Fail("the gradient " + strPaint + " paints " + strKinds +
                          ": recolouring one kind would recolour the others; give each kind a copy of its own (" +
                          strPaint + kinds[1] + ", ...)") &&
                     bClean;
        }
    }
    return bClean;
}

bool CheckKindTables(const SContentBuild& _Build)
{
    // A content set without kind tables has no kinds.
    if (!fs::is_directory(_Build.m_Sources / "Kinds"))
        return true;
    CKindTables tables;
    std::string strError;
    if (!tables.Read(_Build.m_Sources / "Kinds", strError))
        return Fail(strError);
    bool bClean = true;
    std::vector<bool> keysRead;
    for (const SKindRow& row : tables.GetRows())
    {
        keysRead.push_back(CheckRowName(row) && CheckRowKeys(row, _Build.m_Sources.string()));
        bClean = keysRead.back() && bClean;
    }
    for (const SKindNames& kind : GetKindNames())
        if (ArtOf(kind) == kind.m_strKind && !tables.Find(kind.m_strKind))
        {
            CSourceScope scope("Kinds/" + FamilyName(kind.m_eFamily) + ".txt");
            bClean = Fail("the kind " + kind.m_strKind + " has no row") && bClean;
        }
    std::set<std::string> toldIds;
    for (const SKindRow& row : tables.GetRows())
    {
        const std::string strSvgFile = ArtFileOf(row.m_eFamily);
        std::string strSvg;
        int iLine = 0;
        if (ReadBytes(_Build.m_Sources / "Art" / strSvgFile, strSvg) && Art::XmlFault(strSvg, iLine).empty())
            bClean = CheckPictureIds(row, strSvg, strSvgFile, toldIds) && CheckColour(row, strSvg, strSvgFile) &&
                     bClean;
    }
    bClean = CheckOwnPaint(tables, _Build) && bClean;
    // The sounds of the rows whose keys read (a misspelt "Sound." key is told
    // once, by the keys' check), when the recipes read (a recipe that does
    // not read is told once, not again at each row that names a recipe).
    // A set of sources without recipes (a tool's test set) is told at each
    // row that names one.
    std::string strRecipeFault;
    const std::vector<SSoundFile> recipes = GetSoundFiles(_Build.m_Sources, &strRecipeFault);
    const bool bRecipes = fs::is_directory(_Build.m_Sources / "Kinds" / "Sounds");
    if (bRecipes && !strRecipeFault.empty())
        bClean = Fail(strRecipeFault);
    for (size_t i = 0; (!bRecipes || strRecipeFault.empty()) && i < tables.GetRows().size(); ++i)
        if (keysRead[i])
            bClean = CheckSounds(tables.GetRows()[i], recipes) && bClean;
    return CheckMotionSources(_Build, tables, bRecipes && strRecipeFault.empty() ? &recipes : nullptr) && bClean;
}

namespace
{
// Every SVG of Art/ is well-formed XML (told at the line to mend).
bool CheckSvgSources(const SContentBuild& _Build)
{
    if (!fs::is_directory(_Build.m_Sources / "Art"))
        return true;
    bool bClean = true;
    for (const fs::path& relative : ListFiles(_Build.m_Sources, _Build.m_Sources / "Art"))
    {
        std::string strText;
        int iLine = 0;
        if (relative.extension() != ".svg" || !ReadBytes(_Build.m_Sources / relative, strText))
            continue;
        if (const std::string strFault = Art::XmlFault(strText, iLine); !strFault.empty())
        {
            CSourceScope scope(relative.generic_string(), iLine);
            bClean = Fail("is not well-formed XML: " + strFault);
            continue;
        }
        for (const auto& [iFaultLine, strFault] : Art::PaintFaults(strText))
        {
            CSourceScope scope(relative.generic_string(), iFaultLine);
            bClean = Fail(strFault);
        }
    }
    return bClean;
}
} // namespace

bool CheckSources(const SContentBuild& _Build)
{
    // Every check runs, so that one build names every fault of the sources.
    // Two parts of the build: the sources', and the play files' (named by
    // their folder, which lies outside the sources).
    bool bClean = RunPart("check/sources",
                          [&]
                          {
                              bool bSources = CheckSvgSources(_Build);
                              bSources = CheckKindTables(_Build) && bSources;
                              bSources = CheckMapSources(_Build) && bSources;
                              bSources = CheckLevelSources(_Build) && bSources;
                              bSources = CheckTextSources(_Build) && bSources;
                              bSources = CheckSoundMixSources(_Build) && bSources;
                              bSources = CheckScriptSources(_Build) && bSources;
                              return CheckGuiSources(_Build) && bSources;
                          });
    if (!_Build.m_Plays.empty())
        bClean = RunPart("check/plays " + _Build.m_Plays.generic_string(), [&] { return CheckPlays(_Build); }) &&
                 bClean;
    return bClean;
}
} // namespace Tools
