// Sample: a form built from an instruction file, with a button that reacts to
// the mouse.
//
// The sample writes its GUI files into a temporary folder (a pixel font, two
// button pictures, its instruction file FormFromFile.tvkzkcci from beside
// this source, and the style sheet that names them),
// starts the GUI manager as the game does, makes the form "SampleForm" from
// the instruction file and counts the button's clicks in its caption. The
// button's picture follows the mouse through the style's "Over" state. With
// --frames the sample moves its own mouse over the button and clicks it
// half-way through.
//
//     sample_form_from_file [--frames N] [--reference <file.png>] (SampleSupport.h)

#include "samples/SampleSupport.h"

#include "ui/Button.h"
#include "ui/ComponentFactory.h"
#include "ui/Form.h"
#include "ui/GuiManager.h"
#include "ui/GuiModule.h"

#include "engine/platform/Mouse.h"
#include "engine/render/PngWriter.h"
#include "engine/resources/ResourceManager.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef QM_SAMPLE_SOURCE_DIR
#define QM_SAMPLE_SOURCE_DIR "samples"
#endif

namespace
{
// The sample's instruction file (a text tree as the game's are), beside this
// source. A button's text lays its line out from the top of its window: that
// window is one line high (the style's FontSize), in the button's middle.
std::string ReadInstructions()
{
    std::ifstream file(std::string(QM_SAMPLE_SOURCE_DIR) + "/FormFromFile.tvkzkcci", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A 4 x 4 picture of one colour and its material.
bool WriteSolidMaterial(const std::string& _strBase, uint8_t _r, uint8_t _g, uint8_t _b)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 16; ++i)
        pixels.insert(pixels.end(), {_r, _g, _b, 255});
    return Engine::CPngWriter::Save(_strBase + ".png", pixels.data(), 4, 4, 4) &&
           Samples::WriteTextResource(_strBase + ".tvkmaterial", "material",
                                      "ROOT\r\n{\r\n\tDiffuse " + _strBase + ".png\r\n\tUV 0 0 1 1\r\n}\r\n");
}

std::string StyleSheet(const std::string& _strDir)
{
    return "ROOT\r\n{\r\n\tStyleName Sample\r\n\tCreationInstructionSet " + _strDir + "/sample.tvkzkcci\r\n" +
           "\tFonts\r\n\t{\r\n\t\tFont Main " + _strDir + "/pixel.tvkfont\r\n\t}\r\n\tClasses\r\n\t{\r\n" +
           "\t\tButtonImage\r\n\t\t{\r\n\t\t\tImage " + _strDir + "/up.tvkmaterial\r\n" +
           "\t\t\tStates\r\n\t\t\t{\r\n\t\t\t\tOver Over\r\n\t\t\t\t{\r\n\t\t\t\t\tImage " + _strDir +
           "/over.tvkmaterial\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n" +
           "\t\tButtonText\r\n\t\t{\r\n\t\t\tFont Main\r\n\t\t\tFontSize 32\r\n\t\t\tForeColor 1 1 1 1\r\n" +
           "\t\t\tTextAlign Centered\r\n\t\t}\r\n\t}\r\n}\r\n";
}

class CFormApplication : public Engine::CApplication
{
public:
    static CFormApplication* Create()
    {
        auto* pApplication = new CFormApplication();
        SetInstance(pApplication);
        return pApplication;
    }
    void SetGuiManager(Engine::IGuiManager* _pManager) { m_pGuiManager = _pManager; }
};

class CClickCounter : public GUI::CButton::ClickSubscriber
{
public:
    void operator()(GUI::CButton* _pButton) override { _pButton->SetText("CLICKED " + std::to_string(++m_iClicks)); }
    int m_iClicks = 0;
};
} // namespace

int main(int _iArgc, char** _ppArgv)
{
    const Samples::SOptions options = Samples::ParseOptions(_iArgc, _ppArgv);
    CFormApplication* pApplication = CFormApplication::Create();
    const std::string strDir = Samples::MakeSampleFolder("form");
    if (strDir.empty() || !pApplication->Init("Form from a file", "QuillmoorSample", 0, 0, 1024, 768) ||
        !Samples::RunStartUp(*pApplication, options))
        return 2;
    Engine::CResourceManager& manager = *pApplication->GetResourceManager();
    manager.SetDeferredLoading(false);
    const std::string strInstructions = ReadInstructions();
    if (strInstructions.empty())
        std::fprintf(stderr, "cannot read %s/FormFromFile.tvkzkcci\n", QM_SAMPLE_SOURCE_DIR);
    if (strInstructions.empty() || !Samples::WritePixelFont(manager, strDir, "pixel") ||
        !WriteSolidMaterial(strDir + "/up", 40, 70, 160) || !WriteSolidMaterial(strDir + "/over", 40, 160, 70) ||
        !Samples::WriteTextResource(strDir + "/sample.tvkzkcci", "zkcci", strInstructions) ||
        !Samples::WriteTextResource(strDir + "/sample.tvkzkiss", "zkiss", StyleSheet(strDir)))
        return 2;

    // The GUI manager as the game's start-up makes it.
    auto* pGui = new GUI::CGuiManager();
    pGui->SetReferenceSize(*pApplication->GetFirstViewport());
    pApplication->SetGuiManager(pGui);
    if (!pGui->Start())
        return 2;
    pGui->Activate();
    pApplication->GetMainActor()->AddChild(pGui);
    pGui->ChangeStyleFromFile(Base::CFileName(strDir + "/sample.tvkzkiss"));
    pGui->FadeOut(0.0f, nullptr);

    GUI::CGuiModule* pModule = pGui->CreateModule("Sample");
    pModule->ActivateInputHandle();
    auto* pForm = pGui->GetComponentFactory()->CreateComponentAs<GUI::CForm>("SampleForm", "Main");
    pModule->AddForm(pForm);
    pForm->Show();
    auto* pButton = Base::DynamicCast<GUI::CButton>(pForm->GetChild(Base::CCRCString("Press")), true);
    CClickCounter counter;
    pButton->RegisterToEventClick(&counter);

    // With --frames: the mouse over the button a third of the way, a click half-way.
    Engine::CMouse mouse;
    const int iFrames = options.m_iFrames;
    const int iResult = Samples::RunFrames(*pApplication, options, [&](int _iFrame) {
        Maths::C2DVector<float> movement;
        if (iFrames > 0 && _iFrame == iFrames / 3)
        {
            mouse.SetPosition(Maths::CFloat2(512.0f, 384.0f));
            pGui->OnMouseMove(mouse, movement);
        }
        if (iFrames > 0 && _iFrame == iFrames / 2)
        {
            pGui->OnMouseButtonDown(mouse, Engine::MouseButton::LeftButton);
            pGui->OnMouseButtonUp(mouse, Engine::MouseButton::LeftButton);
        }
    });
    std::printf("clicks: %d\n", counter.m_iClicks);

    pButton->UnregisterFromEventClick(&counter);
    pApplication->GetMainActor()->RemoveChild(pGui);
    pGui->Stop();
    pApplication->SetGuiManager(nullptr);
    delete pGui;
    Engine::CApplication::Quit(0);
    pApplication->Shutdown();
    Engine::CApplication::DestroyInstance();
    std::filesystem::remove_all(strDir);
    return iResult != 0 ? iResult : (iFrames > 0 && counter.m_iClicks != 1 ? 1 : 0);
}
