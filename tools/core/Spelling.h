#pragma once

// The nearest right spelling of a misspelt name, for the content tool's
// messages: "Gruntt is no creep kind (is it Grunt?)".

#include <string>
#include <vector>

namespace Tools
{
// The number of single-letter edits (insert, delete, replace) between two names.
size_t EditDistance(const std::string& _strA, const std::string& _strB);
// The name of the list closest to the word, three edits away at most (the
// first of equals); empty when none is.
std::string ClosestName(const std::string& _strWord, const std::vector<std::string>& _Names);
// " (is it <closest>?)", or empty when no name is close.
std::string IsItHint(const std::string& _strWord, const std::vector<std::string>& _Names);
} // namespace Tools
