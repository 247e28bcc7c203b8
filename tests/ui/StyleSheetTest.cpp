// Style sheets: what the reader makes of a sheet, and how the GUI manager
// applies one (at once when it has loaded, later when it is still loading,
// again with another sheet), restyling every module's forms.

#include "tests/ui/GuiTestSupport.h"

#include "ui/Button.h"
#include "ui/ComponentCreationInstructionSet.h"
#include "ui/DefaultStyleManager.h"
#include "ui/FadeForm.h"
#include "ui/Image.h"
#include "ui/MessageBox.h"
#include "ui/Orientation.h"
#include "ui/Style.h"
#include "ui/StyleStateClass.h"
#include "ui/Text.h"

#include "engine/resources/ResourceManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace GUI;
using UiTest::CStartedGuiTest;

namespace
{
// Counts how often the event fires. It is registered by address, so it must be unregistered before
// it is destroyed.
class CCounter : public Base::CEventSubscriber<void()>
{
public:
    void operator()() override { ++m_iCalls; }
    int m_iCalls = 0;
};

// The line that opened the innermost block the text ends inside ("ROOT" at
// the top level), as a reader of the tree would name it.
std::string InnermostBlock(const std::string& _strText)
{
    // The headers of the blocks still open, outermost first. A lone opening brace pushes the line
    // before it and a lone closing brace pops one, so the last entry is the innermost open block.
    std::vector<std::string> Open;
    std::string strPrevious;
    size_t uStart = 0;
    while (uStart < _strText.size())
    {
        size_t uEnd = _strText.find('\n', uStart);
        // A last line without a line break runs to the end of the text. uStart then becomes size +
        // 1, which ends the loop.
        if (uEnd == std::string::npos)
            uEnd = _strText.size();
        std::string strLine = _strText.substr(uStart, uEnd - uStart);
        const size_t uFirst = strLine.find_first_not_of(" \t\r");
        // Strips tabs, blanks and the carriage return that the split at the line feed leaves
        // behind. Without this "{\r" would not be seen as a brace. A blank line becomes empty, as
        // find_last_not_of has nothing to find in it.
        strLine = uFirst == std::string::npos
                      ? ""
                      : strLine.substr(uFirst, strLine.find_last_not_of(" \t\r") - uFirst + 1);
        // Only a brace alone on its line counts. For the lines "Panel" and "{" the entry pushed is
        // "Panel"; the header has to stand directly above its brace, because a blank line also
        // replaces strPrevious.
        if (strLine == "{")
            Open.push_back(strPrevious);
        else if (strLine == "}" && !Open.empty())
            Open.pop_back();
        strPrevious = strLine;
        uStart = uEnd + 1;
    }
    // Empty when all blocks are closed, which the caller uses to tell that a cut fell outside
    // every block.
    return Open.empty() ? "" : Open.back();
}

// Adds to a started GUI the files of a small style sheet and a counter for the event that a style
// has been applied. Tests load sheets through the manager or straight through the resource
// manager; only the former is expected to move the counter.
class StyleSheetTest : public CStartedGuiTest
{
protected:
    void SetUp() override
    {
        CStartedGuiTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this test
        // the code below would go on with a GUI that may not exist.
        if (HasFatalFailure())
            return;
        m_Files = UiTest::WriteGuiFiles(m_Manager);
        // Registered before any test asks for a sheet, so the counts in the tests start from 0.
        m_pGui->RegisterToEventStyleLoaded(&m_Loaded);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the pointer may be null. The counter is
        // unregistered while the GUI is still there, before the base class takes it down.
        if (m_pGui)
            m_pGui->UnregisterFromEventStyleLoaded(&m_Loaded);
        CStartedGuiTest::TearDown();
    }
    // A sheet of the lines in the test's folder.
    std::string WriteSheet(const std::string& _strName, const std::string& _strLines)
    {
        // Names must differ within a test, or a second sheet would go to the path of the first.
        // The callers indent their lines by one tab because Tree sets them inside an outer block.
        const std::string strPath = m_Files.m_strDir + "/" + _strName + ".tvkzkiss";
        UiTest::WriteTextResource(strPath, "zkiss", UiTest::Tree(_strLines));
        return strPath;
    }
    // The material of the image of the button "Play" of the form.
    static std::string PlayImage(const CForm& _Form)
    {
        // The form must have a button "Play", since the result is used without a test for null. A
        // missing material gives an empty string, so that the comparison fails with readable text
        // instead of a crash.
        auto* pButton = Base::DynamicCast<CButton>(_Form.GetChild(Base::CCRCString("Play")), true);
        const Engine::CMaterial* pMaterial = pButton->GetImageComponent()->GetImage().Get();
        return pMaterial ? std::string(pMaterial->GetName()) : std::string();
    }

