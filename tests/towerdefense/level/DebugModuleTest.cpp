// The debug module and its forms on a level made in memory, with the GUI
// manager of the headless game (recording renderer).

#include "towerdefense/field/Map.h"
#include "towerdefense/formats/BarneyTemplate.h"
#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/LevelData.h"
#include "towerdefense/formats/TDLevelInfoData.h"
#include "towerdefense/formats/TowerTemplate.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/towers/Tower.h"
#include "towerdefense/level/DebugCreepForm.h"
#include "towerdefense/level/DebugModule.h"
#include "towerdefense/level/DebugTowerForm.h"
#include "towerdefense/level/Level.h"
#include "towerdefense/level/TDLevelInfo.h"

#include "ui/ComponentFactory.h"
#include "ui/Gauge.h"
#include "ui/GuiManager.h"
#include "ui/Text.h"

#include "engine/resources/ResourceManager.h"

#include "tests/support/ActorBuilders.h"
#include "tests/support/CheckFailure.h"
#include "tests/support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <memory>
#include <string>

namespace
{
// Registered on a map by hand (no path, no set-up): they leave it when they go.
struct CDebugCreep : TD::CCreep
{
    using TD::CCreep::CCreep;
    // The map is used here, so it must still exist when the creep is deleted. AddCreep arranges
    // that by making the creep a child of the level.
    ~CDebugCreep() override
    {
        if (m_pOnMap)
            m_pOnMap->UnregisterCreep(this);
    }
    // Does nothing, so a call to it leaves the creep in whatever state it had. The tests need only
    // its position, its life and its place on the map.
    void ChangeToDefaultState() override {}
    // Null until AddCreep sets it. A creep that was never put on a map skips the unregistering in
    // its destructor.
    TD::CMap* m_pOnMap = nullptr;
};
// The tower's counterpart of CDebugCreep. The using line for EmptyCharge makes it public here, so
// that a test can set the charge to a known start.
struct CDebugTower : TD::CTower
{
    using TD::CTower::CTower;
    using TD::CTower::EmptyCharge;
    ~CDebugTower() override
    {
        if (m_pOnMap)
            m_pOnMap->UnregisterTower(this);
    }
    void ChangeToDefaultState() override {}
    TD::CMap* m_pOnMap = nullptr;
};

// Builds a headless game with two startable levels and one debug module. The module is not part of
// the game: the tests call its Update themselves, so a panel's contents change only when a test
// asks for it.
class DebugModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pGame = TestSupport::CHeadlessGame::Create();
        // Set before InitDefault, so that the game is initialised with a GUI manager. The module
        // below takes its focus manager from it.
        m_pGame->m_bWithGuiManager = true;
        ASSERT_TRUE(m_pGame->InitDefault());
        m_pGame->RunStartUp();
        TestSupport::SetGameParams(*m_pGame, std::vector<float>(65, 1.0f));
        GUI::CGuiManager* pGui = GUI::GetGuiManager();
        ASSERT_NE(pGui, nullptr);
        // The game's content names these two sets; here they are the plain
        // built-in form and gauge.
        GUI::CComponentFactory& factory = *pGui->GetComponentFactory();
        factory.RegisterInstructionSet(Base::CCRCString("DefaultForm"),
                                       factory.FindInstructionSet(Base::CCRCString("Form")), false);
        factory.RegisterInstructionSet(Base::CCRCString("DefaultGauge"),
                                       factory.FindInstructionSet(Base::CCRCString("Gauge")), false);

        Engine::CResourceManager& manager = *m_pGame->GetResourceManager();
        // Must be ready before the MakeLevelInfo calls, which put m_Barney into the data of both
        // levels.
        auto barney = manager.GetResource<TD::CBarneyTemplate>("Data\\Barney.tvkbarneytemplate");
        barney->SetClassName("Barney");
        manager.SetLoaded(barney);
        m_Barney = barney;
        m_pFirst = MakeLevelInfo("First");
        m_pSecond = MakeLevelInfo("Second");

