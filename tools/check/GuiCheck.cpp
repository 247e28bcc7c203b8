// The screens' sources: the instruction sets (Data/Gui/*.tvkzkcci) and the
// style sheets (*.tvkzkiss).
//
// - A block sets each key once: the GUI applies its lines in order, so the
//   second of two "WindowAbsoluteSize" lines silently wins (a style class or
//   a state of a style sheet alike).
// - Every window rests inside its parent, and a set built on its own (a
//   form) inside the 1024 x 768 screen: its place and size as its set and
//   its block give them, in pixels ("WindowAbsolute...") or in fractions of
//   the parent ("WindowPosition", "WindowSize"), a window without a size
//   taking its parent's. A window meant to rest off screen (one that slides
//   in) says so in its block with the line "RestsOffScreen true", which the
//   stamp step leaves out of the built file.

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/SourceTree.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
constexpr float ScreenWidth = 1024.0f;
constexpr float ScreenHeight = 768.0f;
// Pixels a window may stand out by (rounding of fractions).
constexpr float Slack = 0.5f;

const std::string OffScreenKey = "RestsOffScreen";

struct SPair
{
    float x = 0.0f;
    float y = 0.0f;
};

// A window's place and size as its lines set them (the last line wins).
struct SGeometry
{
    enum class EUnit
    {
        None,
        Pixels,
        Fraction
    };
    EUnit m_ePosition = EUnit::None;
    SPair m_Position;
    EUnit m_eWidth = EUnit::None;
    EUnit m_eHeight = EUnit::None;
    SPair m_Size;
    bool m_bOffScreen = false;
};

bool ReadPair(const std::string& _strValue, SPair& _Pair)
{
    std::istringstream words(_strValue);
    std::string strX, strY;
    words >> strX >> strY;
    const auto read = [](const std::string& _strWord, float& _fValue)
    {
        const auto [pEnd, error] =
            std::from_chars(_strWord.data(), _strWord.data() + _strWord.size(), _fValue);
        return !_strWord.empty() && error == std::errc() && pEnd == _strWord.data() + _strWord.size();
    };
    return read(strX, _Pair.x) && read(strY, _Pair.y);
}

// The line's effect on the geometry (lines of other keys leave it).
void Apply(const SSourceNode& _Line, SGeometry& _Geometry)
{
    SPair pair;
    const std::string& strKey = _Line.m_strName;
    float fValue = 0.0f;
    const bool bNumber =
        std::from_chars(_Line.m_strValue.data(), _Line.m_strValue.data() + _Line.m_strValue.size(), fValue)
            .ec == std::errc();
    if (strKey == "WindowAbsolutePosition" && ReadPair(_Line.m_strValue, pair))
    {
        _Geometry.m_ePosition = SGeometry::EUnit::Pixels;
        _Geometry.m_Position = pair;
    }
    else if (strKey == "WindowPosition" && ReadPair(_Line.m_strValue, pair))
    {
        _Geometry.m_ePosition = SGeometry::EUnit::Fraction;
        _Geometry.m_Position = pair;
    }
    else if ((strKey == "WindowAbsoluteSize" || strKey == "WindowSize") && ReadPair(_Line.m_strValue, pair))
    {
        _Geometry.m_eWidth = _Geometry.m_eHeight =
            strKey == "WindowSize" ? SGeometry::EUnit::Fraction : SGeometry::EUnit::Pixels;
        _Geometry.m_Size = pair;
    }
    else if (strKey == "WindowAbsoluteWidth" && bNumber)
    {
        _Geometry.m_eWidth = SGeometry::EUnit::Pixels;
        _Geometry.m_Size.x = fValue;
    }
    else if (strKey == "WindowAbsoluteHeight" && bNumber)
    {
        _Geometry.m_eHeight = SGeometry::EUnit::Pixels;
        _Geometry.m_Size.y = fValue;
    }
    else if (strKey == OffScreenKey)
        _Geometry.m_bOffScreen = _Line.m_strValue == "true";
}

std::string Text(float _fValue)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%g", double(_fValue));
    return szText;
}

class CInstructionCheck
{
public:
    CInstructionCheck(const std::string& _strFile, const SSourceNode& _Root) : m_strFile(_strFile)
    {
        for (const auto& pNode : _Root.m_Children)
            if (pNode->m_strName == "Type")
            {
                std::istringstream words(pNode->m_strValue);
                std::string strName, strBase;
                words >> strName >> strBase;
                m_Sets[strName] = {pNode.get(), strBase};
            }
    }

    bool Run(const SSourceNode& _Root)
    {
        for (const auto& pNode : _Root.m_Children)
            CheckKeysOnce(*pNode);
        for (const auto& pNode : _Root.m_Children)
            if (pNode->m_strName == "Type")
            {
                std::istringstream words(pNode->m_strValue);
                std::string strName;
                words >> strName;
                CheckWindow(*pNode, "the set " + strName, SetGeometry(strName),
                            SPair{ScreenWidth, ScreenHeight}, "the 1024 x 768 screen");
            }
        return m_bClean;
    }

private:
    struct SSet
    {
        const SSourceNode* m_pNode = nullptr;
        std::string m_strBase;
    };

    void Fail(const SSourceNode& _Node, const std::string& _strMessage)
    {
        CSourceScope scope(m_strFile, _Node.m_iLine);
        Tools::Fail(_strMessage);
        m_bClean = false;
    }

