// Sample: a textured quad and a line of text in a bitmap font.
//
// The application starts as every program on the engine does (its start-up
// actions make the window, the renderer and the resource manager), then a
// renderable in the display tree draws, each frame, a checkerboard texture
// made in memory on a turning quad and a line of text in a 5 x 7 pixel font
// (SampleSupport.h). The scene is drawn through the 2D camera: coordinates
// are the application's 1024 x 768 reference pixels.
//
//     sample_textured_quad [--frames N] [--reference <file.png>] (SampleSupport.h)

#include "samples/SampleSupport.h"

#include "engine/render/Camera.h"
#include "engine/render/DisplayTree.h"
#include "engine/render/Material.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Buffer.h"

#include <cmath>
#include <vector>

namespace
{
// An 8 x 8 checkerboard of orange and blue squares (B, G, R, A bytes), each
// square 32 texels wide: the quad magnifies it by little, so the linear
// filtering softens only the squares' edges.
Engine::CTypedResourceHandle<Engine::CMaterial> MakeCheckerboard(Engine::CResourceManager& _Manager)
{
    constexpr int Side = 256;
    std::vector<uint8_t> pixels;
    pixels.reserve(Side * Side * 4);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            pixels.insert(pixels.end(), (x / 32 + y / 32) % 2 ? std::initializer_list<uint8_t>{40, 140, 250, 255}
                                                              : std::initializer_list<uint8_t>{200, 90, 30, 255});
    Base::CBuffer buffer;
    buffer.Append(pixels.data(), uint32_t(pixels.size()));
    auto texture = _Manager.GetResource<Engine::CTexture>("Sample\\Checkerboard.png");
    texture->SetWidth(Side);
    texture->SetHeight(Side);
    texture->SetFormat(Engine::PixelFormat::ARGB32);
    texture->Create(buffer);
    auto material = _Manager.GetResource<Engine::CMaterial>("Sample\\Checkerboard.tvkmaterial");
    material->SetTexture(texture);
    material->SetUVTopLeft(Maths::CFloat2(0.0f, 0.0f));
    material->SetUVBottomRight(Maths::CFloat2(1.0f, 1.0f));
    return material;
}

class CScene : public Engine::IRenderable
{
public:
    CScene(const Engine::CTypedResourceHandle<Engine::CMaterial>& _Material,
           const Engine::CTypedResourceHandle<Engine::CZKFont>& _Font)
        : m_Material(_Material), m_Font(_Font)
    {
    }

    void Render(Engine::CRenderer& _Renderer) override
    {
        // A square of side 300 around (512, 330), its corners turning.
        const float fAngle = m_fTime * 0.8f;
        Maths::CFloat2 corners[4];
        for (int i = 0; i < 4; ++i)
        {
            const float fCorner = fAngle + float(i) * 1.5707964f + 0.7853982f;
            corners[i] = Maths::CFloat2(512.0f + 212.0f * std::cos(fCorner), 330.0f + 212.0f * std::sin(fCorner));
        }
        _Renderer.DrawQuadrilateral(corners[2], corners[3], corners[1], corners[0], m_Material,
                                    Maths::CColor(1, 1, 1, 1));
        m_Font->DrawText(Maths::CRect(0, 600, 1024, 680), "QUILLMOOR SAMPLE 1", Engine::TextAlign::Centered, 48.0f,
                         Maths::CColor(1.0f, 0.95f, 0.6f, 1.0f), _Renderer);
    }

    float m_fTime = 0.0f;

private:
    Engine::CTypedResourceHandle<Engine::CMaterial> m_Material;
    Engine::CTypedResourceHandle<Engine::CZKFont> m_Font;
};
} // namespace

int main(int _iArgc, char** _ppArgv)
{
    const Samples::SOptions options = Samples::ParseOptions(_iArgc, _ppArgv);
    Engine::CApplication* pApplication = Engine::CApplication::CreateInstance();
    if (!pApplication->Init("Textured quad and text", "QuillmoorSample", 0, 0, 1024, 768) ||
        !Samples::RunStartUp(*pApplication, options))
        return 2;
    pApplication->GetRenderer()->SetClearColor(Maths::CColor(0.1f, 0.12f, 0.2f, 1.0f));
    pApplication->SetSceneCamera(pApplication->GetCamera2D());

    Engine::CResourceManager& manager = *pApplication->GetResourceManager();
    int iResult = 0;
    {
        CScene scene(MakeCheckerboard(manager), Samples::MakePixelFont(manager, "Sample\\Pixel"));
        Engine::CDisplayNode* pNode = pApplication->GetDisplayTree()->GetRoot()->AddNewChildOnEnd();
        pNode->SetValue(&scene);
        iResult = Samples::RunFrames(*pApplication, options, [&](int) { scene.m_fTime += 1.0f / 60.0f; });
        pApplication->GetDisplayTree()->GetRoot()->DeleteChild(pNode);
    }
    pApplication->SetSceneCamera(nullptr);
    Engine::CApplication::Quit(0);
    pApplication->Shutdown();
    Engine::CApplication::DestroyInstance();
    return iResult;
}
