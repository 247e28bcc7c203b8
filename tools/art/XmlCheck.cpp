/*
 * Checks SVG text in two independent ways, neither of which builds a tree. The first walks the
 * text once as markup, keeping a stack of open tags, and stops at the first fault with its message
 * and line. The second collects the ids of the elements, then goes from one quoted value to the
 * next and gathers a fault for each colour, reference or hiding value it rejects. The second has
 * no error path for broken markup, so it relies on text that the first has passed.
 */
#include "tools/art/XmlCheck.h"

#include "tools/core/Spelling.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <vector>

namespace Tools::Art
{
namespace
{
// The colours' names SVG takes.
const char* const ColourNames =
    "aliceblue antiquewhite aqua aquamarine azure beige bisque black blanchedalmond blue blueviolet brown "
    "burlywood cadetblue chartreuse chocolate coral cornflowerblue cornsilk crimson cyan darkblue darkcyan "
    "darkgoldenrod darkgray darkgreen darkgrey darkkhaki darkmagenta darkolivegreen darkorange darkorchid darkred "
    "darksalmon darkseagreen darkslateblue darkslategray darkslategrey darkturquoise darkviolet deeppink "
    "deepskyblue dimgray dimgrey dodgerblue firebrick floralwhite forestgreen fuchsia gainsboro ghostwhite gold "
    "goldenrod gray grey green greenyellow honeydew hotpink indianred indigo ivory khaki lavender lavenderblush "
    "lawngreen lemonchiffon lightblue lightcoral lightcyan lightgoldenrodyellow lightgray lightgreen lightgrey "
    "lightpink lightsalmon lightseagreen lightskyblue lightslategray lightslategrey lightsteelblue lightyellow "
    "lime limegreen linen magenta maroon mediumaquamarine mediumblue mediumorchid mediumpurple mediumseagreen "
    "mediumslateblue mediumspringgreen mediumturquoise mediumvioletred midnightblue mintcream mistyrose moccasin "
    "navajowhite navy oldlace olive olivedrab orange orangered orchid palegoldenrod palegreen paleturquoise "
    "palevioletred papayawhip peachpuff peru pink plum powderblue purple rebeccapurple red rosybrown royalblue "
    "saddlebrown salmon sandybrown seagreen seashell sienna silver skyblue slateblue slategray slategrey snow "
    "springgreen steelblue tan teal thistle tomato turquoise violet wheat white whitesmoke yellow yellowgreen "
    "transparent";

// Tests the forms from the cheapest to the dearest, the list of names last. It judges only the
// form of a "url(#id)"; whether the id exists is checked in PaintFaults. An empty value passes
// none of the tests and so is no colour.
bool IsColour(const std::string& _strValue)
{
    if (_strValue == "none" || _strValue == "currentColor")
        return true;
    // The size must exceed 6 because "url(#)" is already 6 characters long: a reference without an
    // id falls through and is refused.
    if (_strValue.rfind("url(#", 0) == 0 && _strValue.size() > 6 && _strValue.back() == ')')
        return true;
    // The sizes count the "#": 4 for "#abc", 7 for "#a0b1c2". A value with an alpha pair, such as
    // "#a0b1c2ff", has 9 characters and is refused.
    if (!_strValue.empty() && _strValue[0] == '#')
        return (_strValue.size() == 4 || _strValue.size() == 7) &&
               std::all_of(_strValue.begin() + 1, _strValue.end(),
                           [](unsigned char _c) { return std::isxdigit(_c) != 0; });
    // Whole words are compared, so a part of a name ("light") or two names in one value ("red
    // blue") do not match.
    std::istringstream names(ColourNames);
    for (std::string strName; names >> strName;)
        if (strName == _strValue)
            return true;
    return false;
}

// The properties whose value must be a colour. PaintFaults leaves the values of other names alone
// once its reference and hiding checks are done.
bool IsPaint(const std::string& _strName)
{
    return _strName == "fill" || _strName == "stroke" || _strName == "stop-color" || _strName == "flood-color" ||
           _strName == "lighting-color";
}

std::string Trimmed(const std::string& _strText)
{
    const size_t uFirst = _strText.find_first_not_of(" \t\r\n");
    // A blank text has to leave here: substr would throw when given npos as its start.
    if (uFirst == std::string::npos)
        return std::string();
    return _strText.substr(uFirst, _strText.find_last_not_of(" \t\r\n") - uFirst + 1);
}

// Both scans use this set, to read a name forwards in Name and backwards from the "=" in
// PaintFaults. The cast matters because isalnum is undefined for a negative char, which a byte of
// a UTF-8 letter can be.
bool IsNameCharacter(char _c)
{
    return std::isalnum(static_cast<unsigned char>(_c)) || _c == ':' || _c == '_' || _c == '-' || _c == '.';
}

// A single pass over the text, good for one Run since the position and the stack are not reset.
// Every move goes through Step, which keeps m_iLine the line of m_uAt. The text is held by
// reference and must outlive the scanner.
class CScanner
{
public:
    explicit CScanner(const std::string& _strText) : m_strText(_strText) {}