    // Each key once in a block ("Child" blocks are windows of their own).
    void CheckKeysOnce(const SSourceNode& _Block)
    {
        std::map<std::string, int> seen;
        for (const auto& pLine : _Block.m_Children)
        {
            if (pLine->m_strName == "Child")
            {
                CheckKeysOnce(*pLine);
                continue;
            }
            const auto [it, bNew] = seen.emplace(pLine->m_strName, pLine->m_iLine);
            if (!bNew)
                m_Repeating.insert(&_Block);
            if (!bNew)
                Fail(*pLine, "the block of \"" + _Block.m_strName + " " + _Block.m_strValue + "\" sets " +
                                 pLine->m_strName + " a second time (first at line " +
                                 std::to_string(it->second) + "): the second wins");
        }
    }

    // The geometry the set's lines give (its base's first).
    SGeometry SetGeometry(const std::string& _strSet)
    {
        SGeometry geometry;
        std::set<std::string> seen;
        std::vector<const SSourceNode*> chain;
        for (std::string strSet = _strSet; m_Sets.count(strSet) && seen.insert(strSet).second;
             strSet = m_Sets[strSet].m_strBase)
            chain.insert(chain.begin(), m_Sets[strSet].m_pNode);
        for (const SSourceNode* pNode : chain)
            for (const auto& pLine : pNode->m_Children)
                Apply(*pLine, geometry);
        return geometry;
    }

    // The window's place within its parent, then its children's within it.
    void CheckWindow(const SSourceNode& _Node, const std::string& _strWhat, const SGeometry& _Geometry,
                     const SPair& _Parent, const std::string& _strParent)
    {
        const auto size = [&](SGeometry::EUnit _eUnit, float _fValue, float _fParent)
        {
            return _eUnit == SGeometry::EUnit::Pixels     ? _fValue
                   : _eUnit == SGeometry::EUnit::Fraction ? _fValue * _fParent
                                                          : _fParent;
        };
        const SPair extent{size(_Geometry.m_eWidth, _Geometry.m_Size.x, _Parent.x),
                           size(_Geometry.m_eHeight, _Geometry.m_Size.y, _Parent.y)};
        SPair position = _Geometry.m_Position;
        if (_Geometry.m_ePosition == SGeometry::EUnit::Fraction)
            position = SPair{position.x * _Parent.x, position.y * _Parent.y};
        const bool bInside = position.x >= -Slack && position.y >= -Slack &&
                             position.x + extent.x <= _Parent.x + Slack &&
                             position.y + extent.y <= _Parent.y + Slack;
        // A block that sets a key twice is told once, for that.
        if (!bInside && !_Geometry.m_bOffScreen && !m_Repeating.count(&_Node))
        {
            // At the block's line that places it, else the one that sizes it.
            const SSourceNode* pAt = &_Node;
            for (const auto& pLine : _Node.m_Children)
                if (pLine->m_strName == "WindowAbsolutePosition" || pLine->m_strName == "WindowPosition")
                    pAt = pLine.get();
                else if (pAt == &_Node && (pLine->m_strName.rfind("WindowAbsolute", 0) == 0 ||
                                           pLine->m_strName == "WindowSize"))
                    pAt = pLine.get();
            Fail(*pAt, _strWhat + " rests at " + Text(position.x) + ", " + Text(position.y) +
                           " with the size " + Text(extent.x) + " x " + Text(extent.y) + ", past " +
                           _strParent + " (" + Text(_Parent.x) + " x " + Text(_Parent.y) +
                           "); a window meant to rest off screen says \"" + OffScreenKey + " true\"");
        }
        for (const auto& pChild : _Node.m_Children)
        {
            if (pChild->m_strName != "Child")
                continue;
            std::istringstream words(pChild->m_strValue);
            std::string strSet, strName;
            words >> strSet >> strName;
            SGeometry geometry = SetGeometry(strSet);
            for (const auto& pLine : pChild->m_Children)
                Apply(*pLine, geometry);
            CheckWindow(*pChild, "the child " + strName + " (" + strSet + ")", geometry, extent,
                        "its parent");
        }
    }

    std::string m_strFile;
    std::map<std::string, SSet> m_Sets;
    std::set<const SSourceNode*> m_Repeating;
    bool m_bClean = true;
};

// A style sheet: each class and each state sets each property once.
bool CheckStyleSheet(const std::string& _strFile, const SSourceNode& _Root)
{
    bool bClean = true;
    const std::function<void(const SSourceNode&)> check = [&](const SSourceNode& _Class)
    {
        std::map<std::string, int> seen;
        for (const auto& pLine : _Class.m_Children)
        {
            if (pLine->m_strName == "States")
            {
                for (const auto& pState : pLine->m_Children)
                    check(*pState);
                continue;
            }
            const auto [it, bNew] = seen.emplace(pLine->m_strName, pLine->m_iLine);
            if (!bNew)
            {
                CSourceScope scope(_strFile, pLine->m_iLine);
                bClean = Fail("the class " + _Class.m_strName + " sets " + pLine->m_strName +
                              " a second time (first at line " + std::to_string(it->second) +
                              "): the second wins");
            }
        }
    };
    if (const SSourceNode* pClasses = _Root.Find("Classes"))
        for (const auto& pClass : pClasses->m_Children)
            check(*pClass);
    return bClean;
}
} // namespace

bool CheckGuiSources(const SContentBuild& _Build)
{
    return CheckDataSources(_Build, {".tvkzkcci", ".tvkzkiss"},
                            [](const std::string& _strFile, const std::string& _strExtension, const CSourceTree& _Tree)
                            {
                                if (_strExtension == ".tvkzkiss")
                                    return CheckStyleSheet(_strFile, _Tree.GetRoot());
                                return CInstructionCheck(_strFile, _Tree.GetRoot()).Run(_Tree.GetRoot());
                            });
}
} // namespace Tools
