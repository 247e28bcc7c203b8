#pragma once

// Engine::CTvkDocument: a text tree (TvkNode.h) with its reader and writer.
//
// The text: one node per line, "name value", indented by one tab per level
// below the root, lines ended by CR LF; the name and the value are separated by
// one blank, written even when the value is empty. The root, and every node
// with children, is followed by a "{" line, its children one level deeper, and
// a "}" line at its own indentation:
//
//     ROOT
//     {
//     	Count 3
//     	Damages
//     	{
//     		Material 1
//     	}
//     }
//
// The reader is forgiving: text that does not fit gives a tree with fewer or
// other nodes, never a failure. The top-level name is ignored (the root is
// always "ROOT"); a "}" at top level ends the reading. Nesting deeper than
// MaxDepth is skipped with a warning.
//
// The format has no escapes: a value holding CR, LF, "{" or "}" cannot be read
// back. The writer refuses such a value (logs an error, writes the node with an
// empty value, and Write returns false). A node name must start with a letter
// or a digit and hold no blank, tab, CR, LF or brace; the writer leaves a node
// with another name out, with its children (an error, and Write returns false). Leading blanks of a value are lost on
// reading and tabs come back as blanks.

#include "engine/resources/TvkNode.h"

#include "foundation/AsciiStreamReader.h"
#include "foundation/AsciiStreamWriter.h"

namespace Engine
{
class CTvkDocument
{
public:
    static constexpr uint32_t MaxDepth = 256;

    // The root "ROOT" with an empty value.
    CTvkDocument();
    CTvkDocument(const CTvkDocument&) = delete;
    CTvkDocument& operator=(const CTvkDocument&) = delete;
    ~CTvkDocument();

    CTvkNode* GetRoot() const { return m_pRoot; }

    // Reads the text into the root (which should be empty); always true.
    bool Read(Base::IAsciiStreamReader& _Reader);
    // After Read: the innermost node whose block ("{" without its "}") the
    // text ended inside (the root for a cut top level), or null when every
    // block was closed. A file cut short reads as such a tree.
    const CTvkNode* GetUnclosedNode() const { return m_pUnclosed; }
    // Fails the check "<file>: the text ends inside the block of \"<name>
    // <value>\"" when the text ended inside a block (the file named as the
    // operating system names it).
    void CheckComplete(const Base::CString& _strFile) const;
    // Writes the tree; false when a value had to be refused.
    bool Write(Base::IAsciiStreamWriter& _Writer) const;

    // True when the name reads back as written: it starts with a letter or a
    // digit and holds no blank, tab, CR, LF, "{" or "}".
    static bool IsWritableName(const Base::CString& _strName);
    // True when the value can be written and read back unchanged as far as the
    // format allows (no CR, LF, "{" or "}").
    static bool IsWritableValue(const Base::CString& _strValue);

private:
    CTvkNode* m_pRoot;
    const CTvkNode* m_pUnclosed = nullptr;
};
} // namespace Engine
