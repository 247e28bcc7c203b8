// The fade form of the started GUI: covered in black at start, fade-ins and
// fade-outs with their handlers and alpha ramps, and the interface blocked
// while it is shown.

#include "tests/ui/GuiTestSupport.h"

#include "ui/DefaultStyleManager.h"
#include "ui/FadeForm.h"
#include "ui/Image.h"

#include <string>
#include <vector>

using namespace GUI;
using UiTest::CStartedGuiTest;

namespace
{
// Appends its label to a list shared by several recorders, so one comparison checks which handlers
// ran, how often and in what order. The list is held by reference and must outlive the recorder.
class CRecorder : public Base::CEventSubscriber<void()>
{
public:
    CRecorder(std::vector<std::string>& _Calls, const char* _pName) : m_Calls(_Calls), m_pName(_pName) {}
    void operator()() override { m_Calls.push_back(m_pName); }

private:
    std::vector<std::string>& m_Calls;
    const char* m_pName;
};

class FadeFormTest : public CStartedGuiTest
{
protected:
    // Looked up on each call, so it follows the form when the GUI replaces it. There is no null
    // check: the form must exist.
    CFadeForm& Fade() { return *m_pGui->GetFadeForm(); }
    float Alpha() { return Fade().GetColor().a; }
    // Advances the GUI by _iCount separate frames of _fDt each: Step(0.5f, 3) is 1.5 in total, in
    // three updates.
    void Step(float _fDt, int _iCount = 1)
    {
        for (int i = 0; i < _iCount; ++i)
            m_pGui->Update(_fDt);
    }

    const Maths::CColor Red{1.0f, 0.0f, 0.0f, 1.0f};
    // Must stay above the recorders: members are built in declaration order, and each recorder
    // binds a reference to this list.
    std::vector<std::string> m_Calls;
    CRecorder m_In1{m_Calls, "in 1"};
    CRecorder m_In2{m_Calls, "in 2"};
    CRecorder m_Out1{m_Calls, "out 1"};
    CRecorder m_Out2{m_Calls, "out 2"};
};
} // namespace

