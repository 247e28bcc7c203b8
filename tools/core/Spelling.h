#pragma once

// The nearest right spelling of a misspelt name, for the content tool's
// messages ("HitPonts is no key of a creep's row (is it HitPoints?)").

#include <string>
#include <vector>

namespace Tools
{
// The number of single-letter edits (an insertion, a deletion, a change, or
// two neighbours swapped) between two names.
size_t EditDistance(const std::string& _strA, const std::string& _strB);
// The closest of the names to _strName when it is a likely misspelling (at
// most 3 edits, and fewer than half of its letters), else empty.
std::string ClosestName(const std::string& _strName, const std::vector<std::string>& _Names);
// " (is it <closest>?)", or empty when no name is close.
std::string IsItHint(const std::string& _strName, const std::vector<std::string>& _Names);
} // namespace Tools
