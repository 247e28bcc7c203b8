#pragma once

// The kinds' sound recipes written as text (tools/content/Kinds/Sounds/<Family>.txt):
// a recipe a sound, headed by its name under Data/Sounds and "loop" for a
// sound the game loops; its lines, indented, set values and end with the
// sound itself, each a formula (tools/core/Formula.h) over the sound
// functions (KindSounds.h lists them):
//
//     # The cannon's shot: a low boom.
//     Towers/CannonShoot
//         oneshot(boom(160, 0.5, 11))
//
//     Towers/RadiatorShoot loop
//         hum = add(tone(sine, 100, 100, 1), tone(triangle, 200, 200, 1), 0.3, 0)
//         loop(hum, -4)
//
// The waves are sine, square, saw and triangle. Reading fails at the first
// fault, naming the file and line.

#include "tools/core/Formula.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tools::Kinds
{
struct SSoundRecipe
{
    // Under the sources' root ("Kinds/Sounds/Towers.txt") and the header's line.
    std::string m_strFile;
    int m_iLine = 0;
    // "Data/Sounds/Towers/CannonShoot.wav".
    std::string m_strPath;
    bool m_bLoop = false;
    // The values set, in order (name, formula, line); the last has no name
    // and makes the sound.
    struct SLine
    {
        std::string m_strName;
        std::shared_ptr<CFormula> m_pFormula;
        int m_iLine = 0;
    };
    std::vector<SLine> m_Lines;
};

// Reads the recipes of the file, named in messages by _strName, with the
// functions. False with "<place>: <fault>".
bool ReadSoundRecipes(const std::filesystem::path& _Path, const std::string& _strName,
                      const IFormulaFunctions& _Functions, std::vector<SSoundRecipe>& _Recipes,
                      std::string& _strError);
// The same from text.
bool ParseSoundRecipes(const std::string& _strText, const std::string& _strName, const IFormulaFunctions& _Functions,
                       std::vector<SSoundRecipe>& _Recipes, std::string& _strError);
// Evaluates the recipe's lines; false with "<place>: <fault>" when the last
// does not make samples, when a line makes a sound longer than 10 s (each
// value in its range, an offset of 59 s among them, may add up to a minute),
// or when *_pFault (the functions' fault, when given) is set after a line,
// told at that line.
bool MakeSound(const SSoundRecipe& _Recipe, std::vector<float>& _Samples, std::string& _strError,
               const std::string* _pFault = nullptr);
} // namespace Tools::Kinds