TEST_F(FadeFormTest, StartCoversTheScreenInOpaqueBlack)
{
    CFadeForm* pFade = GetFadeForm();
    ASSERT_EQ(pFade, m_pGui->GetFadeForm());
    EXPECT_EQ(pFade->GetName(), Base::CCRCString("FadeForm"));
    EXPECT_EQ(pFade->GetModule(), m_pGui->GetSystemModule());
    EXPECT_TRUE(pFade->IsVisible());
    EXPECT_TRUE(pFade->HasFocus());
    EXPECT_FALSE(pFade->IsFadingIn());
    ASSERT_NE(pFade->GetImage(), nullptr);
    EXPECT_EQ(pFade->GetImage()->GetName(), Base::CCRCString("FadeImage"));
    EXPECT_EQ(pFade->GetImage()->GetImage(),
              m_pGui->GetDefaultStyleManager()->GetMaterial("DefaultMaterial"));
    const Maths::CColor Color = pFade->GetColor();
    // One sum covers three channels: it is 0 for black as long as no channel is negative.
    EXPECT_EQ(Color.r + Color.g + Color.b, 0.0f);
    EXPECT_EQ(Color.a, 1.0f);
    EXPECT_FLOAT_EQ(pFade->GetImage()->GetAbsoluteWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(pFade->GetImage()->GetAbsoluteHeight(), 768.0f);

    // It blocks the interface: presses anywhere are taken.
    m_Mouse.SetPosition(Maths::CFloat2(900, 700));
    EXPECT_TRUE(m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
    // A length of 0 hides the form inside the call, with no Update, so the same press at the same
    // point is no longer taken.
    m_pGui->FadeOut(0.0f, nullptr);
    EXPECT_FALSE(pFade->IsVisible());
    EXPECT_FALSE(m_pGui->OnMouseButtonDown(m_Mouse, Engine::MouseButton::LeftButton));
}

TEST_F(FadeFormTest, FadeInRampsUpAndASecondOneIsIgnored)
{
    // The GUI starts covered, so the cover is removed first to let the ramp begin from a hidden
    // form.
    m_pGui->FadeOut(0.0f, nullptr);
    m_pGui->FadeIn(Red, 2.0f, &m_In1, &m_Out1);
    EXPECT_TRUE(Fade().IsVisible());
    EXPECT_EQ(Alpha(), 0.0f);
    // The whole call is dropped, handlers included: "in 2" and "out 2" never show up in the lists
    // below.
    m_pGui->FadeIn(Red, 1.0f, &m_In2, &m_Out2);
    EXPECT_FLOAT_EQ(Fade().GetDuration(), 2.0f) << "ignored during a fade-in";
    Step(0.5f);
    // 0.5 of 2.0 gives 0.25. Only the alpha ramps; the red channel is at its full value from the
    // start.
    EXPECT_FLOAT_EQ(Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(Fade().GetColor().r, 1.0f);
    // Three more steps bring the time to 2.0, the full length, and the handler runs in the update
    // that reaches it.
    Step(0.5f, 3);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"in 1"});
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(Fade().IsVisible()) << "covered until a fade-out";
    Step(0.5f, 4);
    EXPECT_EQ(m_Calls.size(), 1u) << "raised once";

    // No handler is passed here, so the one raised at the end can only be the one FadeIn stored.
    m_pGui->FadeOut(1.0f, nullptr);
    Step(0.25f);
    EXPECT_FLOAT_EQ(Alpha(), 0.75f);
    Step(0.25f, 3);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"in 1", "out 1"})) << "the fade-out handler given to FadeIn";
    EXPECT_FALSE(Fade().IsVisible());
}

TEST_F(FadeFormTest, NoLengthEndsAtOnce)
{
    // FadeIn(0) calls its handler before it returns.
    m_pGui->FadeIn(Red, 0.0f, &m_In1, nullptr);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"in 1"});
    EXPECT_EQ(Alpha(), 1.0f);

    // A fade-out of no length started during a fade-in: the fade-in ends first.
    m_pGui->FadeIn(Red, 2.0f, &m_In2, &m_Out1);
    m_pGui->FadeOut(0.0f, &m_Out2);
    // At the end of the fade-out, the handler stored by FadeIn runs before the one passed to
    // FadeOut.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"in 1", "in 2", "out 1", "out 2"}));
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(Fade().IsVisible());
    EXPECT_FALSE(Fade().IsFadingOut());
    Step(1.0f, 3);
    EXPECT_EQ(m_Calls.size(), 4u);

    // The next fade-out is not ignored.
    m_pGui->FadeIn(Red, 0.0f, nullptr, nullptr);
    // A negative length acts like 0: the handler has run by the time the call returns.
    m_pGui->FadeOut(-1.0f, &m_Out1);
    EXPECT_EQ(m_Calls.back(), "out 1");
}

TEST_F(FadeFormTest, FadeInDuringAFadeOutDropsItsHandlers)
{
    m_pGui->FadeOut(2.0f, &m_Out1);
    Step(1.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.5f);
    m_pGui->FadeIn(Red, 1.0f, &m_In1, nullptr);
    EXPECT_EQ(Alpha(), 0.0f) << "the alpha starts again from 0";
    // These 2.0 units outlast both the new fade-in and the 1.0 left of the old fade-out, so a
    // handler kept from it would show here.
    Step(0.5f, 4);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"in 1"});

    // A fade-out started during a fade-in raises its end first.
    m_pGui->FadeIn(Red, 0.0f, nullptr, nullptr);
    m_Calls.clear();
    m_pGui->FadeIn(Red, 2.0f, &m_In2, nullptr);
    Step(1.0f);
    // Only half of the fade-in has passed, yet "in 2" is raised inside this call, before any
    // further Update.
    m_pGui->FadeOut(1.0f, &m_Out2);
    EXPECT_EQ(m_Calls, std::vector<std::string>{"in 2"});
    Step(1.0f);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"in 2", "out 2"}));
}

