// The content lint naming the screens' planted faults in the built content
// set: a caption without French, a set a script names that no instruction
// file defines, a mix key with forward slashes. (The content_lint test runs
// the lint over the built set itself.)

#include "tests/tools/ContentToolTestSupport.h"

#include "tools/core/ContentSteps.h"
#include "tools/lint/Lint.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ToolTest
{
namespace
{
// A copy of the built content set without its largest files (the interface's
// atlas and pictures, the music; their absence is reported too), its fault
// planted in the sources' form (stamped again when it has a header) and its
// master file written again.
class CScreensLintTest : public ::testing::Test
{
protected:
    static constexpr const char* LeftOut[] = {"Data/Gui/Ui.png", "Data/Gui/Ui", "Data/Music"};

    void SetUp() override
    {
        m_Dir = TestSupport::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy(std::string(QM_CONTENT_DIR) + "/Data", m_Dir / "Data",
                              std::filesystem::copy_options::recursive);
        for (const char* pLarge : LeftOut)
            std::filesystem::remove_all(m_Dir / pLarge);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Dir, ignored);
    }

    // The built file's text without its header, changed by _Change, stamped
    // again (or written as it is when it has no header).
    void Plant(const std::string& _strFile, const std::function<void(std::string&)>& _Change, bool _bStamped)
    {
        CWorkingFolder folder(m_Dir);
        Tools::CContentApplication* pApplication =
            Tools::CContentApplication::Start(Engine::ResourceCheck::None);
        ASSERT_NE(pApplication, nullptr);
        std::string strText = ReadFile(_strFile);
        if (_bStamped)
            strText = strText.substr(strText.find("ROOT"));
        // Built texts are Latin-1; sources are UTF-8.
        std::string strUtf8;
        for (char cCharacter : strText)
        {
            const unsigned char uByte = static_cast<unsigned char>(cCharacter);
            if (uByte < 0x80)
                strUtf8 += cCharacter;
            else
            {
                strUtf8 += char(0xC0 | (uByte >> 6));
                strUtf8 += char(0x80 | (uByte & 0x3F));
            }
        }
        strText = strUtf8;
        _Change(strText);
        if (_bStamped)
            EXPECT_TRUE(Tools::StampText(*pApplication->GetResourceManager(), _strFile, strText));
        else
            WriteFile(_strFile, strText);
        EXPECT_TRUE(Tools::WriteMasterFile(Tools::SContentBuild{m_Dir, pApplication->GetResourceManager()}));
        Tools::CContentApplication::Stop();
    }

    // The report of the checks that look for the planted fault, without the
    // lines about the files the copy leaves out.
    std::string Report(const std::vector<std::string>& _Checks)
    {
        Tools::Lint::CReport report;
        EXPECT_FALSE(Tools::Lint::Run(m_Dir, report, _Checks));
        std::string strReport;
        for (const std::string& strLine : report.GetLines())
            if (std::none_of(std::begin(LeftOut), std::end(LeftOut),
                             [&](const char* _pFile) { return strLine.find(_pFile) != std::string::npos; }))
                strReport += strLine + "\n";
        return strReport;
    }

    std::filesystem::path m_Dir;
};

void Replace(std::string& _strText, const std::string& _strOld, const std::string& _strNew)
{
    const size_t uAt = _strText.find(_strOld);
    ASSERT_NE(uAt, std::string::npos) << _strOld;
    _strText.replace(uAt, _strOld.size(), _strNew);
}
} // namespace

// A caption without French is named once, by the texts (at the line of its
// English); a script naming a text the texts lack is named with the closest.
TEST_F(CScreensLintTest, ACaptionWithoutFrenchIsNamedOnce)
{
    // The French block's MENU_PLAY entry goes.
    Plant(
        "Data/Texts/Game.tvklocalizedtexts",
        [](std::string& _strText)
        {
            const size_t uEntry = _strText.find("Identifier MENU_PLAY");
            const size_t uStart = _strText.rfind("LocalizedText", uEntry);
            const size_t uEnd = _strText.find("}", uEntry) + 1;
            _strText.erase(_strText.rfind('\n', uStart) + 1, uEnd - _strText.rfind('\n', uStart));
        },
        true);
    const std::string strReport = Report({"Scripts", "Texts"});
    EXPECT_NE(strReport.find("Data/Texts/Game.tvklocalizedtexts: the text MENU_PLAY has no French"), std::string::npos)
        << strReport;
    EXPECT_EQ(strReport.find("Menu.zkass"), std::string::npos) << strReport;
}

TEST_F(CScreensLintTest, ATextAScriptNamesButTheTextsLackIsNamed)
{
    Plant(
        "Data/Levels/L01/L01.zkass",
        [](std::string& _strText) { Replace(_strText, "\"HINT_L01_BUILD\"", "\"HINT_L01_BUILDX\""); }, false);
    EXPECT_EQ(Report({"Scripts", "Texts"}),
              "Data/Levels/L01/L01.zkass: names the text HINT_L01_BUILDX, which the texts do not have (is it "
              "HINT_L01_BUILD?)\n");
}

TEST_F(CScreensLintTest, ASetAScriptNamesButNoFileDefinesIsNamed)
{
    Plant(
        "Data/Scripts/Menu.zkass",
        [](std::string& _strText)
        { Replace(_strText, "CreateForm(\"CreditsForm\"", "CreateForm(\"CreditForm\""); },
        false);
    EXPECT_NE(
        Report({"Scripts"}).find("Data/Scripts/Menu.zkass: builds from the instruction set CreditForm, which is not "
                      "defined"),
        std::string::npos);
}

TEST_F(CScreensLintTest, AMixKeyWithForwardSlashesIsNamed)
{
    Plant(
        "Data/Sounds/Game.tvksoundmixdata",
        [](std::string& _strText)
        { Replace(_strText, "Data\\Sounds\\Ui\\Click.wav", "Data/Sounds/Ui/Click.wav"); },
        true);
    const std::string strReport = Report({"SoundMix"});
    EXPECT_NE(strReport.find("the entry \"Data/Sounds/Ui/Click.wav\" is not a path with backslashes"),
              std::string::npos)
        << strReport;
    EXPECT_NE(strReport.find("Data/Sounds/Ui/Click.wav: has no entry"), std::string::npos) << strReport;
}
} // namespace ToolTest