    std::string Run(int& _iLine)
    {
        bool bRootClosed = false;
        while (m_uAt < m_strText.size())
        {
            const char c = m_strText[m_uAt];
            if (c != '<')
            {
                // Blanks may stand before and after the root. Within an element any text is
                // accepted and passed over unread.
                if (m_Open.empty() && !std::isspace(static_cast<unsigned char>(c)))
                    return Fault(m_iLine, "text stands outside the root element", _iLine);
                Step();
                continue;
            }
            // Kept before anything is skipped, since a comment or a tag may run over several lines
            // and the fault belongs to the line where it starts.
            const int iStart = m_iLine;
            // The longer openings must be tried before "<!": otherwise a comment holding a ">"
            // would end at that character, and the rest of it would be read as text and tags.
            if (Skip("<!--"))
            {
                if (!SkipPast("-->"))
                    return Fault(iStart, "the comment \"<!--\" of this line is not closed", _iLine);
            }
            else if (Skip("<![CDATA["))
            {
                if (!SkipPast("]]>"))
                    return Fault(iStart, "the CDATA section of this line is not closed", _iLine);
            }
            else if (Skip("<?"))
            {
                if (!SkipPast("?>"))
                    return Fault(iStart, "the \"<?\" of this line is not closed", _iLine);
            }
            else if (Skip("<!"))
            {
                if (!SkipPast(">"))
                    return Fault(iStart, "the \"<!\" of this line is not closed", _iLine);
            }
            else if (Skip("</"))
            {
                const std::string strName = Name();
                SkipBlanks();
                if (strName.empty() || !Skip(">"))
                    return Fault(iStart, "the closing tag of this line is not finished", _iLine);
                // Must come before the comparison below, as back() on an empty stack is undefined.
                if (m_Open.empty())
                    return Fault(iStart, "</" + strName + "> closes no open tag", _iLine);
                if (m_Open.back().first != strName)
                    return Fault(m_Open.back().second,
                                 "the tag <" + m_Open.back().first + "> of this line is not closed (</" +
                                     strName + "> at line " + std::to_string(iStart) + " closes <" + strName +
                                     ">)",
                                 _iLine);
                m_Open.pop_back();
                bRootClosed = m_Open.empty();
            }
            else
            {
                Step();
                const std::string strName = Name();
                if (strName.empty())
                    return Fault(iStart, "a \"<\" that starts no tag (write \"&lt;\")", _iLine);
                // The second condition also covers a root written as "<svg/>", which is never
                // pushed and so never sets bRootClosed.
                if (bRootClosed || (m_Open.empty() && m_bRootSeen))
                    return Fault(iStart, "<" + strName + "> stands after the root element", _iLine);
                const std::string strFault = Attributes(strName);
                if (!strFault.empty())
                    return Fault(iStart, strFault, _iLine);
                m_bRootSeen = true;
                // An element that closes itself holds nothing and must not reach the stack, where
                // it would wait for a closing tag.
                if (Skip("/>"))
                    continue;
                // This cannot fail: Attributes returns without a fault only at "/>" or ">", and
                // the first was ruled out just above.
                Skip(">");
                m_Open.emplace_back(strName, iStart);
            }
        }
        // Several tags may still be open; the innermost is told, the others show up on the next
        // run once it is closed.
        if (!m_Open.empty())
            return Fault(m_Open.back().second,
                         "the tag <" + m_Open.back().first +
                             "> of this line is not closed (the file ends first)",
                         _iLine);
        if (!m_bRootSeen)
            return Fault(m_iLine, "the file holds no element", _iLine);
        return std::string();
    }

private:
    static std::string Fault(int _iAt, const std::string& _strWhy, int& _iLine)
    {
        _iLine = _iAt;
        return _strWhy;
    }
    void Step()
    {
        if (m_strText[m_uAt] == '\n')
            ++m_iLine;
        ++m_uAt;
    }
    // Moves only on a full match, so callers can try one opening after another from the same
    // place. At the end of the text the comparison simply fails.
    bool Skip(const char* _pText)
    {
        const std::string strText = _pText;
        if (m_strText.compare(m_uAt, strText.size(), strText) != 0)
            return false;
        for (size_t i = 0; i < strText.size(); ++i)
            Step();
        return true;
    }
    // Leaves the position just after the end mark, or at the end of the text when there is none.
    // The steps between count the lines passed.
    bool SkipPast(const char* _pEnd)
    {
        while (m_uAt < m_strText.size())
            if (!Skip(_pEnd))
                Step();
            else
                return true;
        return false;
    }
    void SkipBlanks()
    {
        while (m_uAt < m_strText.size() && std::isspace(static_cast<unsigned char>(m_strText[m_uAt])))
            Step();
    }
    // Gives an empty string, without moving, when no name starts here; the callers take that as a
    // fault.
    std::string Name()
    {
        const size_t uStart = m_uAt;
        while (m_uAt < m_strText.size() && IsNameCharacter(m_strText[m_uAt]))
            Step();
        return m_strText.substr(uStart, m_uAt - uStart);
    }
    // The attributes up to ">" or "/>" (not skipped).
    std::string Attributes(const std::string& _strTag)
    {
        const std::string strTag = "the tag <" + _strTag + "> of this line";
        for (;;)
        {
            // Noted before the blanks are skipped, but judged only once a name has been read:
            // "<g>" needs no blank, while a="1"b="2" does before the b.
            const bool bBlank =
                m_uAt < m_strText.size() && std::isspace(static_cast<unsigned char>(m_strText[m_uAt]));
            SkipBlanks();
            if (m_uAt >= m_strText.size())
                return strTag + " is not finished (no \">\")";
            if (m_strText[m_uAt] == '>' || m_strText.compare(m_uAt, 2, "/>") == 0)
                return std::string();
            const std::string strAttribute = Name();
            if (strAttribute.empty())
                return strTag + " holds \"" + std::string(1, m_strText[m_uAt]) +
                       "\" where an attribute or \">\" "
                       "belongs";
            if (!bBlank)
                return strTag + " has no blank before \"" + strAttribute +
                       "\" (a quote missing, or one too many, before it?)";
            SkipBlanks();
            if (!Skip("="))
                return strTag + " gives its attribute " + strAttribute + " no \"=\"";
            SkipBlanks();
            // At the end of the text the quote becomes '\0', which the next test refuses like any
            // other unquoted value.
            const char cQuote = m_uAt < m_strText.size() ? m_strText[m_uAt] : '\0';
            if (cQuote != '"' && cQuote != '\'')
                return strTag + " gives its attribute " + strAttribute + " a value without quotes";
            Step();
            while (m_uAt < m_strText.size() && m_strText[m_uAt] != cQuote)
            {
                // XML allows no bare "<" in a value, so meeting one mostly means a lost quote.
                // Stopping here tells the fault at this tag instead of swallowing the tags that
                // follow.
                if (m_strText[m_uAt] == '<')
                    return strTag + " does not close the quotes of its attribute " + strAttribute;
                Step();
            }
            if (m_uAt >= m_strText.size())
                return strTag + " does not close the quotes of its attribute " + strAttribute;
            Step();
        }
    }

