#pragma once

// The bench of the hand and tool tests: a level set up (not started) over a
// 12 x 9 map of 100 x 100 tiles whose flags the test gives, the player's hand
// listening to the application's mouse, a mouse that the test moves and
// clicks through the application, the gear of the refunds (resource path 7),
// the cow bell's parameter and resources, and builders of tower, deck object
// and gear templates with the test kinds of the level tests.

#include "tests/towerdefense/level/LevelTestSupport.h"

#include "towerdefense/actors/Gear.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/GearTemplate.h"
#include "towerdefense/kinds/player/BuildTower.h"
#include "towerdefense/kinds/player/CowBell.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/player/Pointer.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/kinds/player/Wrench.h"
#include "towerdefense/kinds/player/Zapper.h"

#include "game/ModifierData.h"

#include "engine/platform/Mouse.h"

#include <string>
#include <vector>

namespace ToolTest
{
// A deck object whose answer to CanGenerateCog the test sets.
class CTestDeckObject : public TD::CDeckObject
{
    ZK_DECLARE_TYPE(CTestDeckObject, TD::CDeckObject)

    explicit CTestDeckObject(const DeckObjectTemplateHandle& _Template) : TD::CDeckObject(_Template) {}
    bool CanGenerateCog() const override { return m_bGivesCog; }

    bool m_bGivesCog = true;
};

// Records the tool events it hears ("grabbed", "dropped", "used").
struct SToolEvents
{
    struct SSubscriber : TD::CPlayerSkill::ToolSubscriber
    {
        SSubscriber(std::vector<std::string>& _Log, const char* _pName) : m_Log(_Log), m_pName(_pName) {}
        void operator()(TD::CPlayerSkill*) override { m_Log.push_back(m_pName); }
        std::vector<std::string>& m_Log;
        const char* m_pName;
    };

    explicit SToolEvents(TD::CPlayerSkill& _Tool) : m_pTool(&_Tool)
    {
        _Tool.RegisterToEventGrabbed(&m_Grabbed);
        _Tool.RegisterToEventDropped(&m_Dropped);
        _Tool.RegisterToEventUsed(&m_Used);
    }
    ~SToolEvents()
    {
        m_pTool->UnregisterFromEventGrabbed(&m_Grabbed);
        m_pTool->UnregisterFromEventDropped(&m_Dropped);
        m_pTool->UnregisterFromEventUsed(&m_Used);
    }
    SToolEvents(const SToolEvents&) = delete;
    SToolEvents& operator=(const SToolEvents&) = delete;

    std::vector<std::string> m_Log;
    TD::CPlayerSkill* m_pTool;
    SSubscriber m_Grabbed{m_Log, "grabbed"};
    SSubscriber m_Dropped{m_Log, "dropped"};
    SSubscriber m_Used{m_Log, "used"};
};

class CToolTest : public LevelTest::CLevelFlowTest
{
protected:
    // The cow bell's radius (game parameter 29), in tiles.
    static constexpr float BellRadius = 2.0f;

    void SetUp() override
    {
        LevelTest::CLevelFlowTest::SetUp();
        std::vector<float> params(65, 1.0f);
        params[15] = 0.0f; // the cog counter
        params[16] = 0.0f;
        params[18] = 975.0f;
        params[19] = 118.0f;
        params[29] = BellRadius;
        TestSupport::SetGameParams(*m_pGame, params);
        Game().GetActorManager()->AddFactory(
            new TD::CTDActorFactoryOf<CTestDeckObject, TD::CTDActorTemplate, TD::CDeckObjectTemplate>(
                Base::CCRCString("TestDeckObject")));

        // The refund gear (path 7), worth 4 cogs, and the bell's modifier (path 4).
        m_GearTemplate = Keep(Manager().GetResource<TD::CGearTemplate>(Base::CString("Data\\Refund.tvkgeartemplate")));
        m_GearTemplate->SetClassName(Base::CString("Gear"));
        m_GearTemplate->SetSkin(
            Keep(TestSupport::MakeSkinData(Manager(), "Data\\Refund.tvkskin", Maths::CFloat2(0.0f, 0.0f))));
        TD::CGearParams gear;
        gear.SetGearValue(4);
        gear.SetLifeTime(100.0f);
        gear.SetAlertTime(-1.0f);
        m_GearTemplate->SetParams(gear);
        Manager().SetLoaded(m_GearTemplate);
        auto modifier = Keep(Manager().GetResource<Game::CModifierData>(Base::CString("Data\\CowCall.tvkmodifier")));
        modifier->SetType(Base::CString("SpeedBuff"));
        modifier->SetDuration(1.0f);
        modifier->SetFactor(2.0f);
        Manager().SetLoaded(modifier);
        std::vector<std::string> paths(19, std::string());
        paths[4] = "Data\\CowCall.tvkmodifier";
        paths[7] = "Data\\Refund.tvkgeartemplate";
        TestSupport::SetGameResourcePaths(*m_pGame, paths);
    }

    void TearDown() override
    {
        m_GearTemplate.Release();
        m_MapData.Release();
        LevelTest::CLevelFlowTest::TearDown();
    }

    // Sets the level up over a 12 x 9 map with the flags ((row, column) ->
    // flags), the three tools of the bench unlocked, the starting cogs, and
    // the hand listening.
    // A test sets up one map; each further level of a test needs its own name.
    TD::CLevel* SetUpLevel(const std::map<std::pair<int, int>, std::vector<const TD::CTileFlag*>>& _Flags = {},
                           int32_t _iCogs = 10, const std::string& _strLevel = "Data\\Test.tvklevel")
    {
        if (!m_MapData.IsValid())
            m_MapData = Map(12, 9, _Flags);
        auto level = LevelData(m_MapData, {}, _strLevel);
        level->SetBuildTowerAvailability(true);
        level->SetScrapperAvailability(true);
        level->SetCowBellAvailability(true);
        level->SetStartingCogsCount(_iCogs);
        StoryLine({_strLevel});
        TD::CLevel* pLevel = m_pGame->StartLevel(Info(0));
        EXPECT_NE(pLevel, nullptr);
        Hand().RegisterToEvents();
        return pLevel;
    }

