// The sounds a tower's or the zapper's template names come from its row
// ("Sound.Shoot Towers/CannonShoot"): the kinds' check refuses a row that
// names a recipe that does not exist, a sound its kind does not play, a
// non-looping recipe for a looped sound, or that leaves a sound out, each by
// file and line.

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/check/SourceChecks.h"
#include "tools/core/ContentSteps.h"
#include "tools/core/SourcePlace.h"
#include "tools/kinds/KindTables.h"

#include <algorithm>
#include <cstring>

namespace ToolTest
{
TEST(KindSoundNamesTest, AWrongSoundInARowFailsNamingItsLine)
{
    const std::filesystem::path real = QM_CONTENT_SOURCES;
    const std::filesystem::path previousRoot = Tools::GetSourceRoot();
    const std::filesystem::path dir = TestSupport::MakeTempDir("KindSoundNamesTest");
    std::filesystem::copy(real / "Kinds", dir / "Kinds", std::filesystem::copy_options::recursive);
    // The modifiers the towers' rows name.
    std::filesystem::create_directories(dir / "Data");
    std::filesystem::copy(real / "Data" / "Modifiers", dir / "Data" / "Modifiers",
                          std::filesystem::copy_options::recursive);
    Tools::SetSourceRoot(dir);
    const std::string strTowers = ReadFile(real / "Kinds" / "Towers.txt");
    const std::string strFile = (dir / "Kinds" / "Towers.txt").generic_string() + ":";

    struct SCase
    {
        const char* m_pFrom;
        const char* m_pTo;
        const char* m_pMessage;
    };
    const SCase Cases[] = {
        {"Sound.Shoot Towers/CannonShoot", "Sound.Shoot Towers/CanonShoot",
         "Towers/CanonShoot is no sound of Kinds/Sounds (is it Towers/CannonShoot?)"},
        {"Sound.Shoot Towers/CannonShoot", "Sound.Shot Towers/CannonShoot",
         "CannonTower plays no sound Shot (its sounds: Shoot, Impact)"},
        {"Sound.Shoot Towers/RadiatorShoot", "Sound.Shoot Towers/CannonShoot",
         "Radiator loops its Shoot, but Towers/CannonShoot is no loop"},
        {"\t\tSound.Impact Towers/CannonImpact\n", "", "CannonTower names no sound for Impact"},
    };
    // A clean table first.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Tools::CheckKindTables(Tools::SContentBuild{dir, nullptr}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const SCase& Case : Cases)
    {
        std::string strPlanted = strTowers;
        const size_t uAt = strPlanted.find(Case.m_pFrom);
        ASSERT_NE(uAt, std::string::npos) << Case.m_pFrom;
        strPlanted.replace(uAt, std::strlen(Case.m_pFrom), Case.m_pTo);
        WriteFile(dir / "Kinds" / "Towers.txt", strPlanted);
        // The planted key's line, or its row's when the key went.
        const int iLine = *Case.m_pTo ? int(std::count(strPlanted.begin(), strPlanted.begin() + long(uAt), '\n')) + 1
                                      : Tools::FindLine(strPlanted, "CannonTower");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Tools::CheckKindTables(Tools::SContentBuild{dir, nullptr})) << Case.m_pTo;
        const std::string strError = testing::internal::GetCapturedStderr();
        const std::string strExpected = strFile + std::to_string(iLine) + ": " + Case.m_pMessage;
        EXPECT_NE(strError.find(strExpected), std::string::npos) << strExpected << " in\n" << strError;
        EXPECT_EQ(std::count(strError.begin(), strError.end(), '\n'), 1) << strError;
    }
    Tools::SetSourceRoot(previousRoot);
    std::filesystem::remove_all(dir);
}
} // namespace ToolTest