    const std::string& m_strText;
    size_t m_uAt = 0;
    int m_iLine = 1;
    bool m_bRootSeen = false;
    // The open tags, innermost last, each with the line it was opened at.
    std::vector<std::pair<std::string, int>> m_Open;
};
} // namespace

std::string XmlFault(const std::string& _strText, int& _iLine)
{
    // Stays 0 for well-formed text; Run sets it only together with a fault.
    _iLine = 0;
    return CScanner(_strText).Run(_iLine);
}
std::vector<std::pair<int, std::string>> PaintFaults(const std::string& _strText)
{
    // The ids of the file's elements, for the paints that name one.
    std::vector<std::string> ids;
    // The blank required before "id" keeps out names that merely end in it, such as "data-id". The
    // 4 is the length of id=" and so leads to the first character of the value.
    for (size_t uAt = _strText.find("id=\""); uAt != std::string::npos; uAt = _strText.find("id=\"", uAt + 1))
        if (uAt > 0 && std::isspace(static_cast<unsigned char>(_strText[uAt - 1])))
            ids.push_back(_strText.substr(uAt + 4, _strText.find('"', uAt + 4) - uAt - 4));
    // The binary searches below need this order.
    std::sort(ids.begin(), ids.end());
    std::vector<std::pair<int, std::string>> faults;
    const auto check = [&](int _iLine, const std::string& _strName, const std::string& _strValue)
    {
        const std::string strValue = Trimmed(_strValue);
        // A reference to another element: a gradient's template.
        if ((_strName == "href" || _strName == "xlink:href") && strValue.rfind('#', 0) == 0 &&
            !std::binary_search(ids.begin(), ids.end(), strValue.substr(1)))
            faults.emplace_back(_iLine, _strName + " \"" + strValue + "\" names no element of the file" +
                                            IsItHint(strValue.substr(1), ids));
        // An element hidden draws nothing in the game, nor does what it holds.
        double fOpacity = 1.0;
        // The whole value must be a number, so "50%" is not judged. An empty value also ends where
        // it starts and passes the test, but keeps the 1.0 and does not count as hidden.
        const bool bOpacity =
            _strName == "opacity" &&
            std::from_chars(strValue.data(), strValue.data() + strValue.size(), fOpacity).ptr ==
                strValue.data() + strValue.size();
        if ((bOpacity && fOpacity <= 0.0) ||
            (_strName == "display" && strValue == "none") ||
            (_strName == "visibility" && (strValue == "hidden" || strValue == "collapse")))
            faults.emplace_back(_iLine, _strName + " \"" + strValue +
                                            "\" hides the element and all it holds: the game would draw nothing of "
                                            "it (remove the element, or let it show)");
        if (!IsPaint(_strName))
            return;
        // The form is tested first, which makes the cut below sound: "url(#sun)" has 9 characters,
        // so substr(5, 3) gives "sun".
        if (!IsColour(strValue))
            faults.emplace_back(_iLine, _strName + " \"" + strValue +
                                            "\" is not a colour (#rrggbb, #rgb, none, url(#id) or a colour's name)");
        // The renderer paints nothing with a gradient that is not there.
        else if (strValue.rfind("url(#", 0) == 0 &&
                 !std::binary_search(ids.begin(), ids.end(), strValue.substr(5, strValue.size() - 6)))
            faults.emplace_back(_iLine, _strName + " \"" + strValue + "\" names no gradient of the file" +
                                            IsItHint(strValue.substr(5, strValue.size() - 6), ids));
    };
    int iLine = 1;
    for (size_t uAt = 0; uAt < _strText.size(); ++uAt)
    {
        if (_strText[uAt] == '\n')
            ++iLine;
        // An attribute: name="value" (or 'value').
        if (_strText[uAt] != '=' || uAt + 1 >= _strText.size() || (_strText[uAt + 1] != '"' && _strText[uAt + 1] != '\''))
            continue;
        size_t uName = uAt;
        while (uName > 0 && IsNameCharacter(_strText[uName - 1]))
            --uName;
        const std::string strName = _strText.substr(uName, uAt - uName);
        // Only the quote that opened the value ends it, so the other kind may stand inside.
        const size_t uEnd = _strText.find(_strText[uAt + 1], uAt + 2);
        if (uEnd == std::string::npos)
            break;
        const std::string strValue = _strText.substr(uAt + 2, uEnd - uAt - 2);
        if (strName == "style")
        {
            // "fill: red; stroke: none" gives two calls of check. A piece without a colon, such as
            // the blank after a last ";", is passed over. All are told at the line where the
            // attribute stands, even when the style runs over several lines.
            std::istringstream declarations(strValue);
            for (std::string strDeclaration; std::getline(declarations, strDeclaration, ';');)
                if (const size_t uColon = strDeclaration.find(':'); uColon != std::string::npos)
                    check(iLine, Trimmed(strDeclaration.substr(0, uColon)), strDeclaration.substr(uColon + 1));
        }
        else
            check(iLine, strName, strValue);
        // The jump to the closing quote keeps an "=" within the value from being read as an
        // attribute, but it also passes the value's line breaks, so they are counted here.
        iLine += int(std::count(_strText.begin() + std::ptrdiff_t(uAt), _strText.begin() + std::ptrdiff_t(uEnd), '\n'));
        uAt = uEnd;
    }
    return faults;
}
} // namespace Tools::Art
