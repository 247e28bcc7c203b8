#pragma once

// The bench of the actor tests: a started headless game (recording renderer,
// null sound player, the real animation player and effects manager), a test
// kind with a speed that modifiers can change and a journal of its hooks,
// its factory under "TestActor", templates made in memory, and a map of 12 x 9
// tiles of 77 x 77 under a level whose script program a test sets.

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/level/Level.h"

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/VfxManager.h"
#include "engine/sound/SoundPlayer.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"
#include "tests/engine/render/RecordedDraws.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ActorTest
{
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

// A kind whose speed modifiers change and whose hooks write to the journal.
class CTestActor : public TD::CTDActor, public Game::IHasAlterableSpeed
{
    ZK_DECLARE_TYPE2(CTestActor, TD::CTDActor, Game::IHasAlterableSpeed)

    explicit CTestActor(const TemplateHandle& _Template) : TD::CTDActor(_Template) { ++LiveCount(); }
    ~CTestActor() override { --LiveCount(); }

    void Accept(TD::CPlayerSkill* /*_pTool*/) override { Journal().push_back("accept"); }
    void ChangeToDefaultState() override { Journal().push_back("default state"); }
    void OnSpawned() override { Journal().push_back("spawned"); }
    void OnAddedToMap() override { Journal().push_back("added to map"); }
    void OnPositionChanged(const Maths::CFloat2& /*_vOld*/, const Maths::CFloat2& /*_vNew*/) override
    {
        Journal().push_back("moved");
    }
    void OnFlipped() override { Journal().push_back("flipped"); }
    void OnVacuumed() override { Journal().push_back("vacuumed"); }
    void ResetAlterableValues() override { m_fSpeed = m_fBaseSpeed; }
    Base::CString GetVariantName(const Base::CString& _strName) const override { return _strName + m_strSuffix; }
    // As the kinds draw: the picture, then the flash over it while flashing.
    void Render(Engine::CRenderer& _Renderer) override
    {
        TD::CTDActor::Render(_Renderer);
        if (m_bFlashOverPicture && GetFlash().IsRunning())
            RenderInMap(_Renderer);
    }

    float GetSpeed() const override { return m_fSpeed; }
    float GetBaseSpeed() const override { return m_fBaseSpeed; }
    void SetSpeed(float _fSpeed) override { m_fSpeed = _fSpeed; }

    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }

    float m_fSpeed = 10.0f;
    float m_fBaseSpeed = 10.0f;
    std::string m_strSuffix;
    bool m_bFlashOverPicture = false;
};

using CTestActorFactory = TD::CTDActorFactoryOf<CTestActor, TD::CTDActorTemplate>;

// A level whose script program the test sets.
class CTestLevel : public TD::CLevel
{
public:
    void SetProgram(Engine::CProgram* _pProgram) { m_pLevelProgram = _pProgram; }
};

class CActorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Journal().clear();
        CTestActor::LiveCount() = 0;
        m_pGame = TestSupport::CHeadlessGame::Create();
        ASSERT_TRUE(m_pGame->InitDefault());
        m_pGame->RunStartUp();
        ASSERT_EQ(m_pGame->GetMainActor(), m_pGame->GetRootActor());
        m_pGame->GetActorManager()->AddFactory(new CTestActorFactory(Base::CCRCString("TestActor")));
    }

    void TearDown() override
    {
        DestroyMap();
        m_Handles.clear();
        TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
        EXPECT_EQ(CTestActor::LiveCount(), 0);
    }

    Engine::CResourceManager& Manager() const { return *m_pGame->GetResourceManager(); }
    TD::CTDActorManager& Actors() const { return *m_pGame->GetActorManager(); }

    // Keeps a handle until the test ends.
    template <class T> Engine::CTypedResourceHandle<T> Keep(const Engine::CTypedResourceHandle<T>& _Handle)
    {
        m_Handles.push_back(_Handle);
        return _Handle;
    }

    // A loaded template of the class name (the test kind's by default), with a
    // skin whose pivot is (0, 10) unless _bSkin is false.
    Engine::CTypedResourceHandle<TD::CTDActorTemplate> Template(const std::string& _strName,
                                                                const std::string& _strClass = "TestActor",
                                                                bool _bSkin = true)
    {
        auto handle = Keep(Manager().GetResource<TD::CTDActorTemplate>(Base::CString(_strName)));
        handle->SetClassName(Base::CString(_strClass));
        if (_bSkin)
            handle->SetSkin(TestSupport::MakeSkinData(Manager(), _strName + ".tvkskin", Maths::CFloat2(0.0f, 10.0f)));
        Manager().SetLoaded(handle);
        return handle;
    }

    // A new test actor of the template, active, outside any parent.
    CTestActor* MakeActor(const Engine::CTypedResourceHandle<TD::CTDActorTemplate>& _Template)
    {
        TD::CTDActor* pActor = Actors().CreateActor(_Template);
        EXPECT_NE(pActor, nullptr);
        if (pActor)
            pActor->Activate();
        return static_cast<CTestActor*>(pActor);
    }

    // The map (12 x 9 tiles of 77) under a level.
    TD::CMap& Map()
    {
        if (!m_pMap)
        {
            m_pLevel = std::make_unique<CTestLevel>();
            m_pLevel->Activate();
            m_pMap = new TD::CMap(Keep(TestSupport::MakeMapData(Manager(), "Data\\Test.tvkmap")), m_pLevel.get());
            m_pMap->Activate();
            m_pLevel->AddChild(m_pMap);
        }
        return *m_pMap;
    }

    // The map's frame: the level (the map and its children) and the players.
    void Frame(float _fDt)
    {
        if (m_pLevel)
            m_pLevel->Update(_fDt);
        m_pGame->GetAnimationPlayer()->Update(_fDt);
        m_pGame->GetSoundPlayer()->Update(_fDt);
        m_pGame->GetVfxManager()->Update(_fDt);
    }

    // The draws of _Draw into the recording renderer, decoded (the matrices
    // start as identities).
    std::vector<RenderTest::CRecordedDraw> Draws(const std::function<void(Engine::CRenderer&)>& _Draw)
    {
        Engine::CRecordingRenderer& renderer = *m_pGame->GetTestRenderer();
        renderer.Clear(renderer.GetViewport());
        renderer.BeginScene(renderer.GetViewport());
        renderer.SetProjectionMatrix(Maths::CMatrix4x4::GetIdentity());
        renderer.SetViewMatrix(Maths::CMatrix4x4::GetIdentity());
        renderer.SetModelMatrix(Maths::CMatrix4x4::GetIdentity());
        renderer.ClearCalls();
        _Draw(renderer);
        renderer.EndScene();
        return RenderTest::DecodeRecordedDraws(renderer);
    }

    void DestroyMap()
    {
        if (m_pLevel)
        {
            m_pLevel->DestroyAllChildren();
            m_pLevel.reset();
        }
        m_pMap = nullptr;
    }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    std::unique_ptr<CTestLevel> m_pLevel;
    TD::CMap* m_pMap = nullptr;
    std::vector<Engine::CResourceHandle> m_Handles;
};
} // namespace ActorTest
