/*
 * Checks the life of shader programs and the picture they draw, first without a graphics device
 * and then with a real OpenGL driver in an offscreen EGL context. Source text is wrapped in a
 * script resource, the manager makes a shader from it, and shaders created under the same name
 * share one counted program. Stage objects exist only for shaders created while the renderer has
 * shaders in use, so that switch comes before the creation of any shader to be bound. Shaders are
 * destroyed through their manager before the renderer is shut down.
 */
#include "engine/app/EngineResourceRows.h"
#include "engine/render/GLShaderManager.h"

#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLShaderWrap.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderCompiler.h"
#include "engine/resources/ResourceManager.h"
#include "foundation/Buffer.h"
#include "foundation/Matrix4x4.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/CheckFailure.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace Engine;

namespace
{
using CVertexSource = CShaderScript<ShaderKind::Vertex, ScriptForm::Source>;
using CPixelSource = CShaderScript<ShaderKind::Pixel, ScriptForm::Source>;

// Reads up to the terminating zero, so the buffer must contain one; the first test checks that the
// default vertex source does.
Base::CString Text(const Base::CBuffer& _Source)
{
    return Base::CString(reinterpret_cast<const char*>(_Source.GetData()));
}

// Holds only the resource manager. Each test makes the renderer it needs as a local variable,
// which is therefore gone before the manager is.
class ShaderManagerTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Resources.Start()); }

    template <class TScript>
    CTypedResourceHandle<CScript> Script(const std::string& _strName, const Base::CString& _strText)
    {
        // Typed by the script's kind here, but returned as the base handle that the create
        // functions take.
        CTypedResourceHandle<TScript> script = m_Resources.GetResource<TScript>(_strName);
        script->SetSource(_strText);
        return script;
    }

    CResourceManager m_Resources{GetEngineResourceRows()};
};
} // namespace

TEST_F(ShaderManagerTest, OneProgramPerNameSharedUntilTheLastShaderGoes)
{
    CRecordingRenderer renderer;
    CGLShaderManager manager(&renderer);
    const Base::CBuffer& vertexSource = manager.GetDefaultVertexShaderSource();
    ASSERT_GT(vertexSource.GetSize(), 1u);
    EXPECT_EQ(*vertexSource[vertexSource.GetSize() - 1], 0);
    // Together with the check above: exactly one zero, at the end. An earlier one would cut the
    // text short in Text().
    EXPECT_EQ(vertexSource.GetSize(), std::strlen(reinterpret_cast<const char*>(vertexSource.GetData())) + 1);
    // The same object both times, so the reference taken above stays good.
    EXPECT_EQ(&vertexSource, &manager.GetDefaultVertexShaderSource());

    CTypedResourceHandle<CScript> script = Script<CVertexSource>("default.vssource", Text(vertexSource));
    CVertexShader* pFirst = manager.CreateVertexShader("Default", script);
    CVertexShader* pSecond = manager.CreateVertexShader("Default", script);
    ASSERT_EQ(pFirst->GetProgram(), pSecond->GetProgram());
    CShaderProgram* pProgram = pFirst->GetProgram();
    // One reference for each of the two shaders.
    EXPECT_EQ(pProgram->GetReferenceCount(), 2u);
    EXPECT_TRUE(pProgram->IsCompiled());
    EXPECT_EQ(pProgram->GetCode(), Text(vertexSource));
    EXPECT_EQ(pProgram->GetEntryPoint(), "main");
    EXPECT_EQ(Base::DynamicCast<CGLShaderProgram>(pProgram, true)->GetKind(), ShaderKind::Vertex);

    // Without a device every name gets a parameter with no location.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    pFirst->SetParameter("NotThere", identity);
    pSecond->SetParameter("NotThere", identity);
    CShaderParameter* pParameter = pProgram->FindParameter("NotThere");
    ASSERT_NE(pParameter, nullptr);
    EXPECT_EQ(pParameter->GetRegister(), -1);
    // Both shaders set this name, yet the count is 1: setting a value finds the existing parameter
    // and takes no further reference, unlike GetParameter in the next test.
    EXPECT_EQ(pParameter->GetReferenceCount(), 1u);

    manager.DestroyVertexShader(pFirst);
    // The second shader still holds the program, so the name must still be found.
    EXPECT_EQ(manager.GetVertexShaderCompiler()->FindProgram("Default"), pProgram);
    manager.DestroyVertexShader(pSecond);
    // The last reference is gone and the program with it; pProgram must not be used from here on.
    EXPECT_EQ(manager.GetVertexShaderCompiler()->FindProgram("Default"), nullptr);
    manager.DestroyVertexShader(nullptr);
}

