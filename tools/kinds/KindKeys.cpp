/*
 * Decides which keys a table row may hold and whether their values fit. A row's kind is turned
 * into a template word, the word picks constant key arrays, and the resulting list serves both
 * lookup by name and the full check of a row. That check reports repeated keys, then unknown keys
 * and bad values, then missing required ones, and goes on after a fault so that one run shows them
 * together. Key pointers handed out point into the constant arrays, so they stay valid while the
 * program runs.
 */
#include "tools/kinds/KindKeys.h"

#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/core/Spelling.h"
#include "tools/kinds/KindFiles.h"
#include "tools/kinds/KindTables.h"

#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/TemplateFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace Tools::Kinds
{
namespace
{
// The upper bound of the number keys that have no tighter one; it comes from the template format,
// so the tables follow a change made there.
constexpr double Big = TD::TemplateFormat::MaxMagnitude;
constexpr double Tiles = TD::TemplateFormat::MaxRangeTiles;
// A creep or a cow that walks slower than this (tiles a second) never gets
// anywhere in a level; one without hit points dies as it comes. Below the
// least the other stats allow, a kind cannot play either: a tower that
// reaches no tile or shoots every frame, a shell that never flies, a gear
// worth nothing or gone before it can be clicked, Barney dropping a gear
// every frame, a zapper that burns nothing or overheats at once.
constexpr double MinWalk = 0.1;
// The shortest wait between two shots or two gears, in seconds.
constexpr double MinDelay = 0.1;

// The keys of each part of a template, in the guide's order.
const SKindKey PictureKeys[] = {
    {"Parts", EKeyValue::Names, 0, 0, nullptr},
    {"Colour", EKeyValue::Colour, 0, 0, "", "not checked against the picture"},
    {"Art", EKeyValue::Kind, 0, 0, "", "the kind's own group"},
    {"Collision", EKeyValue::Shape, 0, 0, "", "its family's shape"},
};
// An empty default is still a default: the key may be left out. A null pointer in that place is
// what makes a key required.
const SKindKey ActorKeys[] = {
    {"GeneratedActorTemplate", EKeyValue::Kind, 0, 0, "", "none"},
};
// The same key names as ObjectDeckKeys, with other defaults for the two tile flag keys. A key
// added for all deck elements has to go into both arrays.
const SKindKey TowerDeckKeys[] = {
    {"Cost", EKeyValue::Whole, 0, Big, nullptr},
    {"CoolDownDuration", EKeyValue::Number, 0, Big, "1"},
    {"CanBeBuiltOn", EKeyValue::TileFlags, 0, 0, "Buildable"},
    {"CannotBeBuiltOn", EKeyValue::TileFlags, 0, 0, "Path|Pasture"},
    {"BuiltOnEmptyTile", EKeyValue::Flag, 0, 0, "true"},
    {"Modifiers", EKeyValue::Modifiers, 0, 0, "", "none"},
};
const SKindKey ObjectDeckKeys[] = {
    {"Cost", EKeyValue::Whole, 0, Big, nullptr},
    {"CoolDownDuration", EKeyValue::Number, 0, Big, "1"},
    {"CanBeBuiltOn", EKeyValue::TileFlags, 0, 0, "Path"},
    {"CannotBeBuiltOn", EKeyValue::TileFlags, 0, 0, "None"},
    {"BuiltOnEmptyTile", EKeyValue::Flag, 0, 0, "true"},
    {"Modifiers", EKeyValue::Modifiers, 0, 0, "", "none"},
};
// ImpactPower may be negative or 0 as far as this range goes; CheckRowKeys then applies
// StrikesWithoutPower, which depends on the whole row and cannot be expressed as a range.
const SKindKey TowerKeys[] = {
    {"ImpactPower", EKeyValue::Whole, -Big, Big, nullptr},
    {"AOEPower", EKeyValue::Whole, -Big, Big, "1"},
    {"Range", EKeyValue::Whole, 1, Tiles, nullptr},
    {"DamageRange", EKeyValue::Number, 0, Tiles, nullptr},
    {"OverclockDuration", EKeyValue::Number, 0, Big, nullptr},
    {"DownDuration", EKeyValue::Number, 0, Big, "10"},
    {"ShootingDelay", EKeyValue::Number, MinDelay, Big, nullptr},
    {"GeneratedObject", EKeyValue::Kind, 0, 0, "", "none"},
    {"FiredObject", EKeyValue::Projectile, 0, 0, "", "none"},
};
const SKindKey CreepKeys[] = {
    {"Speed", EKeyValue::Number, MinWalk, Big, nullptr},
    {"HitPoints", EKeyValue::Number, 1, Big, nullptr},
    {"Threat", EKeyValue::Number, 0, Big, nullptr},
    {"AppearsInPreview", EKeyValue::Flag, 0, 0, "true"},
};
// Graves read these keys too: KeysOfWord puts them before GraveKeys.
const SKindKey ObstacleKeys[] = {
    {"DestroyedByZapper", EKeyValue::Flag, 0, 0, "false"},
    {"DestructionTime", EKeyValue::Number, 0, Big, "0"},
    {"DestructingObject", EKeyValue::Kind, 0, 0, "", "none"},
};
const SKindKey GraveKeys[] = {
    {"TimeBeforeFirstSquad", EKeyValue::Number, 0, Big, "0"},
    {"TimeBetween2Aliens", EKeyValue::Number, 0, Big, "0.5"},
    {"SquadCount", EKeyValue::Whole, 0, Big, "10"},
    {"TimeBetween2Squads", EKeyValue::Number, 0, Big, "2"},
    {"AlienPerSquad", EKeyValue::Whole, 0, Big, "1"},
    {"AlienTemplate", EKeyValue::Kind, 0, 0, nullptr},
};
const SKindKey CowKeys[] = {
    {"Speed", EKeyValue::Number, MinWalk, Big, nullptr},
};
// The least AlertTime is -1 because that is the value for "never"; raising the bound to 0 would
// refuse the default when a row writes it out.
const SKindKey GearKeys[] = {
    {"GearValue", EKeyValue::Whole, 1, Big, nullptr},
    {"LifeTime", EKeyValue::Number, 1, Big, nullptr},
    {"GrabRange", EKeyValue::Number, 0.1, Tiles, nullptr},
    {"AlertTime", EKeyValue::Number, -1, Big, "-1", "-1, never"},
};
const SKindKey BarneyKeys[] = {
    {"GenerationDelay", EKeyValue::Number, 1, Big, nullptr},
    {"CogLimit", EKeyValue::Whole, 1, Big, nullptr},
    {"GeneratedCog", EKeyValue::Kind, 0, 0, nullptr},
};
const SKindKey CrateKeys[] = {
    {"ObjectTemplate", EKeyValue::Kind, 0, 0, nullptr},
};
// These are the whole list for a shell's row, as KeysOfWord gives shells neither the picture keys
// nor the actor keys.
const SKindKey ProjectileKeys[] = {
    {"MaxLifeTime", EKeyValue::Number, MinDelay, Big, nullptr},
    {"Speed", EKeyValue::Number, 1, Big, nullptr},
    {"Size", EKeyValue::Size, 0, Big, "8 8"},
    {"VfxOnImpact", EKeyValue::Effect, 0, 0, "", "none"},
};
const SKindKey ZapperKeys[] = {
    {"HandCoolDownTime", EKeyValue::Number, 0, Big, nullptr},
    {"GUICoolDownTime", EKeyValue::Number, 0, Big, nullptr},
    {"OverheatTime", EKeyValue::Number, MinDelay, Big, nullptr},
    {"DownTime", EKeyValue::Number, 0, Big, nullptr},
    {"DPS", EKeyValue::Number, 1, Big, nullptr},
};

// Taking the array by reference lets N be deduced, so a key added to an array needs no count
// changed. The array must outlive the list, since addresses are stored.
template <size_t N> void Append(std::vector<const SKindKey*>& _Keys, const SKindKey (&_Part)[N])
{
    // The reference matters: a copy would leave the list pointing at a loop variable that is gone.
    for (const SKindKey& key : _Part)
        _Keys.push_back(&key);
}

// Compares the second of each pair, the shell; the tower's name plays no part. The list is asked
// for at each call, so it follows GetProjectiles.
bool IsProjectile(const std::string& _strKind)
{
    for (const auto& [strTower, strProjectile] : GetProjectiles())
        if (strProjectile == _strKind)
            return true;
    return false;
}

// The template word of a kind, or of a shell.
std::string WordOf(const std::string& _strKind)
{
    // Shells are tested before the kinds, so a name found in both lists is treated as a shell.
    if (IsProjectile(_strKind))
        return "shell";
    const SKindNames* pKind = FindKindNames(_strKind);
    // A name the game does not know still gets a word. KeysOfWord has no branch for "kind", so
    // such a row is checked against the picture and actor keys.
    if (!pKind)
        return "kind";
    // Tools are told apart by name and not by extension: the zapper has stats of its own, the
    // others have picture keys alone.
    if (pKind->m_eFamily == EFamily::Tools)
        return pKind->m_strKind == "Zapper" ? "zapper" : "tool";
    const std::string& strExtension = pKind->m_strExtension;
    // These words are compared as text in KeysOfWord, so a word changed here must change there as
    // well. "actor" has no branch there and gets just the common keys.
    const std::pair<const char*, const char*> Words[] = {
        {"tvktowertemplate", "tower"},        {"tvkalientemplate", "creep"},
        {"tvkobjecttemplate", "deck object"}, {"tvkgravetemplate", "grave"},
        {"tvkobstacletemplate", "obstacle"},  {"tvkcowtemplate", "cow"},
        {"tvkgeartemplate", "gear"},          {"tvkbarneytemplate", "Barney"},
        {"tvkcratetemplate", "crate"},        {"tvkactortemplate", "actor"}};
    for (const auto& [pExtension, pWord] : Words)
        if (strExtension == pExtension)
            return pWord;
    return "kind";
}

// Joins the arrays in the order in which CheckRowKeys later reports missing keys. A tower, for
// example, gets 4 picture keys, 1 actor key, 6 deck keys and 9 of its own, 20 in all. Shells,
// tools and zappers return early because they do not take the actor keys.
std::vector<const SKindKey*> KeysOfWord(const std::string& _strWord)
{
    std::vector<const SKindKey*> keys;
    if (_strWord == "shell")
    {
        Append(keys, ProjectileKeys);
        return keys;
    }
    Append(keys, PictureKeys);
    if (_strWord == "tool")
        return keys;
    if (_strWord == "zapper")
    {
        Append(keys, ZapperKeys);
        return keys;
    }
    Append(keys, ActorKeys);
    if (_strWord == "tower")
    {
        Append(keys, TowerDeckKeys);
        Append(keys, TowerKeys);
    }
    else if (_strWord == "deck object")
        Append(keys, ObjectDeckKeys);
    else if (_strWord == "creep")
        Append(keys, CreepKeys);
    else if (_strWord == "obstacle")
        Append(keys, ObstacleKeys);
    else if (_strWord == "grave")
    {
        // A grave is an obstacle with squads, so it gets 4 + 1 + 3 + 6 = 14 keys.
        Append(keys, ObstacleKeys);
        Append(keys, GraveKeys);
    }
    else if (_strWord == "cow")
        Append(keys, CowKeys);
    else if (_strWord == "gear")
        Append(keys, GearKeys);
    else if (_strWord == "Barney")
        Append(keys, BarneyKeys);
    else if (_strWord == "crate")
        Append(keys, CrateKeys);
    return keys;
}

// Keeps empty items, so that ValueFault can refuse them: "a,,b" gives "a", "" and "b". An empty
// text gives no items at all.
std::vector<std::string> Split(const std::string& _strText, char _cSeparator)
{
    std::vector<std::string> items;
    std::stringstream stream(_strText);
    for (std::string strItem; std::getline(stream, strItem, _cSeparator);)
        items.push_back(strItem);
    // getline yields nothing after a final separator, so "a," would pass as the single item "a".
    // The empty item added here makes the stray comma visible to the caller.
    if (!_strText.empty() && _strText.back() == _cSeparator)
        items.emplace_back();
    return items;
}

// The whole text as a number (no sign of "+", no blank, nothing after it).
bool ReadNumber(const std::string& _strText, double& _fValue)
{
    if (_strText.empty())
        return false;
    // from_chars ignores the locale, so the decimal point is a point on every machine. It stops at
    // the first character it cannot use, hence the test of the end: "12px" stops after "12" and is
    // refused. It also reads "inf" and "nan", which isfinite turns away.
    const auto [pEnd, error] = std::from_chars(_strText.data(), _strText.data() + _strText.size(), _fValue);
    return error == std::errc() && pEnd == _strText.data() + _strText.size() && std::isfinite(_fValue);
}

std::string NumberText(double _fValue)
{
    char szText[64];
    // Whole values are printed without an exponent, where "%g" would show 1000000 as "1e+06".
    // Fractions such as 0.1 take the "%g" way. snprintf cuts a text that is too long for the
    // buffer.
    std::snprintf(szText, sizeof(szText), _fValue == std::floor(_fValue) ? "%.0f" : "%g", _fValue);
    return szText;
}

// Gathers the names for the spelling hint; the test whether a kind exists is FindKindNames.
std::vector<std::string> KindNamesList()
{
    std::vector<std::string> names;
    for (const SKindNames& kind : GetKindNames())
        names.push_back(kind.m_strKind);
    return names;
}

// Why the value does not fit the key (empty when it does).
// Kinds/Towers.txt of the sources holds a row of that name (a new shell's
// row, told as a new kind by itself).
bool HasTowersRow(const std::string& _strSources, const std::string& _strName)
{
    // A file that cannot be opened yields no lines, so the answer is then false and not an error.
    // The file is read anew at each call.
    std::ifstream file(std::filesystem::path(_strSources) / "Kinds" / "Towers.txt");
    for (std::string strLine; std::getline(file, strLine);)
    {
        // Trims the indentation and the carriage return of a Windows line end: "  Dart\r" has its
        // first letter at 2 and its last at 5, which leaves the 4 letters "Dart".
        const size_t uFirst = strLine.find_first_not_of(" \t");
        const size_t uLast = strLine.find_last_not_of(" \t\r");
        // The whole trimmed line has to be the name, so a key's line with a value after the name
        // does not match. The npos test skips blank lines.
        if (uFirst != std::string::npos && strLine.substr(uFirst, uLast - uFirst + 1) == _strName)
            return true;
    }
    return false;
}

// Returns the end of a sentence that CheckRowKeys starts with the kind, the key and the quoted
// value, so each text begins with "is" or "names". An empty result means that the value fits.
std::string ValueFault(const SKindKey& _Key, const std::string& _strValue, const std::string& _strSources)
{
    switch (_Key.m_eValue)
    {
    case EKeyValue::Number:
    case EKeyValue::Whole:
    {
        // Whole numbers are read as a double too and then compared with their floor, so "3.0"
        // counts as whole and "2.5" does not.
        double fValue = 0.0;
        const std::string strRange = "from " + NumberText(_Key.m_fMin) + " to " + NumberText(_Key.m_fMax);
        if (!ReadNumber(_strValue, fValue))
            return "is not a number";
        if (_Key.m_eValue == EKeyValue::Whole && fValue != std::floor(fValue))
            return "is not a whole number";
        // Both bounds belong to the range. With the least ShootingDelay of 0.1, "0.1" passes and
        // "0.05" is refused.
        if (fValue < _Key.m_fMin || fValue > _Key.m_fMax)
            return "is not " + strRange;
        return std::string();
    }
    case EKeyValue::Flag:
        return _strValue == "true" || _strValue == "false" ? std::string() : "is neither true nor false";
    case EKeyValue::Kind:
        if (FindKindNames(_strValue))
            return std::string();
        return "is no kind of the game" + IsItHint(_strValue, KindNamesList());
    case EKeyValue::Projectile:
    {
        // Filled for the hint; whether the shell is known is decided below.
        std::vector<std::string> shells;
        for (const auto& [strTower, strProjectile] : GetProjectiles())
            shells.push_back(strProjectile);
        // The list in memory is asked first, so the file is opened just for names that it does not
        // hold.
        if (IsProjectile(_strValue) || HasTowersRow(_strSources, _strValue))
            return std::string();
        return "is no shell of Kinds/Towers.txt" + IsItHint(_strValue, shells);
    }
    case EKeyValue::Effect:
    {
        std::vector<std::string> effects;
        for (const SEffect& effect : GetEffects())
            effects.push_back(effect.m_strName);
        for (const std::string& strEffect : effects)
            if (strEffect == _strValue)
                return std::string();
        return "is no effect" + IsItHint(_strValue, effects);
    }
    case EKeyValue::Modifiers:
        // A modifier is known by its file under the source folder. An empty name is caught before
        // a path is built from it, and an empty value has no items and passes, which suits the
        // default.
        for (const std::string& strModifier : Split(_strValue, ','))
            if (strModifier.empty() || !std::filesystem::is_regular_file(std::filesystem::path(_strSources) /
                                                                         ModifierFile(strModifier)))
                return "names the modifier \"" + strModifier + "\", which " +
                       SourceText(SSourcePlace{ModifierFile(strModifier), 0}) + " does not make";
        return std::string();
    case EKeyValue::TileFlags:
        for (const std::string& strName : Split(_strValue, '|'))
        {
            // "None" has to be let through here, because the test below takes a flag value of 0 as
            // an unknown name.
            if (strName == "None")
                continue;
            const TD::CTileFlag flag = TD::TileFlagsFromString(Base::CString(strName));
            // The name is turned into a flag and back, and must come out the same. That refuses a
            // spelling the parser would accept but the writer would not produce.
            if (flag.GetValue() == 0 || std::string(TD::TileFlagsToString(flag).c_str()) != strName)
                return "names \"" + strName + "\", which is no tile flag";
        }
        return std::string();
    case EKeyValue::Size:
    {
        const std::vector<std::string> words = Split(_strValue, ' ');
        double fValue = 0.0;
        // Exactly one blank may stand between the numbers: "8 8" gives two words, while a double
        // blank adds an empty third and is refused. One variable serves both numbers, since each
        // is tested before the next is read.
        if (words.size() != 2 || !ReadNumber(words[0], fValue) || fValue < 0.0 ||
            !ReadNumber(words[1], fValue) || fValue < 0.0)
            return "is not two numbers from 0 up, \"width height\"";
        return std::string();
    }
    case EKeyValue::Colour:
        // The check step's colour check reads it against the picture.
        return std::string();
    case EKeyValue::Names:
        // A blank anywhere in an item is refused, so "a, b" fails on its second name, " b".
        for (const std::string& strName : Split(_strValue, ','))
            if (strName.empty() || strName.find(' ') != std::string::npos)
                return "is not names with commas between them, \"a,b\"";
        return std::string();
    case EKeyValue::Shape:
    {
        const std::vector<std::string> words = Split(_strValue, ' ');
        // How many numbers must follow the shape's word; 0 marks a word that is no shape.
        const size_t uNumbers = !words.empty() && words[0] == "Disk"   ? 3
                                : !words.empty() && words[0] == "Rect" ? 4
                                                                       : 0;
        double fValue = 0.0;
        // The shape's word counts as well: "Disk 0 -20 16" has four words, 3 + 1. The loop ends at
        // the first word that is not a number, and is not entered when the count is wrong.
        bool bRead = uNumbers != 0 && words.size() == uNumbers + 1;
        for (size_t i = 1; bRead && i < words.size(); ++i)
            bRead = ReadNumber(words[i], fValue);
        return bRead ? std::string() : "is neither \"Disk cx cy r\" nor \"Rect x0 y0 x1 y1\"";
    }
    }
    // Each enumerator returns within its case, so this is reached just by a value outside the
    // enumeration.
    return std::string();
}
// A tower whose shots hurt creeps (it plays an impact, or burns with a
// charged beam) and that carries no modifier (a slow, a burn) does nothing
// without impact power: why, or empty when the value will do.
std::string StrikesWithoutPower(const SKindRow& _Row, const std::string& _strValue)
{
    // An unreadable value yields no message here, since ValueFault has its own for it. A kind the
    // game does not know has no sound list to judge by and passes too.
    const SKindNames* pKind = FindKindNames(_Row.m_strKind);
    double fValue = 0.0;
    if (!pKind || _Row.Has("Modifiers") || !ReadNumber(_strValue, fValue) || fValue >= 1.0)
        return std::string();
    // The sounds declared for the kind tell whether its shots strike. A tower with an "Impact"
    // sound, no Modifiers and an ImpactPower of 0 is refused; with 1 it passes.
    const bool bStrikes = std::any_of(pKind->m_Sounds.begin(), pKind->m_Sounds.end(),
                                      [](const SSoundName& _Sound)
                                      { return _Sound.m_strName == "Impact" || _Sound.m_strName == "ShootCharge1"; });
    return bStrikes ? "is not from 1 to " + NumberText(Big) +
                          ": its shots hurt creeps by it alone (a tower with Modifiers may strike for 0)"
                    : std::string();
}
} // namespace

std::string TemplateWord(const SKindRow& _Row)
{
    return WordOf(_Row.m_strKind);
}

// Builds a new list at each call, but the keys in it are the shared constant ones, so their
// addresses can be compared and kept.
std::vector<const SKindKey*> KeysOf(const SKindRow& _Row)
{
    return KeysOfWord(TemplateWord(_Row));
}

// SKindRow::Value relies on the null result to notice a key that the template does not read.
// "Sound." keys are in no array, so they are not found here either.
const SKindKey* FindKey(const SKindRow& _Row, const std::string& _strKey)
{
    for (const SKindKey* pKey : KeysOf(_Row))
        if (_strKey == pKey->m_pName)
            return pKey;
    return nullptr;
}

// The groups are written out by hand and not derived from KeysOfWord, so a new key array has to be
// entered in both places.
std::vector<std::pair<std::string, std::vector<const SKindKey*>>> KeyGroups()
{
    std::vector<std::pair<std::string, std::vector<const SKindKey*>>> groups;
    const auto add =
        [&groups](const char* _pWord, std::initializer_list<std::pair<const SKindKey*, size_t>> _Parts)
    {
        std::vector<const SKindKey*> keys;
        // Arrays of different lengths are different types, so each part travels as its first key
        // and a count, and is walked by pointer.
        for (const auto& [pFirst, uCount] : _Parts)
            for (size_t i = 0; i < uCount; ++i)
                keys.push_back(pFirst + i);
        groups.emplace_back(_pWord, keys);
    };
    // The parameter is a reference so that the array keeps its length; by value it would become a
    // pointer and std::size would not compile.
    const auto part = [](const auto& _Keys) { return std::make_pair(&_Keys[0], std::size(_Keys)); };
    add("every kind", {part(PictureKeys)});
    add("every actor", {part(ActorKeys)});
    add("tower", {part(TowerDeckKeys), part(TowerKeys)});
    add("deck object", {part(ObjectDeckKeys)});
    add("creep", {part(CreepKeys)});
    add("obstacle", {part(ObstacleKeys)});
    add("grave", {part(GraveKeys)});
    add("cow", {part(CowKeys)});
    add("gear", {part(GearKeys)});
    add("Barney", {part(BarneyKeys)});
    add("crate", {part(CrateKeys)});
    add("shell", {part(ProjectileKeys)});
    add("zapper", {part(ZapperKeys)});
    return groups;
}

// The passes share one flag. Fail stands on the left of each "&&", so it runs even when an earlier
// fault has cleared the flag; with the operands swapped, the first fault would silence the rest.
bool CheckRowKeys(const SKindRow& _Row, const std::string& _strSources)
{
    const std::string strWord = TemplateWord(_Row);
    const std::vector<const SKindKey*> keys = KeysOf(_Row);
    std::vector<std::string> names;
    for (const SKindKey* pKey : keys)
        names.push_back(pKey->m_pName);
    bool bClean = true;
    // A misspelt key is one mistake: the key it should be is not reported
    // missing as well.
    std::vector<std::string> misspelt;
    for (const auto& [strKey, iLine] : _Row.m_Repeated)
    {
        // The scope is set to the line of the repetition, while the message names the line of the
        // first use, so both can be found.
        CSourceScope scope(_Row.m_strSource, iLine);
        bClean = Fail(_Row.m_strKind + " sets " + strKey + " a second time (first at line " +
                      std::to_string(CKindTables::KeyLine(_Row, strKey)) + ")") &&
                 bClean;
    }
    // The sounds the kind plays by name: "Sound.<name>" (the check step's
    // sounds' check reads their values).
    if (const SKindNames* pKind = FindKindNames(_Row.m_strKind))
        for (const SSoundName& sound : pKind->m_Sounds)
            names.push_back("Sound." + sound.m_strName);
    for (const auto& [strKey, strValue] : _Row.m_Values)
    {
        // Tests for the prefix, so even a sound name that the kind does not play is passed over
        // here.
        if (strKey.rfind("Sound.", 0) == 0)
            continue;
        CSourceScope scope(_Row.m_strSource, CKindTables::KeyLine(_Row, strKey));
        const SKindKey* pKey = FindKey(_Row, strKey);
        if (!pKey)
        {
            // If a tower's row says "Rnage" and ClosestName answers "Range", the last pass does
            // not also report Range as missing.
            misspelt.push_back(ClosestName(strKey, names));
            bClean = Fail(_Row.m_strKind + ": " + strKey + " is no key of a " + strWord + "'s row" +
                          IsItHint(strKey, names)) &&
                     bClean;
            continue;
        }
        // The power rule is tried after the value has passed its own type and range, so a value
        // gets one message at most.
        const std::string strFault = ValueFault(*pKey, strValue, _strSources);
        if (!strFault.empty())
            bClean = Fail(_Row.m_strKind + "'s " + strKey + " \"" + strValue + "\" " + strFault) && bClean;
        else if (strKey == "ImpactPower" && !StrikesWithoutPower(_Row, strValue).empty())
            bClean = Fail(_Row.m_strKind + "'s ImpactPower \"" + strValue + "\" " +
                          StrikesWithoutPower(_Row, strValue)) &&
                     bClean;
    }
    // A null default marks a required key. One that is absent has no line of its own, so the row's
    // line is reported.
    for (const SKindKey* pKey : keys)
        if (!pKey->m_pDefault && !_Row.Has(pKey->m_pName) &&
            std::find(misspelt.begin(), misspelt.end(), pKey->m_pName) == misspelt.end())
        {
            CSourceScope scope(_Row.m_strSource, _Row.m_iLine);
            bClean =
                Fail(_Row.m_strKind + " has no " + pKey->m_pName + ", which a " + strWord + "'s row needs") &&
                bClean;
        }
    return bClean;
}
} // namespace Tools::Kinds
