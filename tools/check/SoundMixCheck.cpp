// The check step's look at the sound mix's source (Data/Sounds/*.tvksoundmixdata)
// before anything is built. The game reads each entry's keys without a word
// about a misspelt key or a value out of range, so each is held here, at its
// line: an entry ("Sound <path>") names its sound once (the game would keep
// the later one), holds only the keys the game reads, each once, with
// "Volume" from 0 to 1 (1: the sound as made), the pitch ratios from 0.25 to
// 4 (the lower at most the higher), "Priority" a whole number,
// "MaxInstance" a whole number from 1 and "Type" FX, Music, Jingle or Voice.

#include "tools/check/SourceChecks.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/SourceTree.h"
#include "tools/core/Spelling.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

namespace Tools
{
namespace
{
// One row per key an entry may hold. The check, the "is it" hint and the range in the message all
// draw on these rows, so a new key needs a row here to be accepted.
struct SMixKey
{
    const char* m_pName;
    // Both ends are allowed values: a Volume of exactly 0 or 1 passes.
    double m_fMin;
    double m_fMax;
    // Tested on the value and not on its spelling, so "3.0" counts as whole and "2.5" does not.
    bool m_bWhole;
};
// The range of "Type" is never compared: its value is a word and is handled before any number is
// read.
const SMixKey MixKeys[] = {{"Volume", 0.0, 1.0, false},        {"MinPitchRatio", 0.25, 4.0, false},
                           {"MaxPitchRatio", 0.25, 4.0, false}, {"Priority", 0.0, 1000000.0, true},
                           {"MaxInstance", 1.0, 1000.0, true},   {"Type", 0.0, 0.0, false}};
// Matched letter for letter, so "fx" is refused.
const std::vector<std::string> Types = {"FX", "Music", "Jingle", "Voice"};

// On false, _fValue may still have been written ("0.5x" leaves 0.5), so use it only after true.
bool ReadMixNumber(const std::string& _strText, double& _fValue)
{
    // from_chars stops at the first character that does not fit and skips no leading blanks.
    // Comparing pEnd with the end of the text is what refuses "0.5x". It also reads "inf" and
    // "nan", hence the isfinite test.
    const auto [pEnd, error] = std::from_chars(_strText.data(), _strText.data() + _strText.size(), _fValue);
    return !_strText.empty() && error == std::errc() && pEnd == _strText.data() + _strText.size() &&
           std::isfinite(_fValue);
}

std::string MixNumberText(double _fValue)
{
    char szText[32];
    // %g drops trailing zeros and keeps six significant digits: 0.25 gives "0.25", while 1000000
    // gives "1e+06".
    std::snprintf(szText, sizeof(szText), "%g", _fValue);
    return szText;
}
} // namespace

bool CheckSoundMixSources(const SContentBuild& _Build)
{
    return CheckDataSources(
        _Build, {".tvksoundmixdata"},
        [](const std::string& _strFile, const std::string&, const CSourceTree& _Tree)
        {
            bool bClean = true;
            const auto fail = [&](int _iLine, const std::string& _strMessage)
            {
                // The scope must outlive the call of Fail below, which reports at the place it
                // sets.
                CSourceScope scope(_strFile, _iLine);
                bClean = Fail(_strMessage);
            };
            std::vector<std::string> names;
            for (const SMixKey& key : MixKeys)
                names.push_back(key.m_pName);
            // Entry name to the line that first used it, started afresh for each file.
            std::map<std::string, int> sounds;
            for (const auto& pSound : _Tree.GetRoot().m_Children)
            {
                // emplace leaves an existing entry alone, so a third repeat also points to the
                // first line.
                if (const auto [it, bNew] = sounds.emplace(pSound->m_strValue, pSound->m_iLine); !bNew)
                {
                    fail(pSound->m_iLine, "the mix names " + pSound->m_strValue + " a second time (first at line " +
                                              std::to_string(it->second) + "): the game would keep this entry only");
                    // The keys of a repeated entry are not looked at.
                    continue;
                }
                std::map<std::string, int> keys;
                // A ratio the entry leaves out counts as 1: MinPitchRatio 1.5 alone fails against
                // a maximum of 1, told at the entry's line since iMaxPitchLine is still 0.
                double fMinPitch = 1.0, fMaxPitch = 1.0;
                int iMaxPitchLine = 0;
                for (const auto& pKey : pSound->m_Children)
                {
                    const std::string& strKey = pKey->m_strName;
                    const SMixKey* pMixKey =
                        std::find_if(std::begin(MixKeys), std::end(MixKeys),
                                     [&](const SMixKey& _Key) { return strKey == _Key.m_pName; });
                    if (pMixKey == std::end(MixKeys))
                    {
                        fail(pKey->m_iLine, strKey + " is no key of a sound's mix" + IsItHint(strKey, names));
                        // Past this point pMixKey points to a real row and may be dereferenced.
                        continue;
                    }
                    if (const auto [it, bNew] = keys.emplace(strKey, pKey->m_iLine); !bNew)
                    {
                        fail(pKey->m_iLine, "the entry sets " + strKey + " a second time (first at line " +
                                                std::to_string(it->second) + ")");
                        continue;
                    }
                    const std::string& strValue = pKey->m_strValue;
                    if (strKey == "Type")
                    {
                        if (std::find(Types.begin(), Types.end(), strValue) == Types.end())
                            fail(pKey->m_iLine, "Type \"" + strValue + "\" is not FX, Music, Jingle or Voice" +
                                                    IsItHint(strValue, Types));
                        continue;
                    }
                    double fValue = 0.0;
                    // The number is read first, so the comparisons see a parsed value. Priority
                    // "2.5" lies in range but differs from its floor, 2, and is refused.
                    if (!ReadMixNumber(strValue, fValue) || fValue < pMixKey->m_fMin || fValue > pMixKey->m_fMax ||
                        (pMixKey->m_bWhole && fValue != std::floor(fValue)))
                    {
                        fail(pKey->m_iLine, strKey + " \"" + strValue + "\" is not " +
                                                (pMixKey->m_bWhole ? "a whole number" : "a number") + " from " +
                                                MixNumberText(pMixKey->m_fMin) + " to " + MixNumberText(pMixKey->m_fMax) +
                                                (strKey == "Volume" ? " (1: the sound as it is made)" : ""));
                        continue;
                    }
                    if (strKey == "MinPitchRatio")
                        fMinPitch = fValue;
                    else if (strKey == "MaxPitchRatio")
                    {
                        fMaxPitch = fValue;
                        iMaxPitchLine = pKey->m_iLine;
                    }
                }
                // Compared after the loop because the two keys may come in either order. Equal
                // ratios pass.
                if (fMinPitch > fMaxPitch)
                    fail(iMaxPitchLine ? iMaxPitchLine : pSound->m_iLine,
                         "MaxPitchRatio " + MixNumberText(fMaxPitch) + " is below MinPitchRatio " +
                             MixNumberText(fMinPitch));
            }
            return bClean;
        });
}
} // namespace Tools
