#include "tools/core/Spelling.h"

#include <algorithm>

namespace Tools
{
size_t EditDistance(const std::string& _strA, const std::string& _strB)
{
    std::vector<size_t> row(_strB.size() + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= _strA.size(); ++i)
    {
        size_t uDiagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= _strB.size(); ++j)
        {
            const size_t uAbove = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, uDiagonal + (_strA[i - 1] == _strB[j - 1] ? 0 : 1)});
            uDiagonal = uAbove;
        }
    }
    return row.back();
}

std::string ClosestName(const std::string& _strWord, const std::vector<std::string>& _Names)
{
    std::string strClosest;
    size_t uBest = 4;
    for (const std::string& strName : _Names)
        if (const size_t uDistance = EditDistance(strName, _strWord); uDistance < uBest)
        {
            uBest = uDistance;
            strClosest = strName;
        }
    return strClosest;
}

std::string IsItHint(const std::string& _strWord, const std::vector<std::string>& _Names)
{
    const std::string strClosest = ClosestName(_strWord, _Names);
    return strClosest.empty() ? std::string() : " (is it " + strClosest + "?)";
}
} // namespace Tools