        m_CreepTemplate = manager.GetResource<TD::CCreepTemplate>("Data\\Creep.tvktemplate");
        // This is a copy of the parameters, so the change counts only once SetParams writes it
        // back. The 50 hit points are the maximum that the life gauge is checked against.
        TD::CCreepTemplate::SParams params = m_CreepTemplate->GetParams();
        params.m_fHitPoints = 50.0f;
        m_CreepTemplate->SetParams(params);
        m_TowerTemplate = manager.GetResource<TD::CTowerTemplate>("Data\\Tower.tvktower");

        m_pModule = std::make_unique<TD::CDebugModule>(Base::CCRCString("DebugModule"), pGui->GetFocusManager());
    }
    // The order matters. The module goes first, then the level is ended and the game run until it
    // is gone, and only then are the level infos it was started from deleted. The handles are
    // emptied before the game, whose resource manager they came from, is destroyed. Left to the
    // fixture's own destructor, all of these would outlive the game.
    void TearDown() override
    {
        m_pModule.reset();
        m_pGame->EndCurrentLevel();
        // Ending a level is a request that takes effect while the game runs, so the game is run
        // until GetLevel() is null, with 20 as the limit.
        m_pGame->RunUntil([this] { return m_pGame->GetLevel() == nullptr; }, 20);
        m_pFirst.reset();
        m_pSecond.reset();
        m_Handles.clear();
        m_CreepTemplate = Engine::CTypedResourceHandle<TD::CCreepTemplate>();
        m_TowerTemplate = Engine::CTypedResourceHandle<TD::CTowerTemplate>();
        m_Barney = Engine::CTypedResourceHandle<TD::CBarneyTemplate>();
        TestSupport::DestroyHeadlessGame();
        m_pGame = nullptr;
    }

    // Makes the resources of one level in memory. "First" gives Data\First.tvklevel,
    // Data\First.tvkmap and Data\First.tvklevelinfo. Each is filled in before SetLoaded is called
    // on it.
    std::unique_ptr<TD::CTDLevelInfo> MakeLevelInfo(const std::string& _strName)
    {
        Engine::CResourceManager& manager = *m_pGame->GetResourceManager();
        const std::string strLevel = "Data\\" + _strName + ".tvklevel";
        auto levelData = manager.GetResource<TD::CLevelData>(Base::CString(strLevel));
        levelData->SetBarneyTemplate(m_Barney);
        levelData->SetMapData(TestSupport::MakeMapData(manager, "Data\\" + _strName + ".tvkmap"));
        manager.SetLoaded(levelData);
        auto infoData = manager.GetResource<TD::CTDLevelInfoData>(Base::CString("Data\\" + _strName + ".tvklevelinfo"));
        infoData->SetStepFileName(Base::CFileName(Base::CString(strLevel)));
        manager.SetLoaded(infoData);
        // The info names its level by file name only, so this handle is what keeps hold of the
        // level data after the function returns.
        m_Handles.push_back(levelData);
        m_Handles.push_back(infoData);
        return std::make_unique<TD::CTDLevelInfo>(infoData);
    }

    TD::CMap& StartLevel(TD::CTDLevelInfo* _pInfo)
    {
        TD::CLevel* pLevel = m_pGame->StartLevel(_pInfo);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns one.
        EXPECT_NE(pLevel, nullptr);
        EXPECT_NE(pLevel->GetMap(), nullptr);
        return *pLevel->GetMap();
    }

    // A creep or tower owned by the level (it goes with it, before the map) and
    // registered on the map.
    CDebugCreep* AddCreep(TD::CMap& _Map, const Maths::CFloat2& _vPosition)
    {
        auto* pCreep = new CDebugCreep(m_CreepTemplate);
        m_pGame->GetLevel()->AddChild(pCreep);
        pCreep->m_pOnMap = &_Map;
        pCreep->SetPosition(_vPosition);
        // Registering comes last, when the position and m_pOnMap are set: if the module is showing
        // its forms, this call opens the creep's form at once, without an Update.
        _Map.RegisterCreep(pCreep, _vPosition);
        return pCreep;
    }
    CDebugTower* AddTower(TD::CMap& _Map, const Maths::CFloat2& _vPosition)
    {
        auto* pTower = new CDebugTower(m_TowerTemplate);
        m_pGame->GetLevel()->AddChild(pTower);
        pTower->m_pOnMap = &_Map;
        pTower->SetPosition(_vPosition);
        _Map.RegisterTower(pTower, _vPosition);
        return pTower;
    }

    // The names (as hashed) of the module's GUI forms, in its order.
    std::vector<uint32_t> FormNames() const
    {
        std::vector<uint32_t> names;
        // Form names are kept as hashes, so the expected names are hashed by Names() in the same
        // way. A failed comparison therefore prints numbers, not text.
        for (const GUI::CForm* pForm : m_pModule->GetForms())
            names.push_back(pForm->GetName().GetValue());
        return names;
    }
    static std::vector<uint32_t> Names(std::initializer_list<const char*> _Names)
    {
        std::vector<uint32_t> names;
        for (const char* pName : _Names)
            names.push_back(Base::CCRCString(pName).GetValue());
        return names;
    }

    // Looks the form up by its actor. Null means either that the actor has no form or that its
    // form is of another kind than T.
    template <class T> T* FormOf(const Base::CActor* _pActor) const
    {
        auto it = m_pModule->GetDebugForms().find(_pActor);
        return it == m_pModule->GetDebugForms().end() ? nullptr : dynamic_cast<T*>(it->second);
    }

    TestSupport::CHeadlessGame* m_pGame = nullptr;
    std::unique_ptr<TD::CDebugModule> m_pModule;
    std::unique_ptr<TD::CTDLevelInfo> m_pFirst;
    std::unique_ptr<TD::CTDLevelInfo> m_pSecond;
    std::vector<Engine::CResourceHandle> m_Handles;
    Engine::CTypedResourceHandle<TD::CBarneyTemplate> m_Barney;
    Engine::CTypedResourceHandle<TD::CCreepTemplate> m_CreepTemplate;
    Engine::CTypedResourceHandle<TD::CTowerTemplate> m_TowerTemplate;
};

