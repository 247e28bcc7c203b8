// The content lint's kind checks (and the texts' check of the identifiers
// the templates name) over a copy of the built content set with a fault of
// each kind planted (files rewritten with their headers, the master file
// rewritten after): each fault is named.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/core/ContentSteps.h"
#include "tools/lint/Lint.h"

#include <functional>

namespace ToolTest
{
namespace
{
// The text tree of a built file (after its resource header).
std::string BuiltText(const std::string& _strFile)
{
    // The header is cut off because StampText takes the bare tree and the file gets a header anew.
    // The text must contain "ROOT": without it substr throws.
    const std::string strBytes = ReadFile(_strFile);
    return strBytes.substr(strBytes.find("ROOT"));
}

std::string SourceText(const std::string& _strFile)
{
    // Reads the unbuilt source, which no plant touches. A plant that starts from it therefore
    // discards whatever was planted in the built file before.
    return ReadFile(std::filesystem::path(QM_CONTENT_SOURCES) / _strFile);
}

// The text with the first occurrence of _strFrom replaced (it must be there).
std::string Replaced(std::string _strText, const std::string& _strFrom, const std::string& _strTo)
{
    // A missing text is reported but does not stop the test: the text comes back unchanged, and
    // the fault that was never planted is then missed in the report too.
    const size_t uAt = _strText.find(_strFrom);
    EXPECT_NE(uAt, std::string::npos) << _strFrom;
    if (uAt != std::string::npos)
        _strText.replace(uAt, _strFrom.size(), _strTo);
    return _strText;
}

// The base class supplies the scratch folder m_Dir, the resource manager and StopApplication.
class KindsLintTest : public CContentToolTest
{
};
} // namespace

TEST_F(KindsLintTest, EachKindCheckNamesItsPlantedFault)
{
    // The plants work on a full copy, so the built content that other tests read stays as it is.
    std::filesystem::copy(std::filesystem::path(QM_CONTENT_DIR) / "Data", m_Dir / "Data",
                          std::filesystem::copy_options::recursive);
    // The assertion leaves only this lambda, so after a failed rewrite the remaining faults are
    // still planted.
    const auto rewrite = [this](const std::string& _strFile, const std::string& _strText)
    { ASSERT_TRUE(Tools::StampText(Manager(), _strFile, _strText)) << _strFile; };

    // m_Plant changes the files and m_pExpected is a part of the line the lint must report for it.
    // The plants run in the table's order, which matters where two of them change the same file.
    struct SFault
    {
        const char* m_pFault;
        std::function<void()> m_Plant;
        const char* m_pExpected;
    };
    const std::string strGrunt = "Data/Actors/Creeps/Grunt.tvkalientemplate";
    const std::string strLog = "Data/Actors/Field/NinjaLog.tvkobstacletemplate";
    const SFault Faults[] = {
        {"a name of the table missing from its template",
         [&]
         {
             // The whole line goes, with its tabs and its line end, so the remaining text still
             // parses.
             rewrite(strGrunt, Replaced(BuiltText(strGrunt),
                                        "\t\tDie Data\\Anims\\Creeps\\GruntDie.tvkanimation\r\n", ""));
         },
         "Grunt.tvkalientemplate: has no animation \"Die\""},
        {"the ice block's class name on another template",
         [&]
         {
             const std::string strFile = "Data/Actors/Objects/ShockWave.tvkactortemplate";
             rewrite(strFile, Replaced(BuiltText(strFile), "ClassName ShockWave", "ClassName Frost"));
         },
         "ShockWave.tvkactortemplate: has the ClassName \"Frost\""},
        {"a tower's skin without its muzzle",
         [&]
         {
             // The joint is renamed rather than removed, which keeps the skin's tree whole while
             // the name looked for is gone.
             const std::string strFile = "Data/Actors/Towers/CannonTower.tvkskin";
             rewrite(strFile, Replaced(BuiltText(strFile), "ROOT/DUMMY_FIRE", "ROOT/DUMMY_FLAG"));
         },
         "CannonTower.tvkskin: lacks the joint ROOT/DUMMY_FIRE"},
        {"collision beyond one tile",
         [&]
         {
             // The shape most creeps share.
             const std::string strFile = "Data/Actors/Creeps/Disk_0_-20_16.tvk2dcollision";
             // A radius of 40 passes the limit of 37 wherever the disk's centre lies.
             rewrite(strFile, Replaced(BuiltText(strFile), "Radius 16", "Radius 40"));
         },
         "Disk_0_-20_16.tvk2dcollision: reaches further than 37 units"},
        {"a chain of generated templates that comes back",
         [&]
         {
             // The log now leads to a template whose own chain comes back to the log, instead of
             // to the one that ends it.
             rewrite(strLog, Replaced(BuiltText(strLog), "NinjaBlueReturn.tvkalientemplate",
                                      "NinjaBlue.tvkalientemplate"));
         },
         "NinjaLog.tvkobstacletemplate: generates templates that come back"},
        {"a resource path naming a file of another type",
         [&]
         {
             // Only the path changes, to a file that exists, so the fault is the file's type and
             // not a missing file.
             rewrite("Data/ResourcePaths.tvkgameresourcepaths",
                     Replaced(SourceText("Data/ResourcePaths.tvkgameresourcepaths"),
                              "ShieldTemplate Data/Actors/Creeps/Shield.tvkactortemplate",
                              "ShieldTemplate Data/Anims/Creeps/ShieldIdle.tvkanimation"));
         },
         "path 8 names \"Data/Anims/Creeps/ShieldIdle.tvkanimation\", no file of type tvkactortemplate"},
        {"a resource path under another name",
         [&]
         {
             // Over the fault above, in the same file.
             rewrite(
                 "Data/ResourcePaths.tvkgameresourcepaths",
                 Replaced(BuiltText("Data/ResourcePaths.tvkgameresourcepaths"), "TeslaArcVfx ", "TeslaArc "));
         },
         "path 16 is named \"TeslaArc\", not \"TeslaArcVfx\" as the game asks for it"},
        {"a modifier of a type the game does not make",
         [&]
         {
             // "Heal" stands where a type belongs, so the file still reads as a modifier and only
             // the type's value is wrong.
             rewrite("Data/Modifiers/Slow.tvkmodifier",
                     Replaced(SourceText("Data/Modifiers/Slow.tvkmodifier"), "SpeedDebuff", "Heal"));
         },
         "Slow.tvkmodifier: has the Type \"Heal\""},
        {"a kind's text renamed in both languages",
         [&]
         {
             // The closing line break is part of the pattern. After the inner call the first entry
             // ends in "_OLD" and no longer matches, so the outer call finds the second language's
             // entry.
             const std::string Name = "Identifier KIND_Mook_NAME\n";
             rewrite("Data/Texts/Game.tvklocalizedtexts",
                     Replaced(Replaced(SourceText("Data/Texts/Game.tvklocalizedtexts"), Name,
                                       "Identifier KIND_Mook_NAME_OLD\n"),
                              Name, "Identifier KIND_Mook_NAME_OLD\n"));
         },
         "Mook.tvkalientemplate: NameIdentifier names the text KIND_Mook_NAME, which the texts do not have"},
        {"a sound a template names without its mix entry",
         [&]
         {
             // The entry is turned into one for another sound, which leaves the sound the template
             // plays without any.
             rewrite("Data/Sounds/Game.tvksoundmixdata",
                     Replaced(SourceText("Data/Sounds/Game.tvksoundmixdata"),
                              "Data\\Sounds\\Towers\\TeslaShoot.wav",
                              "Data\\Sounds\\Towers\\TeslaShootCharge1.wav"));
         },
         "Tesla.tvktowertemplate: plays Data/Sounds/Towers/TeslaShoot.wav, which has no entry"},
    };
    // All faults are planted before the lint runs once, which also shows that one fault does not
    // hide another.
    for (const SFault& fault : Faults)
        fault.m_Plant();
    // Written after the last plant so that the master file describes the changed files.
    ASSERT_TRUE(Tools::WriteMasterFile(Tools::SContentBuild{QM_CONTENT_SOURCES, &Manager()}));
    // The manager is needed up to the line above and not after it; the lint is given the folder
    // alone.
    StopApplication();

    Tools::Lint::CReport report;
    // Only these four checks run. False means that faults were found, which is the wanted outcome
    // here.
    EXPECT_FALSE(Tools::Lint::Run(m_Dir, report, {"Kinds", "ResourcePaths", "Modifiers", "TextIdentifiers"}));
    std::string strReport;
    for (const std::string& strLine : report.GetLines())
        strReport += strLine + "\n";
    // Every expected text is looked for, so one run names all the faults the lint missed.
    for (const SFault& fault : Faults)
        EXPECT_NE(strReport.find(fault.m_pExpected), std::string::npos) << fault.m_pFault << " in\n"
                                                                        << strReport;
}
} // namespace ToolTest
