#pragma once

// Helpers of the tests of the started GUI: a fixture whose GUI manager is
// started; text resources written after their header; and a set of GUI files
// made by the test (the synthetic font as PNG, material and font files, a
// solid button material, an instruction file and a style sheet naming them).

#include "tests/ui/UiTestSupport.h"

#include "ui/ComponentFactory.h"
#include "ui/GuiModule.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"

#include "engine/platform/Keyboard.h"
#include "engine/platform/Mouse.h"
#include "engine/render/PngWriter.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/StreamWriter.h"
#include "tests/support/CheckFailure.h"

#include <fstream>
#include <string>
#include <vector>

namespace UiTest
{
// Records the results of the message boxes it is subscribed to.
class CMessageResults : public GUI::CMessageBox::ClosedSubscriber
{
public:
    void operator()(GUI::MessageBox::Result::Type _eResult) override { m_Results.push_back(int(_eResult)); }
    std::vector<int> m_Results;
};

// Records the results and texts of the input boxes it is subscribed to.
class CInputResults : public GUI::CInputBox::ClosedSubscriber
{
public:
    void operator()(GUI::InputBox::Result::Type _eResult, const Base::CString& _strText) override
    {
        m_Results.push_back(int(_eResult));
        m_Texts.push_back(_strText);
    }
    std::vector<int> m_Results;
    std::vector<std::string> m_Texts;
};

// Writes the text after a text resource header of the type ("zkcci",
// "zkiss", "material", "font").
inline void WriteTextResource(const std::string& _strPath, const char* _pType, const std::string& _strText)
{
    const Engine::CResourceInfo Info(Engine::ResourceEncoding::Text, "tvk", _pType, 1, true, nullptr,
                                     nullptr);
    Base::CBuffer Data;
    Data.Append(reinterpret_cast<const uint8_t*>(_strText.data()), uint32_t(_strText.size()));
    Base::CBuffer File;
    {
        Base::CStreamWriter Writer(File);
        Engine::CResourceHeader Header(false);
        Header.Fill(Info);
        Header.SetDataLength(Data.GetSize());
        Header.SetDataCRC(Base::CCRC32(Data));
        Header.Write(Writer);
        Writer.Write(Data);
        Writer.Flush();
    }
    std::ofstream Out(_strPath, std::ios::binary);
    Out.write(reinterpret_cast<const char*>(File.GetData()), File.GetSize());
}

// A text tree: "ROOT", then the lines (one tab deeper, CR LF) in braces.
inline std::string Tree(const std::string& _strLines)
{
    return "ROOT\r\n{\r\n" + _strLines + "}\r\n";
}

// Saves the synthetic font as <dir>/<name>.png, .tvkmaterial and .tvkfont,
// and a solid 4 x 4 material as <dir>/<material>.png and .tvkmaterial; the
// resources made on the way are released.
inline void WriteFontAndMaterial(Engine::CResourceManager& _Manager, const std::string& _strDir,
                                 const std::string& _strFont, const std::string& _strMaterial, uint8_t _r,
                                 uint8_t _g, uint8_t _b)
{
    const std::string strFont = _strDir + "/" + _strFont;
    const std::vector<uint8_t> Pixels = SyntheticFontPixels();
    ASSERT_TRUE(
        Engine::CPngWriter::Save(strFont + ".png", Pixels.data(), FontTextureSize, FontTextureSize, 4));
    {
        auto Font = MakeSyntheticFont(_Manager, strFont);
        _Manager.SaveResource(Font->GetMaterial(), Base::CFileName(strFont + ".tvkmaterial"));
        _Manager.SaveResource(Font, Base::CFileName(strFont + ".tvkfont"));
    }
    const std::string strMaterial = _strDir + "/" + _strMaterial;
    std::vector<uint8_t> Solid;
    for (int i = 0; i < 16; ++i)
        Solid.insert(Solid.end(), {_r, _g, _b, 255});
    ASSERT_TRUE(Engine::CPngWriter::Save(strMaterial + ".png", Solid.data(), 4, 4, 4));
    WriteTextResource(strMaterial + ".tvkmaterial", "material",
                      Tree("\tDiffuse " + strMaterial + ".png\r\n\tUV 0 0 1 1\r\n"));
}

// The GUI files of the tests, in a folder of their own:
// - "font": the synthetic font; "button": a solid material (200, 40, 40);
// - "gui.tvkzkcci": the sets MenuButton and PlayButton (the example of the
//   format), TestForm (a form holding a PlayButton named "Play"),
//   DialogButton and DialogText (styled parts), TestMessageBox (Title, Text,
//   Ok, Yes, No, Cancel) and TestInputBox (Title, Text, a 150-pixel "Input",
//   Ok, Cancel), TestPopup (Text);
// - "gui.tvkzkiss": the sheet naming them, with the classes ButtonImage
//   (the button material) and ButtonText (the font "Main", size 7, white,
//   centred).
struct SGuiFiles
{
    std::string m_strDir;
    std::string m_strStyle;
    std::string m_strInstructions;
    std::string m_strButtonMaterial;
    std::string m_strFont;
};

inline const char* GuiInstructions()
{
    return "\tType MenuButton Button\r\n"
           "\t{\r\n"
           "\t\tWindowAbsoluteSize 200 40\r\n"
           "\t\tChild ButtonImage Image\r\n"
           "\t\tChild DialogText Text\r\n"
           "\t}\r\n"
           "\tType PlayButton MenuButton\r\n"
           "\t{\r\n"
           "\t\tWindowPosition 0.5 0.4\r\n"
           "\t\tComponentText Play\r\n"
           "\t}\r\n"
           "\tType TestForm Form\r\n"
           "\t{\r\n"
           "\t\tChild PlayButton Play\r\n"
           "\t}\r\n"
           "\tType ButtonImage Image\r\n"
           "\t{\r\n"
           "\t\tWindowStyleClassName ButtonImage\r\n"
           "\t}\r\n"
           "\tType DialogText Text\r\n"
           "\t{\r\n"
           "\t\tWindowStyleClassName ButtonText\r\n"
           "\t}\r\n"
           "\tType DialogButton Button\r\n"
           "\t{\r\n"
           "\t\tWindowAbsoluteSize 80 30\r\n"
           "\t\tChild ButtonImage Image\r\n"
           "\t\tChild DialogText Text\r\n"
           "\t}\r\n"
           "\tType TestMessageBox MessageBox\r\n"
           "\t{\r\n"
           "\t\tWindowAbsolutePosition 312 284\r\n"
           "\t\tWindowAbsoluteSize 400 200\r\n"
           "\t\tChild DialogText Title\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsoluteSize 400 20\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogText Text\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 0 40\r\n"
           "\t\t\tWindowAbsoluteSize 400 20\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogButton Ok\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 10 150\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogButton Yes\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 110 150\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogButton No\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 210 150\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogButton Cancel\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 310 150\r\n"
           "\t\t}\r\n"
           "\t}\r\n"
           "\tType InputField TextBox\r\n"
           "\t{\r\n"
           "\t\tWindowAbsoluteSize 150 30\r\n"
           "\t\tChild ButtonImage Image\r\n"
           "\t\tChild DialogText Text\r\n"
           "\t\t{\r\n"
           "\t\t\tTextTextAlign LeftAligned\r\n"
           "\t\t}\r\n"
           "\t}\r\n"
           "\tType TestInputBox InputBox\r\n"
           "\t{\r\n"
           "\t\tWindowAbsolutePosition 312 284\r\n"
           "\t\tWindowAbsoluteSize 400 200\r\n"
           "\t\tChild DialogText Title\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsoluteSize 400 20\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogText Text\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 0 30\r\n"
           "\t\t\tWindowAbsoluteSize 400 20\r\n"
           "\t\t}\r\n"
           "\t\tChild InputField Input\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 10 60\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogButton Ok\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 10 150\r\n"
           "\t\t}\r\n"
           "\t\tChild DialogButton Cancel\r\n"
           "\t\t{\r\n"
           "\t\t\tWindowAbsolutePosition 310 150\r\n"
           "\t\t}\r\n"
           "\t}\r\n"
           "\tType TestPopup PopupForm\r\n"
           "\t{\r\n"
           "\t\tChild DialogText Text\r\n"
           "\t}\r\n";
}

inline SGuiFiles WriteGuiFiles(Engine::CResourceManager& _Manager, const std::string& _strFolder = "gui")
{
    SGuiFiles Files;
    Files.m_strDir = TestSupport::MakeTempDir(_strFolder);
    WriteFontAndMaterial(_Manager, Files.m_strDir, "font", "button", 200, 40, 40);
    Files.m_strFont = Files.m_strDir + "/font.tvkfont";
    Files.m_strButtonMaterial = Files.m_strDir + "/button.tvkmaterial";
    Files.m_strInstructions = Files.m_strDir + "/gui.tvkzkcci";
    Files.m_strStyle = Files.m_strDir + "/gui.tvkzkiss";
    WriteTextResource(Files.m_strInstructions, "zkcci", Tree(GuiInstructions()));
    WriteTextResource(Files.m_strStyle, "zkiss",
                      Tree("\tStyleName Test\r\n"
                           "\tCreationInstructionSet " +
                           Files.m_strInstructions +
                           "\r\n"
                           "\tFonts\r\n"
                           "\t{\r\n"
                           "\t\tFont Main " +
                           Files.m_strFont +
                           "\r\n"
                           "\t}\r\n"
                           "\tClasses\r\n"
                           "\t{\r\n"
                           "\t\tButtonImage\r\n"
                           "\t\t{\r\n"
                           "\t\t\tImage " +
                           Files.m_strButtonMaterial +
                           "\r\n"
                           "\t\t}\r\n"
                           "\t\tButtonText\r\n"
                           "\t\t{\r\n"
                           "\t\t\tFont Main\r\n"
                           "\t\t\tFontSize 7\r\n"
                           "\t\t\tForeColor 1 1 1 1\r\n"
                           "\t\t\tTextAlign Centered\r\n"
                           "\t\t}\r\n"
                           "\t}\r\n"));
    return Files;
}

// The fixture's GUI manager, started and active as the game runs it (and
// stopped before the fixture goes).
class CStartedGuiTest : public CUiTest
{
protected:
    void SetUp() override
    {
        CUiTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_pGui->Start());
        m_pGui->Activate();
    }
    void TearDown() override
    {
        m_pGui->Stop();
        CUiTest::TearDown();
    }

    GUI::CComponentFactory& Factory() { return *m_pGui->GetComponentFactory(); }
    GUI::CGuiModule& SystemModule() { return *m_pGui->GetSystemModule(); }

    // The mouse moved to the point through the manager.
    bool MoveTo(float _x, float _y)
    {
        m_Mouse.SetPosition(Maths::CFloat2(_x, _y));
        Maths::C2DVector<float> Movement;
        return m_pGui->OnMouseMove(m_Mouse, Movement);
    }
    // A left (or other) click at the point through the manager: move, press,
    // release.
    void Click(float _x, float _y, Engine::MouseButton::Type _eButton = Engine::MouseButton::LeftButton)
    {
        MoveTo(_x, _y);
        m_pGui->OnMouseButtonDown(m_Mouse, _eButton);
        m_pGui->OnMouseButtonUp(m_Mouse, _eButton);
    }
    void Type(const std::string& _strText)
    {
        for (char c : _strText)
            m_pGui->OnChar(m_Keyboard, uint8_t(c));
    }

    Engine::CMouse m_Mouse;
    Engine::CKeyboard m_Keyboard;
};
} // namespace UiTest