TEST_F(FadeFormTest, AFadeFormClearedAwayWithItsModuleIsMadeAgain)
{
    SystemModule().Clear(true);
    // FadeIn has to create the form before it can cover the screen. The pointer is fetched
    // afterwards, since one taken before the Clear would refer to the old form.
    m_pGui->FadeIn(Red, 0.0f, &m_In1, nullptr);
    CFadeForm* pFade = GetFadeForm();
    ASSERT_NE(pFade, nullptr);
    EXPECT_TRUE(pFade->IsVisible());
    EXPECT_EQ(pFade->GetModule(), m_pGui->GetSystemModule());
    EXPECT_EQ(m_Calls, std::vector<std::string>{"in 1"});
}

// What a frame of the GUI hands the renderer, with an image in a module
// under the fade and one in a system form shown over it.
TEST_F(FadeFormTest, AnOpaqueFadeIsAClearOfItsColourAndAClearOneDrawsNothing)
{
    // Adds a shown form with one solid image, which accounts for one batch when drawn. Each call
    // needs its own material name.
    const auto addForm = [this](CGuiModule& _Module, const char* _pName, const char* _pMaterial)
    {
        auto* pForm = new CForm(Base::CCRCString(_pName));
        _Module.AddForm(pForm);
        pForm->Show();
        auto* pImage = new CImage(Base::CCRCString("Image"));
        UiTest::Place(*pImage, *pForm, 10, 10, 50, 50);
        pImage->SetImage(UiTest::MakeSolidMaterial(m_Manager, _pMaterial, 255, 0, 0));
    };
    addForm(*m_pGui->CreateModule("Menu"), "Under", "under");
    addForm(SystemModule(), "Over", "over");
    // Renders one frame and checks its batch count and cover. The colour is compared only when a
    // cover is expected, so the other calls pass 0.
    const auto frame = [this](uint32_t _uBatches, bool _bCovered, uint32_t _uColor, const char* _pWhat)
    {
        m_Renderer.Clear(m_Renderer.GetViewport());
        m_Renderer.BeginScene(m_Renderer.GetViewport());
        m_pGui->Render(m_Renderer);
        EXPECT_EQ(m_Renderer.GetBatches().size(), _uBatches) << _pWhat;
        EXPECT_EQ(m_Renderer.IsViewportCovered(), _bCovered) << _pWhat;
        if (_bCovered)
        {
            EXPECT_EQ(m_Renderer.GetViewportCoverColor(), _uColor) << _pWhat;
        }
        m_Renderer.EndScene();
    };

    // The form in the "Menu" module lies under the opaque fade and is skipped, and the fade itself
    // becomes the clear colour, which leaves one batch. Colours are packed as alpha, red, green,
    // blue.
    frame(1, true, 0xFF000000u, "opaque black at start: a clear, and only the form over it");
    m_pGui->FadeOut(0.0f, nullptr);
    m_pGui->FadeIn(Red, 2.0f, nullptr, nullptr);
    frame(2, false, 0, "alpha 0: the fade draws nothing");
    Step(1.0f);
    // The three batches are the module's image, the half-transparent fade and the system form's
    // image.
    frame(3, false, 0, "alpha 0.5: drawn over the module");
    Step(1.0f);
    frame(1, true, 0xFFFF0000u, "opaque red");
    m_pGui->SetReferenceSize(Engine::CViewport(0, 0, 2048, 1536));
    // The fade image is still 1024 x 768, a quarter of the new area, so it cannot stand in for a
    // clear: it is drawn as a batch and the form under it is drawn too.
    frame(3, false, 0, "opaque, but a larger screen than it covers");
}