    // The resource name of a file.
    static std::string Name(const std::string& _strPath)
    {
        // Expected names go through CFileName as well, so a path is compared in the same form the
        // resource manager uses for its names.
        return Base::CFileName(_strPath).GetFullFileName();
    }

    UiTest::SGuiFiles m_Files;
    CCounter m_Loaded;
};
} // namespace

// Loading is not deferred here, so the event, the style and the font must all be in place with no
// Update in between. Only the module exists before the sheet; the form is built afterwards from
// the instruction set the sheet brought in.
TEST_F(StyleSheetTest, ALoadedSheetAppliesBeforeTheCallReturns)
{
    CGuiModule* pModule = m_pGui->CreateModule("Menu");
    // The form exists before any sheet: its classes resolve when the sheet applies.
    m_pGui->ChangeStyleFromFile(Base::CFileName(m_Files.m_strStyle));
    // Exactly one event for one sheet, and already fired when the call returns.
    EXPECT_EQ(m_Loaded.m_iCalls, 1);
    EXPECT_TRUE(m_pGui->IsStyleAvailable());
    // The global default style and the manager's style must be the same object, as both are ways
    // to reach the current sheet.
    EXPECT_EQ(GetDefaultStyle(), m_pGui->GetStyle());
    ASSERT_TRUE(m_pGui->GetStyle()->GetCreationInstructionSet().IsValid());
    EXPECT_EQ(m_pGui->GetFonts().size(), 1u);
    EXPECT_TRUE(m_Manager.GetResource("Main").IsValid()) << "the font goes by its alias";

    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Form");
    ASSERT_NE(pForm, nullptr);
    pModule->AddForm(pForm);
    // The image comes from the sheet's class for the button, which shows that the form has been
    // styled and not merely created.
    EXPECT_EQ(PlayImage(*pForm), Name(m_Files.m_strButtonMaterial));
    auto* pButton = Base::DynamicCast<CButton>(pForm->GetChild(Base::CCRCString("Play")), true);
    EXPECT_TRUE(pButton->GetTextComponent()->IsFontReady());
    EXPECT_EQ(pButton->GetText(), "Play");
}

// The counterpart of the test above: between the call and the end of the load there must be
// neither an event nor a style.
TEST_F(StyleSheetTest, ASheetStillLoadingAppliesWhenItHasLoaded)
{
    // From here a load stays pending until the manager is updated.
    m_Manager.SetDeferredLoading(true);
    m_pGui->ChangeStyleFromFile(Base::CFileName(m_Files.m_strStyle));
    EXPECT_EQ(m_Loaded.m_iCalls, 0);
    EXPECT_FALSE(m_pGui->IsStyleAvailable());
    EXPECT_FALSE(GetDefaultStyle().IsValid());
    // Stops at the first event. The limit of 20 updates turns a sheet that never finishes into a
    // failed count below instead of an endless loop.
    for (int i = 0; i < 20 && m_Loaded.m_iCalls == 0; ++i)
        m_Manager.Update(0.0f);
    EXPECT_EQ(m_Loaded.m_iCalls, 1);
    EXPECT_TRUE(m_pGui->IsStyleAvailable());
    EXPECT_EQ(GetDefaultStyle(), m_pGui->GetStyle());
    EXPECT_TRUE(Factory().HasInstructionSet("TestForm")) << "the instruction file loaded first";
    m_Manager.SetDeferredLoading(false);
}

// The form and the message box are built under the first sheet and kept. After the second sheet
// the same objects must show the new button image, without being created again.
TEST_F(StyleSheetTest, AnotherSheetRestylesEveryModuleAndTheSystemModule)
{
    m_pGui->ChangeStyleFromFile(Base::CFileName(m_Files.m_strStyle));
    CGuiModule* pModule = m_pGui->CreateModule("Menu");
    CForm* pForm = Factory().CreateComponentAs<CForm>("TestForm", "Form");
    pModule->AddForm(pForm);
    // The box is created from the instructions "TestMessageBox" but lives in the system module
    // under the name "MessageBox", which is why the lookup below uses another name.
    ShowMessageBox("TestMessageBox", "Title", "Text", "Ok", "", "", "", nullptr);
    auto* pBox = Base::DynamicCast<CMessageBox>(SystemModule().GetForm("MessageBox"), true);
    ASSERT_NE(pBox, nullptr);

    // The same instruction file, a green button.
    UiTest::WriteFontAndMaterial(m_Manager, m_Files.m_strDir, "font2", "green", 40, 200, 40);
    const std::string strGreen = m_Files.m_strDir + "/green.tvkmaterial";
    // This sheet has no "Fonts" block. Its "Font Main" relies on the alias that the first sheet
    // has already set up.
    const std::string strSheet = WriteSheet(
        "green", "\tCreationInstructionSet " + m_Files.m_strInstructions +
                     "\r\n\tClasses\r\n\t{\r\n\t\tButtonImage\r\n\t\t{\r\n\t\t\tImage " + strGreen +
                     "\r\n\t\t}\r\n\t\tButtonText\r\n\t\t{\r\n\t\t\tFont Main\r\n\t\t}\r\n\t}\r\n");
    m_pGui->ChangeStyleFromFile(Base::CFileName(strSheet));
    // One event for each of the two sheets.
    EXPECT_EQ(m_Loaded.m_iCalls, 2);
    EXPECT_EQ(PlayImage(*pForm), Name(strGreen));
    EXPECT_EQ(pBox->GetOkButton()->GetImageComponent()->GetImage()->GetName(), Name(strGreen));
    // The fade form belongs to the manager and not to the module made here, so it is checked on
    // its own.
    EXPECT_EQ(m_pGui->GetFadeForm()->GetStyle(), m_pGui->GetStyle());
    // Naming the same instruction file a second time must leave its sets in place.
    EXPECT_TRUE(Factory().HasInstructionSet("TestForm"));
}

