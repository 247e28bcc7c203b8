#pragma once

// A text tree source (a level, a level info, an instruction set, a play
// file...) read with the line of every node, for the checks that name the
// line at fault. It reads as the game's text tree reader does: one node a
// line, "name value" (split at the first blank or tab, leading blanks of the
// value dropped), a "{" line opening the children of the node before it and
// a "}" line closing them; the first line is the root's and its block holds
// the top-level nodes. Sources are indented a tab a level: a "}" indented for
// an outer block names the block that lacks its own "}".

#include <memory>
#include <string>
#include <vector>

namespace Tools
{
struct SSourceNode
{
    std::string m_strName;
    std::string m_strValue;
    int m_iLine = 0;
    // The line of the "{" of its block; 0 when it has none.
    int m_iBlockLine = 0;
    std::vector<std::unique_ptr<SSourceNode>> m_Children;

    bool HasBlock() const { return m_iBlockLine != 0; }
    // The first child of that name, or null.
    const SSourceNode* Find(const std::string& _strName) const;
};

class CSourceTree
{
public:
    // False with the reason (and its line) when the braces do not pair up.
    bool Read(const std::string& _strText, std::string& _strError, int& _iErrorLine);
    const SSourceNode& GetRoot() const { return m_Root; }

private:
    SSourceNode m_Root;
};
} // namespace Tools
