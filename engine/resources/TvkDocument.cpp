/*
 * Converts between text and a node tree. The parser is a recursive descent over a stream with one
 * character of lookahead: it takes a name, the rest of the line as value, an optional block of
 * children, then skips to the closing brace or the next name. Its helpers leave the character that
 * ends their part unread, because the next helper decides on it. The writer walks the tree
 * recursively and tests names and values against the characters that the parser treats as
 * structure.
 */
#include "engine/resources/TvkDocument.h"

#include "engine/resources/ResourceLog.h"

#include "foundation/Assert.h"
#include "foundation/NativePath.h"

namespace Engine
{
namespace
{
// Compares ASCII ranges, so the result does not depend on the locale; a byte above 127 cannot
// start a name but may follow in one.
bool IsLetterOrDigit(char _cChar)
{
    return (_cChar >= '0' && _cChar <= '9') || (_cChar >= 'A' && _cChar <= 'Z') ||
           (_cChar >= 'a' && _cChar <= 'z');
}

bool IsWhitespace(char _cChar)
{
    return _cChar == ' ' || _cChar == '\t' || _cChar == '\r' || _cChar == '\n';
}

bool IsBrace(char _cChar)
{
    return _cChar == '{' || _cChar == '}';
}

// The forgiving reader of the text tree.
class CTvkParser
{
public:
    CTvkParser(Base::IAsciiStreamReader& _Reader, CTvkNode* _pRoot) : m_Reader(_Reader), m_pRoot(_pRoot) {}

    // Reads siblings until the "}" of their block or the end of the text; a null parent marks the
    // top level. For "R 1 { B 2 }" the top call puts "1 " into the root and consumes "{", and the
    // nested call adds B with the value "2 ", consumes "}" and returns.
    void ParseNodes(CTvkNode* _pParent, uint32_t _uDepth)
    {
        for (;;)
        {
            const Base::CString strName = ReadName();
            if (!strName.IsEmpty())
            {
                const Base::CString strValue = ReadValue();
                CTvkNode* pNode = nullptr;
                if (_pParent)
                {
                    pNode = _pParent->AddChild(strName, strValue);
                }
                else
                {
                    // The top-level name is ignored: its value and children go to the root.
                    pNode = m_pRoot;
                    // Several top-level nodes merge into the root: the last value wins and the
                    // children add up.
                    pNode->SetValue(strValue);
                }
                if (SkipToOpenBrace())
                {
                    // Bounds the recursion, and with it the stack: the top level is depth 0, so
                    // the deepest call runs at 255. The node whose block is skipped stays in the
                    // tree, without children.
                    if (_uDepth + 1 < CTvkDocument::MaxDepth)
                        ParseNodes(pNode, _uDepth + 1);
                    else
                        SkipBlock();
                }
            }
            bool bDone = false;
            if (!AtEnd())
                bDone = SkipToCloseBrace();
            // The text ended inside the block of the parent: the innermost such block is kept.
            if (AtEnd() && !bDone && _pParent && !m_pUnclosed)
                m_pUnclosed = _pParent;
            // Otherwise the next character is a letter or a digit, so the next pass reads a name
            // and the loop advances.
            if (AtEnd() || bDone)
                return;
        }
    }

private:
    bool AtEnd() const { return m_Reader.IsEndOfStream(); }

    // Drops one character that cannot start a name and the whitespace after it, then reads up to
    // whitespace or a brace. Right after a "{", "#Count" gives "Count" but "##Count" gives
    // "#Count". An empty result means the end of the text or a brace, which stays unread.
    Base::CString ReadName()
    {
        if (AtEnd())
            return Base::CString();
        if (!IsLetterOrDigit(m_Reader.PeekChar()))
        {
            bool bDropped = false;
            for (;;)
            {
                if (AtEnd())
                    return Base::CString();
                const char cNext = m_Reader.PeekChar();
                if (IsBrace(cNext))
                    return Base::CString();
                if (bDropped && !IsWhitespace(cNext))
                    break;
                m_Reader.ReadChar();
                bDropped = true;
            }
        }
        Base::CString strName;
        while (!AtEnd())
        {
            const char cNext = m_Reader.PeekChar();
            if (IsWhitespace(cNext) || IsBrace(cNext))
                break;
            strName += m_Reader.ReadChar();
        }
        return strName;
    }

    Base::CString ReadValue()
    {
        // The separator after the name; a brace is left for the structure, and
        // a line that ends after the name has an empty value (the next line is
        // a node of its own).
        if (!AtEnd() && (m_Reader.PeekChar() == '\r' || m_Reader.PeekChar() == '\n'))
            return Base::CString();
        if (!AtEnd() && !IsBrace(m_Reader.PeekChar()))
            m_Reader.ReadChar();
        while (!AtEnd() && (m_Reader.PeekChar() == ' ' || m_Reader.PeekChar() == '\t'))
            m_Reader.ReadChar();
        Base::CString strValue;
        while (!AtEnd())
        {
            const char cNext = m_Reader.PeekChar();
            // The line end stays unread for SkipToOpenBrace, which passes over it to find a "{" on
            // a later line. Blanks before a brace on the same line remain in the value.
            if (cNext == '\r' || cNext == '\n' || IsBrace(cNext))
                break;
            m_Reader.ReadChar();
            strValue += cNext == '\t' ? ' ' : cNext;
        }
        return strValue;
    }

    // True when a "{" was consumed; stops before "}", a letter or a digit.
    bool SkipToOpenBrace()
    {
        while (!AtEnd())
        {
            const char cNext = m_Reader.PeekChar();
            if (cNext == '{')
            {
                m_Reader.ReadChar();
                return true;
            }
            // A "}" closes the parent's block and a letter or digit starts the next sibling, so
            // both are left for the caller.
            if (cNext == '}' || IsLetterOrDigit(cNext))
                return false;
            m_Reader.ReadChar();
        }
        return false;
    }

