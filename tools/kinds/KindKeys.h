#pragma once

// The keys a row of the kinds' tables may hold (KindTables.h), by the kind of
// template the row makes: what each key's value is, the range a number must
// lie in (the game's template readers' ranges), and the default the kinds
// step uses when the row leaves the key out (none: the row must hold it).
// tools/content/README.md names every default; a test keeps the two agreed.
//
// The check step refuses a row with a key its template does not read, a
// value that does not read whole as its type or lies out of its range, a key
// set twice, or a required key left out (CheckRowKeys), so that the kinds
// step reads each value through its key (SKindRow::Number, ...) without a
// default of its own.

#include <string>
#include <vector>

namespace Tools::Kinds
{
struct SKindRow;

enum class EKeyValue
{
    Number,     // a decimal number within the range
    Whole,      // a whole number within the range
    Flag,       // "true" or "false"
    Kind,       // the name of a kind of the game
    Projectile, // the name of a tower's shell (Kinds/Towers.txt)
    Effect,     // the name of an effect (KindFiles.h GetEffects)
    Modifiers,  // modifiers' names, "a,b" (Data/Modifiers/<name>.tvkmodifier)
    TileFlags,  // tile flags as the map format writes them, "Path|Pasture" ("None": none)
    Size,       // two numbers from 0 up, "w h"
    Colour,     // "#rrggbb"
    Names,      // names, "a,b"
    Shape,      // "Disk cx cy r" or "Rect x0 y0 x1 y1"
};

struct SKindKey
{
    const char* m_pName;
    EKeyValue m_eValue;
    double m_fMin;
    double m_fMax;
    // The value the kinds step uses when the row leaves the key out, as
    // written in a row; null when the row must hold the key.
    const char* m_pDefault;
    // What the default means when it is no value ("the family's shape").
    const char* m_pDefaultText = nullptr;
};

// What a row makes: "tower", "creep", ... (the words of messages and of the
// guide's table).
std::string TemplateWord(const SKindRow& _Row);
// The keys of the row's template, in the guide's order.
std::vector<const SKindKey*> KeysOf(const SKindRow& _Row);
// The key of that name the row's template reads, or null.
const SKindKey* FindKey(const SKindRow& _Row, const std::string& _strKey);
// The keys in the guide's groups: "every kind" (every row but a shell's),
// "every actor" (every template's row), then each template's own ("grave":
// an obstacle's and these), for the guide's test.
std::vector<std::pair<std::string, std::vector<const SKindKey*>>> KeyGroups();

// Checks the row's keys and values (Fail, at the line of the key at fault);
// false when it found a fault. _Sources: the source folder (the modifiers).
bool CheckRowKeys(const SKindRow& _Row, const std::string& _strSources);
} // namespace Tools::Kinds
