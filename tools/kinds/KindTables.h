#pragma once

// The per-family tables of templates (tools/content/Kinds/<Family>.txt): one
// row per template file, a text tree whose top-level nodes are the kinds
// (the template's file name without extension) and whose children are the
// row's keys:
//
//     CannonTower
//     {
//         Parts Base,Barrel         the SVG ids "CannonTower.Base", ... back to front
//         Cost 10                   stats in tiles and seconds
//         ...
//     }
//
// "Art" names the SVG group a kind borrows its pictures from (NinjaBlueReturn
// is drawn as NinjaBlue); "Parts" lists its parts; "Sound.<name>" gives a
// sound its template names (a tower's "Shoot", "Impact"...; the zapper's)
// the recipe it plays ("Sound.Impact Towers/CannonImpact", a recipe of
// tools/content/Kinds/Sounds); every other key is a stat or a special key of
// its template, read by the kinds step.
// KindKeys.h lists the keys of each template, their values and their
// defaults; the check step holds every row against it (and the sounds against
// the recipes), so the readers below read checked values.

#include "tools/kinds/KindNames.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Tools::Kinds
{
struct SKindRow
{
    std::string m_strKind;
    EFamily m_eFamily = EFamily::Creeps;
    // Where the row is written: "Kinds/Towers.txt" and the line of its name.
    std::string m_strSource;
    int m_iLine = 0;
    // The SVG group of its pictures ("Art", else the kind).
    std::string m_strArt;
    // The parts, back to front.
    std::vector<std::string> m_Parts;
    // Every other key with its value, as written.
    std::map<std::string, std::string> m_Values;
    // Every key's line ("Art" and "Parts" too), and the keys written a
    // second time in the row, with the line of the second.
    std::map<std::string, int> m_KeyLines;
    std::vector<std::pair<std::string, int>> m_Repeated;

    bool Has(const std::string& _strKey) const { return m_Values.count(_strKey) != 0; }
    // The value, or _strDefault when the key is absent.
    std::string Get(const std::string& _strKey, const std::string& _strDefault = std::string()) const;
    // The value as a number; _fDefault when absent or not a number.
    float GetFloat(const std::string& _strKey, float _fDefault = 0.0f) const;
    // "a,b,c" as a list (empty when absent).
    std::vector<std::string> GetList(const std::string& _strKey) const;

    // A key of the row's template (KindKeys.h), read from the row or, when
    // the row leaves it out, from the key's default; a key the template does
    // not read fails a check. The check step has refused values that do not
    // read, so these answer the value as written.
    std::string Value(const std::string& _strKey) const;
    float Number(const std::string& _strKey) const;
    bool Flag(const std::string& _strKey) const;
    std::vector<std::string> List(const std::string& _strKey) const;
};

class CKindTables
{
public:
    // Reads Towers.txt, Creeps.txt, Objects.txt, Field.txt and Tools.txt from
    // the folder. False with the reason, which names the file and line.
    bool Read(const std::filesystem::path& _Folder, std::string& _strError);

    const std::vector<SKindRow>& GetRows() const { return m_Rows; }
    // The row of that kind, or null.
    const SKindRow* Find(const std::string& _strKind) const;
    // The line of the row's key (its name's line when the row lacks it).
    static int KeyLine(const SKindRow& _Row, const std::string& _strKey);

private:
    std::vector<SKindRow> m_Rows;
};

// The file of the sound the row's "Sound.<name>" names
// ("Data/Sounds/Towers/CannonImpact.wav"); empty when the row names none.
std::string SoundFile(const SKindRow& _Row, const std::string& _strName);

// The tables of the content sources being built (tools/content/Kinds): those
// under <sources>/Kinds, <sources> being the sources' root the content tool
// sets before its steps run (SetSourceRoot, tools/core/SourcePlace.h), read
// at the first call after it is set; a failure to read them is reported on stderr and leaves them
// empty, as do sources without Kinds.
const CKindTables& GetKindTables();
} // namespace Tools::Kinds