    TD::CVUNPlayer& Player() const { return *Game().GetPlayer(); }
    TD::CPointer& Hand() const { return *Player().GetPlayerHand(); }
    TD::CMap& FieldMap() const { return *Game().GetLevel()->GetMap(); }
    Maths::CFloat2 Centre(int _iRow, int _iColumn) const
    {
        return FieldMap().GetTileCenter(uint8_t(_iRow), uint8_t(_iColumn));
    }

    // The mouse, through the application (its position taken as it is).
    void MoveTo(const Maths::CFloat2& _vPosition)
    {
        const Maths::CFloat2 vDelta = _vPosition - m_Mouse.GetPosition();
        Maths::C2DVector<float> vMove = vDelta;
        m_Mouse.SetConvertedPosition(_vPosition);
        m_Mouse.SetConverted(true);
        Game().OnMouseMove(m_Mouse, vMove);
    }
    void Press(Engine::MouseButton::Type _eButton)
    {
        m_Mouse.Press(uint32_t(_eButton));
        m_Mouse.SetConverted(true);
        Game().OnMouseButtonDown(m_Mouse, _eButton);
    }
    void Release(Engine::MouseButton::Type _eButton)
    {
        m_Mouse.Release(uint32_t(_eButton));
        m_Mouse.SetConverted(true);
        Game().OnMouseButtonUp(m_Mouse, _eButton);
    }
    void Click(const Maths::CFloat2& _vPosition, Engine::MouseButton::Type _eButton = Engine::MouseButton::LeftButton)
    {
        MoveTo(_vPosition);
        Press(_eButton);
        Release(_eButton);
    }

    // A loaded deck template of the class (a tower or a deck object kind of
    // the bench), cost, buildable on "Buildable" tiles, with collision data
    // when rectangles are given (skin space; the skin's pivot is the origin).
    template <class T>
    Engine::CTypedResourceHandle<T> DeckTemplate(const std::string& _strName, const std::string& _strClass,
                                                 uint32_t _uCost, const std::vector<Maths::CRect>& _Collision = {})
    {
        auto handle = Keep(Manager().GetResource<T>(Base::CString("Data\\" + _strName + ".tvkdecktemplate")));
        handle->SetClassName(Base::CString(_strClass));
        handle->SetSkin(Keep(
            TestSupport::MakeSkinData(Manager(), "Data\\" + _strName + ".tvkskin", Maths::CFloat2(0.0f, 0.0f))));
        handle->SetCost(_uCost);
        handle->AddCanBeBuiltOn(TD::GetTileFlagBuildable());
        if (!_Collision.empty())
            handle->SetCollisionData(Keep(
                TestSupport::MakeCollisionData(Manager(), "Data\\" + _strName + ".tvk2dcollision", _Collision)));
        Manager().SetLoaded(handle);
        return handle;
    }
    Engine::CTypedResourceHandle<TD::CTowerTemplate> TowerTemplate(const std::string& _strName, uint32_t _uCost = 5,
                                                                   const std::vector<Maths::CRect>& _Collision = {})
    {
        return DeckTemplate<TD::CTowerTemplate>(_strName, "TestTower", _uCost, _Collision);
    }
    Engine::CTypedResourceHandle<TD::CDeckObjectTemplate> ObjectTemplate(const std::string& _strName, uint32_t _uCost = 2)
    {
        return DeckTemplate<TD::CDeckObjectTemplate>(_strName, "TestDeckObject", _uCost);
    }

    // An element of the template placed on the tile as the builder places
    // it: a child of the level, on the map, active, in its first state.
    template <class T = TD::CTDActorFromDeck>
    T* Place(const Engine::CResourceHandle& _Template, int _iRow, int _iColumn)
    {
        TD::CTDActorFromDeck* pElement = Game().GetActorManager()->CreateActorFromDeck(_Template);
        EXPECT_NE(pElement, nullptr);
        pElement->SetPosition(Centre(_iRow, _iColumn));
        pElement->SetMap(&FieldMap());
        Game().GetLevel()->AddChild(pElement);
        pElement->Activate();
        pElement->ChangeToDefaultState();
        return Base::DynamicCast<T>(pElement, true);
    }

    // A gear of the refund template waiting at the position.
    TD::CGear* PlaceGear(const Maths::CFloat2& _vPosition)
    {
        TD::CGear* pGear = Game().GetActorManager()->CreateGear(m_GearTemplate);
        EXPECT_NE(pGear, nullptr);
        pGear->Activate();
        Game().GetLevel()->AddChild(pGear);
        pGear->SetPosition(_vPosition);
        pGear->SetMap(&FieldMap());
        pGear->ChangeToDefaultState();
        return pGear;
    }

    // The gears on the map.
    std::vector<TD::CGear*> Gears() const
    {
        std::vector<TD::CTDObject*> objects;
        FieldMap().GetAllObjects(objects);
        std::vector<TD::CGear*> gears;
        for (TD::CTDObject* pObject : objects)
            if (TD::CGear* pGear = Base::DynamicCast<TD::CGear>(pObject, false))
                gears.push_back(pGear);
        return gears;
    }

    Engine::CMouse m_Mouse;
    Engine::CTypedResourceHandle<TD::CGearTemplate> m_GearTemplate;
    Engine::CTypedResourceHandle<TD::CMapData> m_MapData;
};
} // namespace ToolTest