// Feeds the reader one sheet full of mistakes and checks that each costs a warning or a default
// value, but not the whole sheet. The sheet is loaded directly and is not applied to the GUI.
TEST_F(StyleSheetTest, TheReaderOfASheet)
{
    // Must exist before the load, as it counts the messages written while the sheet is read.
    UiTest::CLogCapture Log;
    // The faults are deliberate: a font with no file, "Panel" given twice, an image that does not
    // exist, a colour of three numbers, "centered" in lower case and an orientation that is not
    // known.
    const std::string strSheet = WriteSheet("reader", "\tFonts\r\n"
                                                      "\t{\r\n"
                                                      "\t\tFont Lonely\r\n"
                                                      "\t\tFont Other " +
                                                          m_Files.m_strFont +
                                                          "\r\n"
                                                          "\t}\r\n"
                                                          "\tClasses\r\n"
                                                          "\t{\r\n"
                                                          "\t\tPanel\r\n"
                                                          "\t\t{\r\n"
                                                          "\t\t\tImage Unused\r\n"
                                                          "\t\t}\r\n"
                                                          "\t\tPanel\r\n"
                                                          "\t\t{\r\n"
                                                          "\t\t\tImage DefaultMaterial\r\n"
                                                          "\t\t\tFont Other\r\n"
                                                          "\t\t\tForeColor 0.5 0.25 1 1\r\n"
                                                          "\t\t\tBackColor 1 1 1\r\n"
                                                          "\t\t\tFontSize 12.5\r\n"
                                                          "\t\t\tTextAlign centered\r\n"
                                                          "\t\t\tOrientation Upwards\r\n"
                                                          "\t\t\tStates\r\n"
                                                          "\t\t\t{\r\n"
                                                          "\t\t\t\tHover Over|Down\r\n"
                                                          "\t\t\t\t{\r\n"
                                                          "\t\t\t\t\tImage DefaultGray\r\n"
                                                          "\t\t\t\t}\r\n"
                                                          "\t\t\t\tPressed Down\r\n"
                                                          "\t\t\t\t{\r\n"
                                                          "\t\t\t\t\tTextAlign Justified\r\n"
                                                          "\t\t\t\t\tOrientation TopToBottom\r\n"
                                                          "\t\t\t\t}\r\n"
                                                          "\t\t\t}\r\n"
                                                          "\t\t}\r\n"
                                                          "\t}\r\n");
    // The handle is kept to the end of the test because the class pointers taken below point into
    // the style.
    Engine::CTypedResourceHandle<CStyle> Style(m_Manager.LoadResource(Base::CFileName(strSheet)));
    EXPECT_EQ(Log.Count("[Warning] Style sheet"), 3u) << "no instruction file, a font of one word, no image";
    EXPECT_EQ(Log.Count("\"Unused\" is neither a resource nor a file name"), 1u);
    EXPECT_EQ(Log.Count("needs an alias and a file"), 1u);
    // Two blocks named "Panel" leave one class.
    ASSERT_EQ(Style->GetClassCount(), 1u);
    const CStyleClass* pPanel = Style->FindClass("Panel");
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->GetImage(), m_pGui->GetDefaultStyleManager()->GetMaterial("DefaultMaterial"))
        << "the later class wins; a built-in material by its name";
    EXPECT_EQ(pPanel->GetFont().Get(), m_Manager.GetResource("Other").Get());
    // The second number of "0.5 0.25 1 1".
    EXPECT_FLOAT_EQ(pPanel->GetForeColor().g, 0.25f);
    EXPECT_FLOAT_EQ(pPanel->GetBackColor().a, 0.0f) << "a missing number reads 0";
    EXPECT_FLOAT_EQ(pPanel->GetFontSize(), 12.5f);
    // The text forms are matched by case, so "centered" is unknown and falls back to left aligned.
    // "Upwards" falls back to left to right in the same way.
    EXPECT_EQ(pPanel->GetTextAlign(), uint32_t(TextAlign::LeftAligned));
    EXPECT_EQ(pPanel->GetOrientation(), uint32_t(Orientation::LeftToRight));

    // The state classes, the one read last first; each keeps the defaults of
    // what it does not name.
    const CStyleStateClass* pPressed = pPanel->GetFirstStateClass();
    ASSERT_NE(pPressed, nullptr);
    // "Pressed" and "Hover" are only labels; the states come from the words after them, joined by
    // a bar where there are several.
    EXPECT_EQ(pPressed->GetStates(), uint32_t(WindowState::Down));
    EXPECT_EQ(pPressed->GetTextAlign(), uint32_t(TextAlign::Justified));
    EXPECT_EQ(pPressed->GetOrientation(), uint32_t(Orientation::TopToBottom));
    const CStyleStateClass* pHover = pPressed->GetNext();
    ASSERT_NE(pHover, nullptr);
    EXPECT_EQ(pHover->GetStates(), uint32_t(WindowState::Over | WindowState::Down));
    EXPECT_EQ(pHover->GetImage(), m_pGui->GetDefaultStyleManager()->GetMaterial("DefaultGray"));
    // "Panel" does name a font, a size and a colour, yet the state class shows none of them: no
    // font, size -1 and white.
    EXPECT_FALSE(pHover->GetFont().IsValid());
    EXPECT_FLOAT_EQ(pHover->GetFontSize(), -1.0f);
    EXPECT_FLOAT_EQ(pHover->GetForeColor().r, 1.0f);
    EXPECT_EQ(pHover->GetOwner(), pPanel);
    // "Hover" covers Down as well, but "Pressed" matches it exactly.
    EXPECT_EQ(pPanel->FindStateClass(WindowState::Down), pPressed);

    // No "Classes": a usable style without classes.
    const std::string strBare =
        WriteSheet("bare", "\tCreationInstructionSet " + m_Files.m_strInstructions + "\r\n");
    // The sheet above names no instruction file and this one does, so the instruction set looked
    // for at the end comes from here.
    Engine::CTypedResourceHandle<CStyle> Bare(m_Manager.LoadResource(Base::CFileName(strBare)));
    EXPECT_EQ(Log.Count("no \"Classes\""), 1u);
    EXPECT_EQ(Bare->GetClassCount(), 0u);
    // The missing block is only a warning; the style still counts as loaded.
    EXPECT_TRUE(Bare->IsLoaded());
    EXPECT_TRUE(Factory().HasInstructionSet("TestForm"));
}

