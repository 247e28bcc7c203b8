#pragma once

// Whether an SVG source is well-formed XML, told at the line a designer must
// open: a tag left open is named at the line that opened it (where the
// closing tag is missing), not where the parser found out (the file's end, or
// a later closing tag).

#include <string>
#include <utility>
#include <vector>

namespace Tools::Art
{
// Empty when the text is well-formed; else what is wrong, with _iLine the
// 1-based line at fault.
std::string XmlFault(const std::string& _strText, int& _iLine);

// Each paint of the (well-formed) text that is not a colour, with its 1-based
// line: the values of fill, stroke, stop-color, flood-color and
// lighting-color, as attributes or in a style, are "#rgb", "#rrggbb", "none",
// "url(#id)", "currentColor" or a colour's name ("white"); the renderer
// would paint anything else black. And each paint "url(#id)" or reference
// href="#id" names an element of the file (a gradient renamed or misspelt
// would leave its shapes unpainted). And each element hidden, by an
// opacity of 0, display none or visibility hidden (as an attribute or in a
// style): the pictures would draw nothing of it (a kind hidden so would be
// invisible in play).
std::vector<std::pair<int, std::string>> PaintFaults(const std::string& _strText);
} // namespace Tools::Art
