// One frame of 1,000 animated skins: the animation player's update (every
// skin's looping 1 s animation, 10 keys for each of its 16 joints) and every
// skin's Render into the recording renderer (no device), between the
// renderer's Clear and EndScene. Each skin has 64 vertices (4 per joint) and
// 32 triangles.

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Skin.h"
#include "engine/app/Application.h"
#include "engine/app/EngineResourceRows.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/resources/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// "J<index>" (appended, not "J" + string: g++ 12 warns falsely about the
// insert that operator+ makes at -O2).
Base::CHierarchicalName JointName(int _iIndex)
{
    std::string strName = "J";
    strName += std::to_string(_iIndex);
    return Base::CHierarchicalName(strName);
}

constexpr int SkinCount = 1000;
constexpr int JointCount = 16;
constexpr int KeysPerJoint = 10;

// An application holding only the animation player the skins' tracks need.
class CBenchApplication : public Engine::CApplication
{
public:
    CBenchApplication()
    {
        SetInstance(this);
        m_pAnimationPlayer = new Engine::CAnimationPlayer();
        m_pAnimationPlayer->Activate();
    }
    ~CBenchApplication() override
    {
        delete m_pAnimationPlayer;
        m_pAnimationPlayer = nullptr;
        SetInstance(nullptr);
    }
};

Maths::CMatrix4x4 Translation(float _fX, float _fY)
{
    Maths::CMatrix4x4 Matrix = Maths::CMatrix4x4::GetIdentity();
    Matrix[12] = _fX;
    Matrix[13] = _fY;
    return Matrix;
}

// Joints "J0" to "J15" in a chain of four rows of four (each fourth joint
// under the root); four vertices and two triangles per joint.
Engine::CTypedResourceHandle<Engine::CSkinData> MakeSkinData(Engine::CResourceManager& _Manager)
{
    auto Data = _Manager.GetResource<Engine::CSkinData>("bench.tvkskin");
    Engine::CJoint* pRoot = Data->GetSkeleton()->GetRoot();
    std::vector<Engine::CJoint*> Joints;
    for (int i = 0; i < JointCount; ++i)
    {
        Engine::CJoint* pParent = (i % 4 == 0) ? pRoot : Joints.back();
        Engine::CJoint* pJoint = pParent->AddNewChild();
        pJoint->SetName(JointName(i));
        pJoint->SetTransformation(Translation(4.0f, float(i % 4)));
        Joints.push_back(pJoint);
    }
    std::vector<Engine::CSkinVertex> Vertices;
    std::vector<uint32_t> Indices;
    for (int i = 0; i < JointCount; ++i)
    {
        const uint32_t uFirst = uint32_t(Vertices.size());
        for (int v = 0; v < 4; ++v)
        {
            Engine::CSkinVertex Vertex;
            Vertex.m_vPosition = Maths::CFloat3(float(v % 2) * 8.0f, float(v / 2) * 8.0f, 0.0f);
            Vertex.m_vUV = Maths::CFloat2(float(v % 2), float(v / 2));
            Vertex.m_uColor = 0xFF808080u + uint32_t(i);
            Vertex.m_pJoint = Joints[size_t(i)];
            Vertices.push_back(Vertex);
        }
        Indices.insert(Indices.end(), {uFirst, uFirst + 1, uFirst + 2, uFirst + 2, uFirst + 1, uFirst + 3});
    }
    Data->SetVertices(Vertices, true, true, false);
    Data->SetIndices(Indices);
    Data->NotifyLoaded();
    return Data;
}

// 1 s, keys at every tenth of a second for every joint, in time order.
Engine::CTypedResourceHandle<Engine::CAnimation> MakeAnimation(Engine::CResourceManager& _Manager)
{
    auto Animation = _Manager.GetResource<Engine::CAnimation>("bench.tvkanimation");
    Animation->SetLength(1.0f);
    for (int k = 0; k < KeysPerJoint; ++k)
        for (int j = 0; j < JointCount; ++j)
        {
            Engine::CAnimationKey Key;
            Key.m_fTime = float(k) / float(KeysPerJoint);
            Key.m_JointName = JointName(j);
            Key.m_Transformation = Translation(4.0f + float(k), float(j % 4));
            Key.m_Color = Maths::CColor(1.0f, 1.0f - 0.05f * float(k), 1.0f, 1.0f);
            Animation->AddKey(Key);
        }
    Animation->NotifyLoaded();
    return Animation;
}

void BM_ThousandSkinsFrame(benchmark::State& _State)
{
    CBenchApplication Application;
    Engine::CResourceManager Manager{Engine::GetEngineResourceRows()};
    Engine::CRecordingRenderer Renderer;
    if (!Renderer.Init(1024, 768))
    {
        _State.SkipWithError("the recording renderer did not start");
        return;
    }
    {
        auto Data = MakeSkinData(Manager);
        auto Animation = MakeAnimation(Manager);
        std::vector<std::unique_ptr<Engine::CSkin>> Skins;
        for (int i = 0; i < SkinCount; ++i)
        {
            Skins.push_back(std::make_unique<Engine::CSkin>(Data));
            Skins.back()->SetAnimation(Animation, true);
            Skins.back()->SetAnimationTime(float(i % 100) / 100.0f);
        }
        Engine::CAnimationPlayer& Player = *Application.GetAnimationPlayer();
        for (auto _ : _State)
        {
            Renderer.Clear(Renderer.GetViewport());
            Renderer.BeginScene(Renderer.GetViewport());
            Player.Update(1.0f / 60.0f);
            for (const std::unique_ptr<Engine::CSkin>& pSkin : Skins)
                pSkin->Render(Renderer);
            Renderer.EndScene();
            Renderer.ClearCalls();
        }
        _State.counters["skins"] = SkinCount;
        Skins.clear();
        Player.Update(0.0f);
    }
    Renderer.Shutdown();
}
} // namespace

BENCHMARK(BM_ThousandSkinsFrame)->Unit(benchmark::kMillisecond);