    // True when a "}" was consumed; stops before a letter or a digit.
    bool SkipToCloseBrace()
    {
        while (!AtEnd())
        {
            const char cNext = m_Reader.PeekChar();
            if (cNext == '}')
            {
                m_Reader.ReadChar();
                return true;
            }
            if (IsLetterOrDigit(cNext))
                return false;
            // A "{" reached here has no name before it; it is dropped like other stray characters
            // and opens no level.
            m_Reader.ReadChar();
        }
        return false;
    }

    // Skips a block nested too deep, up to and with its matching "}".
    void SkipBlock()
    {
        LogResource("Text tree nested deeper than " + Base::CString(std::to_string(CTvkDocument::MaxDepth)) +
                        " levels: the deeper nodes are ignored",
                    Base::LogLevel::Warning);
        // Starts at 1 because SkipToOpenBrace has consumed the block's own "{". For the rest "B {
        // C 1 } }" the count goes 1, 2, 1, 0.
        uint64_t uOpen = 1;
        while (!AtEnd() && uOpen > 0)
        {
            const char cChar = m_Reader.ReadChar();
            if (cChar == '{')
                ++uOpen;
            else if (cChar == '}')
                --uOpen;
        }
    }

public:
    // The innermost node whose block the text ended inside, or null.
    const CTvkNode* m_pUnclosed = nullptr;

private:
    Base::IAsciiStreamReader& m_Reader;
    CTvkNode* m_pRoot;
};

void WriteTabs(Base::IAsciiStreamWriter& _Writer, uint32_t _uDepth)
{
    for (uint32_t i = 0; i < _uDepth; ++i)
        _Writer.PutChar('\t');
}

bool WriteNode(Base::IAsciiStreamWriter& _Writer, const CTvkNode* _pNode, uint32_t _uDepth, bool _bRoot)
{
    // The root's name is never read back (it is always "ROOT"); any other name
    // must read back as written, or the node (with its children) is left out.
    if (!_bRoot && !CTvkDocument::IsWritableName(_pNode->GetName()))
    {
        LogResource("The node name \"" + _pNode->GetName() +
                        "\" does not start with a letter or a digit, or holds a blank, a line break or a "
                        "brace, and cannot be written to a text tree",
                    Base::LogLevel::Error);
        return false;
    }
    bool bWritten = true;
    WriteTabs(_Writer, _uDepth);
    _Writer.Write(_pNode->GetName());
    _Writer.PutChar(' ');
    if (CTvkDocument::IsWritableValue(_pNode->GetValue()))
    {
        _Writer.WriteLine(_pNode->GetValue());
    }
    else
    {
        LogResource("The value of node " + _pNode->GetName() +
                        " holds a line break or a brace and cannot be written to a text tree",
                    Base::LogLevel::Error);
        _Writer.WriteLine("");
        bWritten = false;
    }
    // The root gets its braces even without children; another childless node is just its line.
    if (_bRoot || _pNode->GetFirstChild())
    {
        WriteTabs(_Writer, _uDepth);
        _Writer.WriteLine("{");
        // The recursive call stands left of the && so that the remaining children are still
        // written after one has failed.
        for (const CTvkNode* pChild = _pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            bWritten = WriteNode(_Writer, pChild, _uDepth + 1, false) && bWritten;
        WriteTabs(_Writer, _uDepth);
        _Writer.WriteLine("}");
    }
    return bWritten;
}
} // namespace

CTvkDocument::CTvkDocument() : m_pRoot(new CTvkNode("ROOT", Base::CString())) {}

CTvkDocument::~CTvkDocument()
{
    delete m_pRoot;
}

// Nodes are added to what the root already holds. An empty stream returns early and leaves the
// tree and m_pUnclosed as they were.
bool CTvkDocument::Read(Base::IAsciiStreamReader& _Reader)
{
    if (_Reader.IsEndOfStream())
        return true;
    CTvkParser parser(_Reader, m_pRoot);
    parser.ParseNodes(nullptr, 0);
    // Points into the tree, not into the parser, so it outlives the parser but not the node.
    m_pUnclosed = parser.m_pUnclosed;
    return true;
}

void CTvkDocument::CheckComplete(const Base::CString& _strFile) const
{
    if (!m_pUnclosed)
        return;
    // A node "Damages" with the value "2" is reported as "Damages 2", one without a value as
    // "Damages".
    Base::CString strNode = m_pUnclosed->GetName();
    if (!m_pUnclosed->GetValue().IsEmpty())
        strNode += " " + m_pUnclosed->GetValue();
    Base::FailCheck("GetUnclosedNode() == nullptr",
                    Base::ToNativePath(_strFile) + ": the text ends inside the block of \"" + strNode + "\"");
}

bool CTvkDocument::Write(Base::IAsciiStreamWriter& _Writer) const
{
    return WriteNode(_Writer, m_pRoot, 0, true);
}

bool CTvkDocument::IsWritableName(const Base::CString& _strName)
{
    // The empty test comes first, as the next one looks at the first character. "3D" passes, "_x"
    // and "a b" do not.
    return !_strName.IsEmpty() && IsLetterOrDigit(_strName[0]) &&
           _strName.find_first_of(" \t\r\n{}") == std::string::npos;
}

bool CTvkDocument::IsWritableValue(const Base::CString& _strValue)
{
    return _strValue.find_first_of("\r\n{}") == std::string::npos;
}
} // namespace Engine