// Each GetParameter call adds a reference and needs its own release. Here one of two is released,
// so the parameter stays until Shutdown, which drops it whatever its count; neither pointer may be
// used after that.
TEST_F(ShaderManagerTest, ProgramParametersAreReferenceCounted)
{
    CGLShaderProgram program("P", "", ShaderKind::Pixel);
    CShaderParameter* pFirst = program.GetParameter("Colour");
    CShaderParameter* pSecond = program.GetParameter("Colour");
    ASSERT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst->GetReferenceCount(), 2u);
    program.ReleaseParameter(pFirst);
    EXPECT_EQ(program.FindParameter("Colour"), pFirst);
    program.Shutdown();
    EXPECT_EQ(program.FindParameter("Colour"), nullptr);
    EXPECT_TRUE(program.GetParameters().empty());
}

// Goes through the same creation twice, with shaders off and then on, and ends with a source that
// does not compile.
TEST_F(ShaderManagerTest, DefaultSourcesCompileWithTheDriverAndCompileErrorsFail)
{
    CGLRenderer renderer(std::make_unique<CEGLOffscreenContext>(64, 48));
    ASSERT_TRUE(renderer.Init(64, 48));
    CShaderManager* pManager = renderer.GetShaderManager();
    ASSERT_NE(Base::DynamicCast<CGLShaderManager>(pManager, false), nullptr);

    CVertexShader* pVertex = pManager->CreateVertexShader(
        "DefaultVS",
        Script<CVertexSource>("default.vssource", Text(pManager->GetDefaultVertexShaderSource())));
    CPixelShader* pPixel = pManager->CreatePixelShader(
        "DefaultPS", Script<CPixelSource>("default.pssource", Text(pManager->GetDefaultPixelShaderSource())));
    EXPECT_TRUE(pVertex->GetProgram()->IsCompiled());
    EXPECT_TRUE(pPixel->GetProgram()->IsCompiled());
    // While the switches are off (as in the game) no stage is made, and
    // nothing is bound.
    EXPECT_EQ(pVertex->GetShaderObject(), nullptr);
    // Compiling does not depend on the switch: the programs above are compiled although no stage
    // object exists.
    EXPECT_EQ(pPixel->GetShaderObject(), nullptr);
    pVertex->Activate();
    EXPECT_EQ(renderer.GetBoundShader(true), nullptr);
    // Destroyed before the switch is turned, so that the same names are created afresh and get
    // their stage objects.
    pManager->DestroyVertexShader(pVertex);
    pManager->DestroyPixelShader(pPixel);

    renderer.SetShadersInUse(true);
    pVertex = pManager->CreateVertexShader(
        "DefaultVS",
        Script<CVertexSource>("default.vssource", Text(pManager->GetDefaultVertexShaderSource())));
    pPixel = pManager->CreatePixelShader(
        "DefaultPS", Script<CPixelSource>("default.pssource", Text(pManager->GetDefaultPixelShaderSource())));
    ASSERT_NE(pVertex->GetShaderObject(), nullptr);
    ASSERT_NE(pPixel->GetShaderObject(), nullptr);
    pVertex->Activate();
    pPixel->Activate();
    EXPECT_EQ(renderer.GetBoundShader(true), pVertex->GetShaderObject());
    Maths::CMatrix4x4 matrix;
    // Only the lookup of the name matters here, not the matrix values.
    pVertex->SetParameter("ModelProjMatrix", matrix.GetData());
    pVertex->SetParameter("NoSuchUniform", matrix.GetData());
    EXPECT_GE(pVertex->GetProgram()->FindParameter("ModelProjMatrix")->GetRegister(), 0);
    // OpenGL reports -1 for a uniform it does not know and ignores values set at that location,
    // which is why no GL error follows.
    EXPECT_EQ(pVertex->GetProgram()->FindParameter("NoSuchUniform")->GetRegister(), -1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    EXPECT_CHECK_FAILS(
        pManager->CreatePixelShader(
            "Broken", Script<CPixelSource>("broken.pssource", "#version 330 core\nvoid main() { oops }\n")),
        "error != CG_COMPILER_ERROR failed\n Compiling Broken\nError:");
    // A failed compile must leave neither a program under the name nor a source in the compiler's
    // list.
    EXPECT_EQ(pManager->GetPixelShaderCompiler()->FindProgram("Broken"), nullptr);
    EXPECT_TRUE(pManager->GetPixelShaderCompiler()->GetSources().empty());

    pManager->DestroyVertexShader(pVertex);
    pManager->DestroyPixelShader(pPixel);
    // Destroying the active shader also unbinds it, so the renderer keeps no pointer to a stage
    // that is gone.
    EXPECT_EQ(renderer.GetBoundShader(true), nullptr);
    renderer.Shutdown();
}

// Draws one quad with shaders off and again with the default pair, and expects the same picture.
TEST_F(ShaderManagerTest, QuadDrawnWithTheDefaultShadersMatchesTheFixedFunctionEmulation)
{
    CGLRenderer renderer(std::make_unique<CEGLOffscreenContext>(64, 48));
    ASSERT_TRUE(renderer.Init(64, 48));
    // The pixels are given as B, G, R, A, so this is red 200, green 100, blue 50.
    auto texture = RenderTest::MakeTexture(m_Resources, "solid.png", 4, 4,
                                           RenderTest::SolidPixels(4, 4, 50, 100, 200, 255));
    auto material = RenderTest::MakeMaterial(m_Resources, "solid.tvkmaterial", texture);
    // A whole frame from state reset to read-back, so that both pictures are made by the same
    // steps and differ only in the shader state.
    const auto drawFrame = [&](Base::CBuffer& _Frame)
    {
        renderer.SetDefaultRenderStates();
        renderer.Clear(renderer.GetViewport());
        renderer.BeginScene(renderer.GetViewport());
        // Applied in every frame and after Clear, which resets the matrix.
        CCamera2D().Apply(CViewport(0, 0, 64, 48), &renderer);
        renderer.DrawQuad(Maths::CRect(10, 20, 30, 36), material, Maths::CColor(0.5f, 1.0f, 0.25f, 1.0f));
        renderer.EndScene();
        renderer.Present();
        uint32_t uWidth = 0;
        uint32_t uHeight = 0;
        EXPECT_TRUE(renderer.ReadBackBuffer(_Frame, uWidth, uHeight));
    };
    Base::CBuffer emulated;
    // Must be drawn before shaders are switched on, as it is the reference picture.
    drawFrame(emulated);

    renderer.SetShadersInUse(true);
    CShaderManager* pManager = renderer.GetShaderManager();
    CVertexShader* pVertex = pManager->CreateVertexShader(
        "DefaultVS",
        Script<CVertexSource>("default.vssource", Text(pManager->GetDefaultVertexShaderSource())));
    CPixelShader* pPixel = pManager->CreatePixelShader(
        "DefaultPS", Script<CPixelSource>("default.pssource", Text(pManager->GetDefaultPixelShaderSource())));
    pVertex->Activate();
    pPixel->Activate();
    // Comes after the switch, because a program is ignored while shaders are off.
    renderer.SetShaderProgram(pVertex->GetProgram());
    Base::CBuffer shaded;
    drawFrame(shaded);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The loop indexes both buffers by one size, so a difference has to end the test here.
    ASSERT_EQ(shaded.GetSize(), emulated.GetSize());
    for (uint32_t i = 0; i < shaded.GetSize(); ++i)
        ASSERT_NEAR(*shaded[i], *emulated[i], 1) << "byte " << i;
    // The quad is there: 200 x 0.5, 100 x 1, 50 x 0.25 (R, G, B, A bytes, top-down).
    const uint8_t* pInside = shaded.GetData() + (size_t(28) * 64 + 20) * 4;
    // The pixel is (20, 28), the middle of the quad from (10, 20) to (30, 36). Blue is 12.5 before
    // rounding, hence the tolerance of 1.
    EXPECT_NEAR(pInside[0], 100, 1);
    EXPECT_NEAR(pInside[1], 100, 1);
    EXPECT_NEAR(pInside[2], 12, 1);

    // And the stages draw it: another pixel stage changes the picture.
    CPixelShader* pMagenta = pManager->CreatePixelShader(
        "Magenta",
        Script<CPixelSource>("magenta.pssource", "#version 330 core\nout vec4 o;\n"
                                                 "void main() { o = vec4(1.0, 0.0, 1.0, 1.0); }\n"));
    // Takes the place of the default pixel stage; the vertex stage stays bound.
    pMagenta->Activate();
    drawFrame(shaded);
    // Indexed anew instead of through pInside, since drawFrame has filled the buffer again. Green
    // was 100 and blue about 12 before, so these values can only come from the new stage.
    EXPECT_EQ(*shaded[(size_t(28) * 64 + 20) * 4 + 1], 0);
    EXPECT_EQ(*shaded[(size_t(28) * 64 + 20) * 4 + 2], 255);

    pManager->DestroyPixelShader(pMagenta);
    pManager->DestroyPixelShader(pPixel);
    pManager->DestroyVertexShader(pVertex);
    renderer.Shutdown();
}
