/*
 * Finds the likely intended name for a misspelt one. IsItHint words what ClosestName picks, and
 * ClosestName measures each candidate with EditDistance; nothing is kept between calls.
 */
#include "tools/core/Spelling.h"

#include <algorithm>

namespace Tools
{
size_t EditDistance(const std::string& _strA, const std::string& _strB)
{
    // Insertions, deletions, substitutions and swaps of two neighbours.
    const size_t uWidth = _strB.size() + 1;
    // Cell (i, j) holds the distance between the first i letters of _strA and the first j of
    // _strB, so the last cell is the answer.
    std::vector<size_t> d((_strA.size() + 1) * uWidth);
    const auto at = [&](size_t _i, size_t _j) -> size_t& { return d[_i * uWidth + _j]; };
    for (size_t i = 0; i <= _strA.size(); ++i)
        at(i, 0) = i;
    for (size_t j = 0; j <= _strB.size(); ++j)
        at(0, j) = j;
    for (size_t i = 1; i <= _strA.size(); ++i)
        for (size_t j = 1; j <= _strB.size(); ++j)
        {
            const size_t uCost = _strA[i - 1] == _strB[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + uCost});
            if (i > 1 && j > 1 && _strA[i - 1] == _strB[j - 2] && _strA[i - 2] == _strB[j - 1])
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    return at(_strA.size(), _strB.size());
}

std::string ClosestName(const std::string& _strName, const std::vector<std::string>& _Names)
{
    std::string strClosest;
    // An exclusive bound: 8 letters give min(4, 4) = 4, so up to 3 edits pass; 2 letters give 1,
    // so nothing does.
    size_t uBest = std::min<size_t>(4, (_strName.size() + 1) / 2);
    // The strict comparison keeps the earliest of equally close names.
    for (const std::string& strName : _Names)
        if (const size_t uDistance = EditDistance(strName, _strName); uDistance < uBest && uDistance > 0)
        {
            uBest = uDistance;
            strClosest = strName;
        }
    return strClosest;
}

std::string IsItHint(const std::string& _strName, const std::vector<std::string>& _Names)
{
    const std::string strClosest = ClosestName(_strName, _Names);
    return strClosest.empty() ? std::string() : " (is it " + strClosest + "?)";
}
} // namespace Tools