// The game's own sheet cut short (half of it, and all but its last brace):
// the load stops with the file's name and the block the text ends in.
TEST_F(StyleSheetTest, TheGamesSheetCutShortFailsItsCheckNamingFileAndBlock)
{
    // Opened in binary mode so that line ends stay as they are and the sizes below are true byte
    // counts.
    std::ifstream Source(TestSupport::DataPath("../../tools/content/Data/Gui/Game.tvkzkiss"),
                         std::ios::binary);
    const std::string strSheet((std::istreambuf_iterator<char>(Source)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as an empty text, and this stops the test before it
    // cuts nothing.
    ASSERT_GT(strSheet.size(), 1000u);
    // The first cut falls somewhere in the middle. The second keeps what stands before the last
    // closing brace, so only the outermost block is left open.
    for (const size_t uKept : {strSheet.size() / 2, strSheet.rfind('}')})
    {
        // The expected block is worked out from the text itself, so the test does not depend on
        // what the sheet contains at the cut.
        const std::string strBlock = InnermostBlock(strSheet.substr(0, uKept));
        ASSERT_FALSE(strBlock.empty());
        // The number of bytes kept makes the two file names differ.
        const std::string strPath = m_Files.m_strDir + "/Game" + std::to_string(uKept) + ".tvkzkiss";
        // The header of the whole sheet, its text cut.
        UiTest::WriteTextResource(strPath, "zkiss", strSheet);
        // Takes the cut bytes off the end of the file, so the header stays whole. With a text of
        // 2000 bytes and 1000 kept, a file of header + 2000 shrinks to header + 1000, while the
        // header still belongs to the full text.
        std::filesystem::resize_file(strPath,
                                     std::filesystem::file_size(strPath) - (strSheet.size() - uKept));
        EXPECT_CHECK_FAILS(m_Manager.LoadResource(Base::CFileName(strPath)),
                           strPath + ": the text ends inside the block of \"" + strBlock + "\"");
    }
    // Checks the helper itself on the second cut, where the answer is known.
    EXPECT_EQ(InnermostBlock(strSheet.substr(0, strSheet.rfind('}'))), "ROOT");
}
