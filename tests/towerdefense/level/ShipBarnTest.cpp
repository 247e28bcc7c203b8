// The alien ship's preview creeps and the barn's deck elements, placed on the
// marker joints of their cinematics, and the barn's selection by index.

#include "tests/towerdefense/level/LevelTestSupport.h"

#include "towerdefense/actors/Deck.h"
#include "towerdefense/actors/TDActorFromDeck.h"
#include "towerdefense/formats/BarnData.h"
#include "towerdefense/formats/ShipData.h"
#include "towerdefense/kinds/player/VUNPlayer.h"
#include "towerdefense/level/Barn.h"
#include "towerdefense/level/Ship.h"

#include "engine/animation/Rtc.h"
#include "engine/animation/RtcPlayer.h"

#include "foundation/Logger.h"

#include <memory>

namespace LevelTest
{
namespace
{
class CTestGeneratorTower : public CTestTower
{
    ZK_DECLARE_TYPE(CTestGeneratorTower, CTestTower)

    using CTestTower::CTestTower;
    bool IsGenerator() const override { return true; }
};

// Counts the warnings logged while it lives.
class CWarningCount
{
public:
    CWarningCount() { Base::CLogger::GetInstance().SubscribeToLines(&m_Subscriber); }
    ~CWarningCount() { Base::CLogger::GetInstance().UnsubscribeFromLines(&m_Subscriber); }
    CWarningCount(const CWarningCount&) = delete;
    CWarningCount& operator=(const CWarningCount&) = delete;
    int m_iCount = 0;

private:
    void OnLine(const Base::CString& _strLine) { m_iCount += _strLine.find("[Warning]") != std::string::npos; }
    Base::CEventMemberSubscriber<CWarningCount, void(const Base::CString&)> m_Subscriber{this, &CWarningCount::OnLine};
};

class CShipBarnTest : public CLevelFlowTest
{
protected:
    void SetUp() override
    {
        CLevelFlowTest::SetUp();
        Game().GetActorManager()->AddFactory(
            new TD::CTDActorFactoryOf<CTestGeneratorTower, TD::CTDActorTemplate, TD::CTowerTemplate>(
                Base::CCRCString("TestGeneratorTower")));
    }

    // A previewed (or not) creep kind.
    Engine::CTypedResourceHandle<TD::CCreepTemplate> Kind(const std::string& _strName, bool _bInPreview = true)
    {
        auto kind = Template<TD::CCreepTemplate>("Data\\" + _strName + ".tvkalientemplate", "TestCreep");
        kind->SetInPreview(_bInPreview);
        return kind;
    }

    using Waves = std::vector<std::vector<Engine::CTypedResourceHandle<TD::CCreepTemplate>>>;
    using Elements = std::vector<Engine::CTypedResourceHandle<TD::CTDActorFromDeckTemplate>>;

    // Level data (one cow, no barn, no ship) with a wave per list of kinds and
    // the deck elements on offer; its file name in m_strLastFile.
    Engine::CTypedResourceHandle<TD::CLevelData> Level(const Waves& _Waves, const Elements& _Elements = {})
    {
        std::vector<TD::CCreepWaveInfo> waves;
        for (const auto& kinds : _Waves)
        {
            TD::CCreepWaveInfo wave;
            for (const auto& kind : kinds)
            {
                TD::CCreepWaveKey key;
                key.m_fTime = float(wave.GetEntryCount());
                key.m_CreepTemplate = kind;
                wave.AddEntry(key);
            }
            waves.push_back(wave);
        }
        const std::string strName = "Data\\Test" + std::to_string(++m_iLevels);
        auto level = LevelData(Map(2, 1, {{{0, 0}, {&TD::GetTileFlagCowSpawn(), &TD::GetTileFlagPasture()}}},
                                   strName + ".tvkmap"),
                               waves, strName + ".tvklevel");
        for (const auto& element : _Elements)
            level->AddAvailableElement(element);
        m_strLastFile = strName + ".tvklevel";
        return level;
    }

    // The level of the story line's step started (a level already running
    // stays current for a few frames).
    TD::CLevel* Play(uint32_t _uStep, const Engine::CTypedResourceHandle<TD::CLevelData>& _Level)
    {
        m_pGame->StartLevel(Info(_uStep));
        m_pGame->RunUntil([&]
                          { return Game().GetLevel() && Game().GetLevel()->IsActive() &&
                                   Game().GetLevel()->GetLevelData() == _Level; },
                          100);
        TD::CLevel* pLevel = Game().GetLevel();
        EXPECT_TRUE(pLevel && pLevel->GetLevelData() == _Level);
        return pLevel;
    }

    // A story line of the one level, started.
    TD::CLevel* Start(const Waves& _Waves, const Elements& _Elements = {})
    {
        auto level = Level(_Waves, _Elements);
        StoryLine({m_strLastFile});
        return Play(0, level);
    }