TEST_F(DebugModuleTest, WithoutALevelNothingOpens)
{
    m_pModule->ShowForms();
    m_pModule->HideForms();
    EXPECT_TRUE(m_pModule->GetForms().empty());
    // A show without a level uses up no form number.
    EXPECT_EQ(m_pModule->GetFormCount(), 0u);
}

TEST_F(DebugModuleTest, FormsFollowTheCreepsAndTowersOfTheMap)
{
    TD::CMap& map = StartLevel(m_pFirst.get());
    CDebugCreep* creeps[3] = {AddCreep(map, {10, 10}), AddCreep(map, {20, 10}), AddCreep(map, {30, 10})};
    CDebugTower* towers[2] = {AddTower(map, {10, 40}), AddTower(map, {20, 40})};

    m_pModule->ShowForms();
    // Creeps and towers draw their numbers from one counter: the three creeps get 0 to 2, the two
    // towers 3 and 4.
    EXPECT_EQ(FormNames(), Names({"DebugCreepForm 0", "DebugCreepForm 1", "DebugCreepForm 2", "DebugTowerForm 3",
                                  "DebugTowerForm 4"}));
    for (int i = 0; i < 3; ++i)
    {
        auto* pForm = FormOf<TD::CDebugCreepForm>(creeps[i]);
        ASSERT_NE(pForm, nullptr);
        EXPECT_EQ(pForm->GetForm()->GetName(), Base::CCRCString(("DebugCreepForm " + std::to_string(i)).c_str()));
        EXPECT_EQ(pForm->GetParent(), m_pModule.get());
        EXPECT_TRUE(pForm->GetForm()->IsVisible());
    }
    EXPECT_NE(FormOf<TD::CDebugTowerForm>(towers[1]), nullptr);

    // A creep leaving the map loses its form at once; one never shown is ignored.
    map.UnregisterCreep(creeps[1]);
    EXPECT_EQ(FormOf<TD::CDebugCreepForm>(creeps[1]), nullptr);
    EXPECT_EQ(m_pModule->GetForm(Base::CCRCString("DebugCreepForm 1")), nullptr);
    // The form is already closed, so this second close must change nothing. The counts below
    // confirm it: five forms less one creep and one tower leave three.
    m_pModule->CloseCreepForm(creeps[1]);
    map.UnregisterTower(towers[0]);
    EXPECT_EQ(m_pModule->GetForms().size(), 3u);
    EXPECT_EQ(m_pModule->GetChildCount(), 3u);

    // New arrivals get the next numbers.
    CDebugCreep* pLate = AddCreep(map, {40, 10});
    ASSERT_NE(FormOf<TD::CDebugCreepForm>(pLate), nullptr);
    // A new form goes to the end of the list. Numbers 1 and 3 are free again but are not taken up.
    EXPECT_EQ(FormNames().back(), Names({"DebugCreepForm 5"})[0]);

    // Leaving the debug mode closes everything and stops following the map;
    // numbers are never reused.
    m_pModule->HideForms();
    EXPECT_TRUE(m_pModule->GetForms().empty());
    EXPECT_TRUE(m_pModule->GetDebugForms().empty());
    EXPECT_EQ(m_pModule->GetChildCount(), 0u);
    // Registered while the forms are hidden, this creep gets none now, but it is included in the
    // next show.
    AddCreep(map, {50, 10});
    EXPECT_TRUE(m_pModule->GetForms().empty());
    m_pModule->ShowForms();
    EXPECT_EQ(FormNames().front(), Names({"DebugCreepForm 6"})[0]);
    // The second show opens five forms, for four creeps and one tower, numbered 6 to 10.
    // GetFormCount counts the numbers given out, not the forms open, hence 11.
    EXPECT_EQ(m_pModule->GetFormCount(), 11u);
}

