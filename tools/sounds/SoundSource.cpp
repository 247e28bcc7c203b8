/*
 * Reads recipe text into lists of parsed formulas, then evaluates one such list into samples.
 * ReadSoundRecipes loads a file and hands its text to ParseSoundRecipes, which gives unindented
 * lines to ReadHeader and indented ones to ReadLine; both fill the newest recipe in the caller's
 * vector. Names and the order of lines are checked during this reading, so MakeSound can run the
 * lines from top to bottom, keeping named results in a CValues for the lines below.
 */
#include "tools/sounds/SoundSource.h"

#include "tools/core/SourcePlace.h"
#include "tools/sounds/Wave.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace Tools::Kinds
{
namespace
{
// The index is the value a formula gets: "saw" reads as 2, the number of Wave::Saw, so this order
// must change together with the enum.
const char* const Waves[] = {"sine", "square", "saw", "triangle"};
// The longest a recipe's sound, or a value on the way to it, lasts: the
// game's longest lasts about a second.
constexpr double MaxSoundSeconds = 10.0;

// The '\r' matters because the file is opened in binary, which leaves it at the end of lines
// written with Windows line ends.
std::string Trim(const std::string& _strText)
{
    const size_t uStart = _strText.find_first_not_of(" \t\r");
    if (uStart == std::string::npos)
        return std::string();
    return _strText.substr(uStart, _strText.find_last_not_of(" \t\r") + 1 - uStart);
}

std::string Fault(const std::string& _strName, int _iLine, const std::string& _strFault)
{
    return SourceText(SSourcePlace{_strName, _iLine}) + ": " + _strFault;
}

// The waves by number (Synth.h's order) and the recipe's values.
class CValues : public IFormulaScope
{
public:
    // Waves are looked up first, so a wave's name wins over a recipe value of the same name. The
    // fallback of 0 is not what catches a misspelt name: ReadLine refuses that earlier.
    SFormulaValue Get(const std::string& _strName) const override
    {
        for (size_t i = 0; i < std::size(Waves); ++i)
            if (_strName == Waves[i])
                return SFormulaValue::Number(double(i));
        const auto it = m_Values.find(_strName);
        return it != m_Values.end() ? it->second : SFormulaValue::Number(0.0);
    }
    std::map<std::string, SFormulaValue> m_Values;
};

// One line of a recipe: "name = formula" or the sound's formula.
bool ReadLine(const std::string& _strText, int _iLine, const std::string& _strName,
              const IFormulaFunctions& _Functions, SSoundRecipe& _Recipe, std::string& _strError)
{
    SSoundRecipe::SLine line;
    line.m_iLine = _iLine;
    std::string strFormula = _strText;
    const size_t uEquals = _strText.find('=');
    // An '=' sets a value only when it stands before the first '('. In "hum = add(a, b)" it does,
    // so the name is "hum"; in "level = 0.5" there is no '(' and npos, the largest size_t, still
    // compares greater.
    if (uEquals != std::string::npos && _strText.find('(') > uEquals)
    {
        line.m_strName = Trim(_strText.substr(0, uEquals));
        strFormula = _strText.substr(uEquals + 1);
    }
    line.m_pFormula = std::make_shared<CFormula>();
    std::string strError;
    if (!line.m_pFormula->Parse(strFormula, strError, &_Functions))
    {
        _strError = Fault(_strName, _iLine, strError + " in '" + Trim(strFormula) + "'");
        return false;
    }
    // The line itself is not in m_Lines yet, so "a = a + 1" is refused unless an earlier line set
    // a; if one did, the new value replaces the old one when MakeSound runs.
    for (const std::string& strRead : line.m_pFormula->GetNames())
    {
        const bool bWave = std::find(std::begin(Waves), std::end(Waves), strRead) != std::end(Waves);
        const bool bSet = std::any_of(_Recipe.m_Lines.begin(), _Recipe.m_Lines.end(),
                                      [&](const SSoundRecipe::SLine& _Line) { return _Line.m_strName == strRead; });
        if (!bWave && !bSet)
        {
            _strError = Fault(_strName, _iLine, "'" + strRead + "' is not set above (nor a wave)");
            return false;
        }
    }
    // A line without a name makes the sound and must be the last, which only shows when another
    // line follows it. ParseSoundRecipes checks the opposite case, a recipe that never gets such a
    // line.
    if (!_Recipe.m_Lines.empty() && _Recipe.m_Lines.back().m_strName.empty())
    {
        _strError = Fault(_strName, _iLine, "a line after the one that makes the sound");
        return false;
    }
    _Recipe.m_Lines.push_back(std::move(line));
    return true;
}

// "Towers/CannonShoot [loop]".
bool ReadHeader(const std::string& _strText, int _iLine, const std::string& _strName, SSoundRecipe& _Recipe,
                std::string& _strError)
{
    std::istringstream words(_strText);
    std::string strSound, strLoop, strMore;
    // Words that are not there leave their strings empty, so one read covers a name alone, a name
    // with "loop", and a surplus third word.
    words >> strSound >> strLoop >> strMore;
    if (!strMore.empty() || (!strLoop.empty() && strLoop != "loop"))
    {
        _strError = Fault(_strName, _iLine, "a recipe starts with its sound's name and \"loop\" for a loop");
        return false;
    }
    _Recipe.m_strFile = _strName;
    _Recipe.m_iLine = _iLine;
    _Recipe.m_strPath = "Data/Sounds/" + strSound + ".wav";
    _Recipe.m_bLoop = strLoop == "loop";
    return true;
}
} // namespace

bool ReadSoundRecipes(const std::filesystem::path& _Path, const std::string& _strName,
                      const IFormulaFunctions& _Functions, std::vector<SSoundRecipe>& _Recipes,
                      std::string& _strError)
{
    std::ifstream file(_Path, std::ios::binary);
    if (!file)
    {
        _strError = Fault(_strName, 0, "cannot be read");
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return ParseSoundRecipes(text.str(), _strName, _Functions, _Recipes, _strError);
}

bool ParseSoundRecipes(const std::string& _strText, const std::string& _strName, const IFormulaFunctions& _Functions,
                       std::vector<SSoundRecipe>& _Recipes, std::string& _strError)
{
    std::istringstream stream(_strText);
    int iLine = 0;
    for (std::string strLine; std::getline(stream, strLine);)
    {
        ++iLine;
        // Without a '#', find gives npos and substr keeps the whole line.
        const std::string strText = Trim(strLine.substr(0, strLine.find('#')));
        if (strText.empty())
            continue;
        bool bRead = true;
        // The indent is tested on the raw line, since strText has lost it. Index 0 exists here: a
        // line with text left after trimming is not empty.
        if (strLine[0] != ' ' && strLine[0] != '\t')
        {
            // Appended before its header is checked, so on failure the caller's vector still holds
            // the recipes read so far, the faulty one included.
            _Recipes.emplace_back();
            bRead = ReadHeader(strText, iLine, _strName, _Recipes.back(), _strError);
        }
        else if (_Recipes.empty())
        {
            _strError = Fault(_strName, iLine, "an indented line before the first recipe");
            bRead = false;
        }
        else
            bRead = ReadLine(strText, iLine, _strName, _Functions, _Recipes.back(), _strError);
        if (!bRead)
            return false;
    }
    // Runs after the last line because a recipe has no end mark of its own. Recipes already in the
    // vector before the call are checked again too.
    for (const SSoundRecipe& recipe : _Recipes)
        if (recipe.m_Lines.empty() || !recipe.m_Lines.back().m_strName.empty())
        {
            _strError = Fault(_strName, recipe.m_iLine, "the recipe ends without a line that makes the sound");
            return false;
        }
    return true;
}

bool MakeSound(const SSoundRecipe& _Recipe, std::vector<float>& _Samples, std::string& _strError,
               const std::string* _pFault)
{
    CValues values;
    for (const SSoundRecipe::SLine& line : _Recipe.m_Lines)
    {
        const SFormulaValue value = line.m_pFormula->Evaluate(values);
        // Looked at after every line so the fault is told where it arose. The string is not
        // cleared here: the caller must pass it empty, or the first line fails with an old fault.
        if (_pFault && !_pFault->empty())
        {
            _strError = Fault(_Recipe.m_strFile, line.m_iLine, *_pFault);
            return false;
        }
        // Each value in its range may still add up to a long sound (an offset
        // of 59 s for 0.59): bounded where it first grows too long.
        if (value.IsSamples() && value.m_pSamples->size() > size_t(MaxSoundSeconds * SoundEffectRate))
        {
            char szSeconds[32];
            std::snprintf(szSeconds, sizeof(szSeconds), "%.1f", double(value.m_pSamples->size()) / SoundEffectRate);
            _strError = Fault(_Recipe.m_strFile, line.m_iLine,
                              std::string("the sound lasts ") + szSeconds + " s here: a sound of the game lasts at most " +
                                  std::to_string(int(MaxSoundSeconds)) + " s (a length or an offset a slip?)");
            return false;
        }
        // A named result, number or samples, is only stored for the lines below.
        if (!line.m_strName.empty())
        {
            values.m_Values[line.m_strName] = value;
            continue;
        }
        if (!value.IsSamples())
        {
            _strError = Fault(_Recipe.m_strFile, line.m_iLine, "the last line makes no sound");
            return false;
        }
        // Reached only by the unnamed line, so _Samples keeps its old content when the recipe
        // fails.
        _Samples = *value.m_pSamples;
    }
    return true;
}
} // namespace Tools::Kinds
