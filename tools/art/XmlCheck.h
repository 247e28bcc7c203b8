#pragma once

// Whether an SVG source is well-formed XML, told at the line a designer must
// open: a tag left open is named at the line that opened it (where the
// closing tag is missing), not where the parser found out (the file's end, or
// a later closing tag).

#include <string>

namespace Tools::Art
{
// Empty when the text is well-formed; else what is wrong, with _iLine the
// 1-based line at fault.
std::string XmlFault(const std::string& _strText, int& _iLine);
} // namespace Tools::Art
