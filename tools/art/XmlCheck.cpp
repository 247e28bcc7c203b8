#include "tools/art/XmlCheck.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace Tools::Art
{
namespace
{
bool IsNameCharacter(char _c)
{
    return std::isalnum(static_cast<unsigned char>(_c)) || _c == ':' || _c == '_' || _c == '-' || _c == '.';
}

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
                if (m_Open.empty() && !std::isspace(static_cast<unsigned char>(c)))
                    return Fault(m_iLine, "text stands outside the root element", _iLine);
                Step();
                continue;
            }
            const int iStart = m_iLine;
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
                if (bRootClosed || (m_Open.empty() && m_bRootSeen))
                    return Fault(iStart, "<" + strName + "> stands after the root element", _iLine);
                const std::string strFault = Attributes(strName);
                if (!strFault.empty())
                    return Fault(iStart, strFault, _iLine);
                m_bRootSeen = true;
                if (Skip("/>"))
                    continue;
                Skip(">");
                m_Open.emplace_back(strName, iStart);
            }
        }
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
    bool Skip(const char* _pText)
    {
        const std::string strText = _pText;
        if (m_strText.compare(m_uAt, strText.size(), strText) != 0)
            return false;
        for (size_t i = 0; i < strText.size(); ++i)
            Step();
        return true;
    }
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
            const char cQuote = m_uAt < m_strText.size() ? m_strText[m_uAt] : '\0';
            if (cQuote != '"' && cQuote != '\'')
                return strTag + " gives its attribute " + strAttribute + " a value without quotes";
            Step();
            while (m_uAt < m_strText.size() && m_strText[m_uAt] != cQuote)
            {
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
    std::vector<std::pair<std::string, int>> m_Open;
};
} // namespace

std::string XmlFault(const std::string& _strText, int& _iLine)
{
    _iLine = 0;
    return CScanner(_strText).Run(_iLine);
}
} // namespace Tools::Art