    Engine::CTypedResourceHandle<TD::CShipData> ShipData(const std::map<int, Maths::CFloat2>& _Markers)
    {
        const std::string strName = "Ship" + std::to_string(++m_iShips);
        auto data = Keep(Manager().GetResource<TD::CShipData>(Base::CString("Data\\" + strName + ".tvkship")));
        data->SetSize(Maths::CFloat2(1000.0f, 300.0f));
        data->SetRtc(Cinematic(strName, _Markers));
        Manager().SetLoaded(data);
        return data;
    }

    Engine::CTypedResourceHandle<TD::CBarnData> BarnData(const std::map<int, Maths::CFloat2>& _Markers)
    {
        auto data = Keep(Manager().GetResource<TD::CBarnData>(Base::CString("Data\\Barn.tvkbarn")));
        data->SetSize(Maths::CFloat2(400.0f, 300.0f));
        data->SetRtc(Cinematic("Barn", _Markers));
        Manager().SetLoaded(data);
        return data;
    }

    Engine::CRtcPlayer& Rtcs() const { return *m_pGame->GetRtcPlayer(); }

    int m_iLevels = 0;
    std::string m_strLastFile; // of the latest Level
    int m_iShips = 0;
};

// Joint i at (200 i + 100, 10 i): on a ship 1000 wide, those from 2 on are on
// the right half (x >= 500).
std::map<int, Maths::CFloat2> Markers(const std::vector<int>& _Indexes)
{
    std::map<int, Maths::CFloat2> markers;
    for (int i : _Indexes)
        markers[i] = Maths::CFloat2(200.0f * float(i) + 100.0f, 10.0f * float(i));
    return markers;
}
} // namespace

TEST_F(CShipBarnTest, TheShipSharesTheSpareJointsAmongTheKindsInTheOrderTheyFirstCome)
{
    auto a = Kind("A");
    a->SetCollisionData(TestSupport::MakeCollisionData(Manager(), "Data\\A.tvkcollision", {Maths::CRect(0, 0, 250, 250)}));
    auto b = Kind("B");
    auto hidden = Kind("Hidden", false);
    // 6 A and 2 B (B first), and kinds that are not previewed.
    TD::CLevel* pLevel = Start({{b, a, hidden, a}, {a, a, a, hidden, a, b}});
    ASSERT_NE(pLevel, nullptr);
    const uint32_t uRtcsBefore = Rtcs().GetPlayingCount();
    auto pShip = std::make_unique<TD::CShip>(ShipData(Markers({0, 1, 2, 3, 4})), pLevel);

    // spare = 5 - 2 = 3: B gets trunc(2/8 x 3 + 1) = 1 creep, A trunc(6/8 x 3 + 1) = 3; joint 4 stays empty.
    const std::vector<TD::CCreep*>& creeps = pShip->GetPreviewCreeps();
    ASSERT_EQ(creeps.size(), 4u);
    const std::vector<Engine::CResourceHandle> kinds{b, a, a, a};
    for (size_t i = 0; i < creeps.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(creeps[i]->GetTemplate() == kinds[i]);
        EXPECT_EQ(creeps[i]->GetPosition(), Markers({int(i)}).at(int(i)));
        EXPECT_EQ(creeps[i]->IsFlipped(), i >= 2);
        EXPECT_EQ(creeps[i]->GetParent(), nullptr);
        EXPECT_EQ(creeps[i]->GetMap(), nullptr);
    }
    EXPECT_EQ(LiveActors(), 1 + 4); // the cow and the preview creeps
    // Where two creeps overlap the later one is found.
    EXPECT_EQ(pShip->GetAlienForPosition(Maths::CFloat2(320.0f, 30.0f)), creeps[1]);
    EXPECT_EQ(pShip->GetAlienForPosition(Maths::CFloat2(520.0f, 30.0f)), creeps[2]);
    EXPECT_EQ(pShip->GetAlienForPosition(Maths::CFloat2(-50.0f, 30.0f)), nullptr);

    // The cinematic plays drawn by the ship, and goes back to the player with it.
    Engine::CRtc* pRtc = pShip->GetRtc();
    ASSERT_NE(pRtc, nullptr);
    EXPECT_EQ(pRtc->GetDisplayNode(), nullptr);
    EXPECT_EQ(Rtcs().GetPlayingCount(), uRtcsBefore + 1);
    pShip.reset();
    EXPECT_TRUE(Rtcs().IsReleased(pRtc));
    EXPECT_EQ(LiveActors(), 1);
}

TEST_F(CShipBarnTest, TheShipCountsJointsUpToTheFirstMissingIndex)
{
    auto a = Kind("A");
    auto b = Kind("B");
    auto c = Kind("C");
    struct SCase
    {
        Waves m_Waves;
        std::vector<int> m_Joints;
        size_t m_uCreeps; // SIZE_MAX: the check fails
    };
    const SCase cases[] = {
        // Joints 0, 1 and 3 count two: one creep per kind, joint 3 unused.
        {{{a, a, a, b}}, {0, 1, 3}, 2u},
        {{{a, b}, {c}}, {0, 1, 3}, SIZE_MAX},
        // Nothing previewed: no creep, and no joint needed.
        {{{Kind("Hidden", false)}}, {}, 0u},
    };
    std::vector<Engine::CTypedResourceHandle<TD::CLevelData>> levels;
    std::vector<std::string> files;
    for (const SCase& test : cases)
    {
        levels.push_back(Level(test.m_Waves));
        files.push_back(m_strLastFile);
    }
    StoryLine(files);
    for (uint32_t uCase = 0; uCase < std::size(cases); ++uCase)
    {
        const SCase& test = cases[uCase];
        SCOPED_TRACE(uCase);
        TD::CLevel* pLevel = Play(uCase, levels[uCase]);
        ASSERT_NE(pLevel, nullptr);
        auto data = ShipData(Markers(test.m_Joints));
        if (test.m_uCreeps == SIZE_MAX)
        {
            EXPECT_CHECK_FAILS(TD::CShip ship(data, pLevel), "Not enough dummies in the alien preview RTC for this level");
            continue;
        }
        TD::CShip ship(data, pLevel);
        ASSERT_EQ(ship.GetPreviewCreeps().size(), test.m_uCreeps);
        for (size_t i = 0; i < test.m_uCreeps; ++i)
            EXPECT_EQ(ship.GetPreviewCreeps()[i]->GetPosition(), Markers({int(i)}).at(int(i)));
    }
}

TEST_F(CShipBarnTest, TheBarnShowsEachElementOnItsJointAndCountsSelectedGenerators)
{
    auto tower = Template<TD::CTowerTemplate>("Data\\Tower.tvktowertemplate", "TestTower");
    auto generator = Template<TD::CTowerTemplate>("Data\\Generator.tvktowertemplate", "TestGeneratorTower");
    auto collision = TestSupport::MakeCollisionData(Manager(), "Data\\Tower.tvkcollision", {Maths::CRect(0, 0, 250, 250)});
    tower->SetCollisionData(collision);
    generator->SetCollisionData(collision);
    TD::CLevel* pLevel = Start({}, {tower, generator});
    ASSERT_NE(pLevel, nullptr);
    auto pBarn = std::make_unique<TD::CBarn>(BarnData(Markers({0, 1, 2})), pLevel);

    ASSERT_EQ(pBarn->GetElementCount(), 2u);
    EXPECT_EQ(pBarn->GetDeckElementForIndex(0)->GetPosition(), Markers({0}).at(0));
    EXPECT_EQ(pBarn->GetDeckElementForIndex(1)->GetPosition(), Markers({1}).at(1));
    EXPECT_EQ(pBarn->GetDeckElementForIndex(2), nullptr);
    EXPECT_EQ(pBarn->GetDeckElementIndexForTemplate(generator), 1);
    // Element 0 spans x 100-350, element 1 x 300-550: the later one wins.
    EXPECT_EQ(pBarn->GetDeckElementIndexForPosition(Maths::CFloat2(150.0f, 20.0f)), 0);
    EXPECT_EQ(pBarn->GetDeckElementIndexForPosition(Maths::CFloat2(320.0f, 20.0f)), 1);
    EXPECT_EQ(pBarn->GetDeckElementIndexForPosition(Maths::CFloat2(900.0f, 20.0f)), -1);
    EXPECT_EQ(pBarn->GetDeckElementIndexForTemplate(
                  Template<TD::CTowerTemplate>("Data\\Other.tvktowertemplate", "TestTower")),
              -1);

    TD::CDeck& deck = *Game().GetPlayer()->GetDeck();
    ASSERT_FALSE(deck.HasGenerator());
    pBarn->SelectDeckElement(0);
    EXPECT_FALSE(deck.HasGenerator());
    // Twice selected counts twice: one unselect leaves one.
    pBarn->SelectDeckElement(1);
    pBarn->SelectDeckElement(1);
    pBarn->UnselectDeckElement(1);
    EXPECT_TRUE(deck.HasGenerator());
    pBarn->UnselectDeckElement(1);
    EXPECT_FALSE(deck.HasGenerator());

    // Indexes outside [0, count) are reported and change nothing.
    {
        CWarningCount warnings;
        for (int iIndex : {-1, 2, 1000})
        {
            pBarn->SelectDeckElement(iIndex);
            pBarn->UnselectDeckElement(iIndex);
        }
        EXPECT_EQ(warnings.m_iCount, 6);
    }
    EXPECT_FALSE(deck.HasGenerator());

    pBarn.reset();
    EXPECT_EQ(LiveActors(), 1); // the cow
}

TEST_F(CShipBarnTest, ABarnWithoutAJointForEveryElementFailsItsCheck)
{
    auto tower = Template<TD::CTowerTemplate>("Data\\Tower.tvktowertemplate", "TestTower");
    TD::CLevel* pLevel = Start({}, {tower, tower});
    ASSERT_NE(pLevel, nullptr);
    auto data = BarnData(Markers({0, 2}));
    EXPECT_CHECK_FAILS(TD::CBarn barn(data, pLevel), "Not enough dummies in the barn RTC for this level");
    EXPECT_EQ(LiveActors(), 1);
}
} // namespace LevelTest