TEST_F(DebugModuleTest, PanelsShowLifeAndShotTimer)
{
    TD::CMap& map = StartLevel(m_pFirst.get());
    CDebugCreep* pCreep = AddCreep(map, {12, 34});
    CDebugTower* pTower = AddTower(map, {56, 78});
    m_pModule->ShowForms();
    auto* pCreepForm = FormOf<TD::CDebugCreepForm>(pCreep);
    auto* pTowerForm = FormOf<TD::CDebugTowerForm>(pTower);
    ASSERT_NE(pCreepForm, nullptr);
    ASSERT_NE(pTowerForm, nullptr);
    EXPECT_EQ(pCreepForm->GetLifeGauge()->GetMaxValue(), 50.0f);
    EXPECT_EQ(pCreepForm->GetLifeGauge()->GetValue(), 50.0f);

    // The text drops the fraction and the gauge keeps it: 37.9 reads 37, and 0.5 reads 0 while the
    // gauge still shows 0.5. Below zero both show 0. A life of 1e12 stops at the largest 32-bit
    // unsigned value in the text and at the maximum of 50 in the gauge.
    struct
    {
        float m_fLife;
        const char* m_pText;
        float m_fGauge;
    } const cases[] = {{37.9f, "HP: 37", 37.9f}, {-2.0f, "HP: 0", 0.0f}, {0.5f, "HP: 0", 0.5f},
                       {50.0f, "HP: 50", 50.0f}, {1e12f, "HP: 4294967295", 50.0f}};
    for (const auto& c : cases)
    {
        pCreep->SetLife(c.m_fLife);
        m_pModule->Update(0.016f);
        EXPECT_EQ(std::string(pCreepForm->GetLifeText()->GetText().c_str()), c.m_pText) << c.m_fLife;
        EXPECT_EQ(pCreepForm->GetLifeGauge()->GetValue(), c.m_fGauge) << c.m_fLife;
    }
    // Converting NaN to an integer is undefined in C++, so it needs a defined answer of its own,
    // which is 0.
    EXPECT_EQ(TD::GetDebugHitPoints(std::numeric_limits<float>::quiet_NaN()), 0u);

    // The panels follow their actors (no skin: no pivot offset).
    pCreep->SetPosition(Maths::CFloat2(100.0f, 120.0f));
    // Emptying first makes the charge exactly 1.5. The gauge shows the time left, so a delay of 4
    // would read 2.5. Only the module is updated afterwards, not the level, so the charge does not
    // move on before the check.
    pTower->EmptyCharge();
    pTower->AddChargeTime(1.5f);
    m_pModule->Update(0.016f);
    EXPECT_EQ(pCreepForm->GetForm()->GetAbsolutePosition(), pCreep->GetPosition() - pCreep->GetPivotPosition());
    EXPECT_EQ(pTowerForm->GetForm()->GetAbsolutePosition(), pTower->GetPosition() - pTower->GetPivotPosition());
    EXPECT_EQ(pTowerForm->GetTimerGauge()->GetMaxValue(), pTower->GetParams().GetShootingDelay());
    EXPECT_FLOAT_EQ(pTowerForm->GetTimerGauge()->GetValue(), pTower->GetParams().GetShootingDelay() - 1.5f);
    EXPECT_EQ(pTowerForm->GetAnimationText()->GetText(), pTower->GetAnimationName());
}

TEST_F(DebugModuleTest, ALevelChangeDropsTheFormsOfTheOldMap)
{
    TD::CMap& first = StartLevel(m_pFirst.get());
    AddCreep(first, {10, 10});
    AddTower(first, {20, 20});
    m_pModule->ShowForms();
    ASSERT_EQ(m_pModule->GetForms().size(), 2u);

    m_pGame->EndCurrentLevel();
    ASSERT_TRUE(m_pGame->RunUntil([this] { return m_pGame->GetLevel() == nullptr; }, 20));
    // The forms have gone although the test called neither HideForms nor Update on the module.
    EXPECT_TRUE(m_pModule->GetForms().empty());
    TD::CMap& second = StartLevel(m_pSecond.get());
    m_pModule->Update(0.016f);
    // Nothing of the old map is touched; the new one is followed on the next show.
    m_pModule->HideForms();
    // This show attaches the module to the second map, which is still empty, so the form comes
    // from the creep added next. It gets number 2 because the first map used 0 and 1: the counter
    // runs on across levels.
    m_pModule->ShowForms();
    AddCreep(second, {10, 10});
    EXPECT_EQ(FormNames(), Names({"DebugCreepForm 2"}));
}

TEST_F(DebugModuleTest, AGameFormNeedsAFormSet)
{
    // A set that makes something other than a form and a set name that is not registered end in
    // the same failed cast. Neither attempt may leave a form listed in the module.
    EXPECT_CHECK_FAILS(Game::CGameForm(m_pModule.get(), Base::CCRCString("Text"), Base::CCRCString("X")),
                       "Bad cast, object type is not this one");
    EXPECT_CHECK_FAILS(Game::CGameForm(m_pModule.get(), Base::CCRCString("NoSuchSet"), Base::CCRCString("X")),
                       "Bad cast, object type is not this one");
    EXPECT_TRUE(m_pModule->GetForms().empty());

    // A game form lists its (hidden) form in the module from its creation to its
    // destruction, and runs under the module only while open.
    {
        // "DefaultForm" is the name SetUp registered for the built-in form set. The inner block
        // ends the form's life before the last check and before TearDown deletes the module it
        // points to.
        Game::CGameForm form(m_pModule.get(), Base::CCRCString("DefaultForm"), Base::CCRCString("Plain"));
        ASSERT_EQ(m_pModule->GetForms().size(), 1u);
        EXPECT_FALSE(form.GetForm()->IsVisible());
        EXPECT_EQ(form.GetParent(), nullptr);
        EXPECT_TRUE(form.Open());
        EXPECT_EQ(form.GetParent(), m_pModule.get());
        form.Close();
        EXPECT_EQ(form.GetParent(), nullptr);
    }
    EXPECT_TRUE(m_pModule->GetForms().empty());
}
} // namespace
