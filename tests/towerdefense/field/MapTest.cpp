// The map actor: footprints and tile occupancy, its events, pastures, portals,
// zones, depth-ordered drawing, creation on tiles and its destruction, with
// test actors of a fixed collision box, pivot and render depth.

#include "towerdefense/actors/Gear.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/actors/VunVfx.h"
#include "towerdefense/field/CreepObjective.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/field/MapZone.h"
#include "towerdefense/formats/CowTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"
#include "towerdefense/kinds/farm/Cow.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/DeckObject.h"
#include "towerdefense/kinds/farm/Obstacle.h"
#include "towerdefense/kinds/farm/Portal.h"
#include "towerdefense/kinds/towers/Tower.h"

#include "engine/app/EngineResourceRows.h"
#include "engine/render/Material.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Logger.h"

#include "tests/support/BareGame.h"
#include "tests/support/CheckFailure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::CTypedResourceHandle;
using Maths::CFloat2;

namespace
{
// One log shared by the test actors, the zones and the event subscribers, so that a test can
// compare the order of calls across different objects. It lives as long as the process, which is
// why SetUp clears it before each test.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

// A second base beside the actor class. Its virtual destructor makes it polymorphic, so a pointer
// to some actor base can be cross-cast to it with dynamic_cast to read the name.
struct SNamed
{
    virtual ~SNamed() = default;
    std::string m_strName;
};

// An actor of the kind TBase with a fixed collision box (or none), pivot and
// render depth; drawing writes its name to the journal.
template <class TBase> class CTestActor : public TBase, public SNamed
{
public:
    // The base gets an empty template handle, so these actors need no resources; whatever the map
    // asks of them comes from the overrides and from the values set here.
    explicit CTestActor(const char* _pName, CFloat2 _vPosition = CFloat2(), uint32_t _uDepth = 0)
        : TBase(typename TBase::TemplateHandle())
    {
        m_strName = _pName;
        this->SetPosition(_vPosition);
        this->m_uRenderDepth = _uDepth;
    }
    // Counts the calls instead of entering a state, which lets a test check that creation on a
    // tile does this exactly once.
    void ChangeToDefaultState() override { ++m_iDefaultStates; }
    bool HasCollisionData() const override { return m_bBox; }
    Maths::CRect GetBoundingBox() const override { return m_Box; }
    CFloat2 GetPivotPosition() const override { return m_vPivot; }
    void Render(Engine::CRenderer& _Renderer) override
    {
        // The translation is read at draw time, so the entry shows the offset the map has set up
        // for its actors and not the actor's own position. It is truncated to whole numbers to
        // keep the text easy to compare.
        const Maths::CFloat3 vMoved = _Renderer.GetModelMatrix().GetTranslation();
        Journal().push_back(m_strName + " at " + std::to_string(int(vMoved.x)) + "," +
                            std::to_string(int(vMoved.y)));
    }

    // Until this is called HasCollisionData answers false, and the map falls back to the single
    // tile under the actor.
    void SetBox(const Maths::CRect& _Box, CFloat2 _vPivot)
    {
        m_bBox = true;
        m_Box = _Box;
        m_vPivot = _vPivot;
    }

    bool m_bBox = false;
    Maths::CRect m_Box;
    CFloat2 m_vPivot;
    int m_iDefaultStates = 0;
};

using CTestCreep = CTestActor<TD::CCreep>;
using CTestCow = CTestActor<TD::CCow>;
using CTestObstacle = CTestActor<TD::CObstacle>;
using CTestGear = CTestActor<TD::CGear>;
using CTestPortal = CTestActor<TD::CPortal>;
using CTestDeckObject = CTestActor<TD::CDeckObject>;

class CTestTower : public CTestActor<TD::CTower>
{
public:
    using CTestActor::CTestActor;
    // Lets a test turn a tower into a generator without any tower template behind it.
    bool IsGenerator() const override { return m_bGenerator; }
    bool m_bGenerator = false;
};

// A zone that logs its update and its deletion and keeps a count of live instances. Together these
// show when the map deletes a zone and whether it does so exactly once: a missed deletion leaves
// the count above zero, a double one would take it too low.
class CTestZone : public TD::IMapZone
{
public:
    CTestZone(TD::CMap& _Map, const char* _pName, bool _bRemoveItself)
        : m_Map(_Map), m_strName(_pName), m_bRemoveItself(_bRemoveItself)
    {
        ++LiveCount();
    }
    ~CTestZone() override
    {
        --LiveCount();
        Journal().push_back(m_strName + " deleted");
    }
    bool Update(float /*_fDt*/) override
    {
        Journal().push_back(m_strName + " updated");
        // The zone is taken off the map while the map is still walking its zones, the case in
        // which deletion has to wait until the walk is over.
        if (m_bRemoveItself)
        {
            // Twice: it must still be deleted once.
            m_Map.RemoveZone(this);
            m_Map.RemoveZone(this);
        }
        return true;
    }
    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }

    TD::CMap& m_Map;
    std::string m_strName;
    bool m_bRemoveItself;
};

class CCountedVfx : public TD::CVunVfx
{
public:
    using CVunVfx::CVunVfx;
    // The total spans all instances and is never lowered, so a test that reads it has to set it
    // back to 0 first.
    ~CCountedVfx() override { ++Deleted(); }
    static int& Deleted()
    {
        static int s_iDeleted = 0;
        return s_iDeleted;
    }
};

// Stands in for a cow as the occupant of a pasture. The pasture tests only need an object to mark
// a place as taken, so the reactions are empty.
class CObjective : public TD::ICreepObjective
{
public:
    uint32_t GetPriority() const override { return 1; }
    void OnAbducted() override {}
    bool IsAbducted() const override { return false; }
    void OnGrabbed(TD::CCreep*) override {}
    void OnGrabbedAt(TD::CCreep*, int32_t) override {}
    void OnReleased() override {}
    void OnTeleportIn() override {}
    void OnTeleportOut() override {}
    void MoveAlongPath(float) override {}
    void SetPathDistance(float) override {}
};

// Makes test actors of one kind from any template.
template <class T> class CTestFactory : public TD::CTDActorFactory
{
public:
    using CTDActorFactory::CTDActorFactory;
    // Ignores both the class name and the template: the actor comes out with an empty template
    // handle, so a test sees only what the creating code does to it afterwards.
    TD::CTDActor* Create(const Base::CCRCString&, const Engine::CResourceHandle&) override
    {
        return new T("made");
    }
    void Destroy(TD::CTDActor* _pActor) override { delete _pActor; }
};

// Collects the log lines written during its lifetime. It subscribes in the constructor and
// unsubscribes in the destructor, so it must exist before the call whose messages are wanted, and
// it leaves no dangling subscriber if a test ends early.
struct SLogLines : Base::CLogger::LineSubscriber
{
    SLogLines() { Base::CLogger::GetInstance().SubscribeToLines(this); }
    ~SLogLines() override { Base::CLogger::GetInstance().UnsubscribeFromLines(this); }
    void operator()(const Base::CString& _strLine) override { m_Lines.push_back(_strLine); }
    // Looks for the text inside each line, so callers need not know what surrounds the message.
    bool Has(const std::string& _strText) const
    {
        for (const std::string& strLine : m_Lines)
            if (strLine.find(_strText) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> m_Lines;
};

class MapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Journal().clear();
        m_pManager = std::make_unique<Engine::CResourceManager>(Engine::GetEngineResourceRows());
        ASSERT_TRUE(m_pManager->Start());
        m_Data = m_pManager->GetResource<TD::CMapData>("Field.tvkmap");
        // 10 columns and 6 rows of 77 x 77 from (100, 50).
        m_Data->SetPosition(CFloat2(100.0f, 50.0f));
        m_Data->SetSize(CFloat2(770.0f, 462.0f));
        m_Data->SetLogicSize(6, 10);
        // Every cell gets a tile, so tests can call GetTile(...)->AddFlag without a null check.
        for (uint8_t uRow = 0; uRow < 6; ++uRow)
            for (uint8_t uColumn = 0; uColumn < 10; ++uColumn)
                m_Data->CreateTile(uRow, uColumn);
    }
    void TearDown() override
    {
        // The handle is let go while the manager is still running; the maps are locals of the
        // tests and have gone before this point.
        m_Data.Release();
        m_pManager->Stop();
        m_pManager.reset();
    }

    std::unique_ptr<TD::CMap> MakeMap()
    {
        // The load notice comes first because a map sizes its tile tables only once its data has
        // loaded, and registering an actor before that fails a check. Tests that set flags or
        // entrances do so before this call, so the map is built over finished data.
        m_Data->NotifyLoaded();
        return std::make_unique<TD::CMap>(m_Data, nullptr);
    }

    // The cells (row x 10 + column) whose list holds the actor.
    template <class T> static std::vector<int> CellsOf(const TD::CMap& _Map, const T* _pActor)
    {
        // Scans row by row, so the cells come back in ascending order and can be compared
        // directly. An actor listed twice on one tile is reported here too, so each test that uses
        // this also checks for duplicate filing.
        std::vector<int> cells;
        for (uint8_t uRow = 0; uRow < 6; ++uRow)
            for (uint8_t uColumn = 0; uColumn < 10; ++uColumn)
            {
                const std::vector<TD::CTDActor*>& actors = _Map.GetActorsOnTile(uRow, uColumn);
                const int iCount = int(std::count(actors.begin(), actors.end(), _pActor));
                EXPECT_LE(iCount, 1) << "listed twice on " << int(uRow) << "," << int(uColumn);
                if (iCount > 0)
                    cells.push_back(uRow * 10 + uColumn);
            }
        return cells;
    }

    std::unique_ptr<Engine::CResourceManager> m_pManager;
    CTypedResourceHandle<TD::CMapData> m_Data;
};

// The centre of a cell of the test grid.
CFloat2 Centre(int _iRow, int _iColumn)
{
    // Worked out from the grid's numbers and not asked of the map, so it stays an independent
    // check. Row 1, column 2 gives 100 + 77 x 2.5 = 292.5 and 50 + 77 x 1.5 = 165.5.
    return CFloat2(100.0f + 77.0f * (float(_iColumn) + 0.5f), 50.0f + 77.0f * (float(_iRow) + 0.5f));
}

// The creep itself stands at the centre of (1, 2), cell 12, while another position is passed to
// RegisterCreep. This separates the two rules: without a box the actor's own position decides,
// with a box the passed one does.
TEST_F(MapTest, FootprintsCoverTheTilesUnderTheBoxClampedToTheGrid)
{
    struct SCase
    {
        const char* m_pWhat;
        bool m_bBox;
        Maths::CRect m_Box;
        CFloat2 m_vPivot;
        CFloat2 m_vPosition;
        std::vector<int> m_Cells;
    };
    // Past the left and top, the box around (138.5, 88.5) ends at (178.5, 128.5), just over one
    // tile in, so columns and rows 0 to 1 are covered and the rest is cut off. Past the right and
    // bottom it starts at (791.5, 433.5), in column 8 and row 4. A box wholly outside covers
    // nothing; it is not pulled onto the edge tiles.
    const SCase cases[] = {
        // Without collision data: the tile under the actor's own position, whatever is passed.
        {"no box", false, {}, {}, CFloat2(5000.0f, -300.0f), {12}},
        {"box inside", true, {-10.0f, -10.0f, 10.0f, 10.0f}, {}, Centre(3, 4), {34}},
        // The pivot is taken off the position: the box lands a tile higher.
        {"pivot", true, {-10.0f, -10.0f, 10.0f, 10.0f}, {0.0f, 77.0f}, Centre(3, 4), {24}},
        {"box over four tiles",
         true,
         {-50.0f, -50.0f, 50.0f, 50.0f},
         {},
         Centre(2, 2) + CFloat2(38.5f, 38.5f),
         {22, 32, 23, 33}},
        {"past left and top", true, {-200.0f, -200.0f, 40.0f, 40.0f}, {}, Centre(0, 0), {0, 10, 1, 11}},
        {"past right and bottom", true, {-40.0f, -40.0f, 300.0f, 300.0f}, {}, Centre(5, 9), {48, 58, 49, 59}},
        {"outside the grid", true, {0.0f, 0.0f, 10.0f, 10.0f}, {}, CFloat2(2000.0f, 2000.0f), {}},
    };
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    for (const SCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.m_pWhat);
        CTestCreep creep("creep", Centre(1, 2));
        if (testCase.m_bBox)
            creep.SetBox(testCase.m_Box, testCase.m_vPivot);
        pMap->RegisterCreep(&creep, testCase.m_vPosition);
        std::vector<int> cells = CellsOf(*pMap, &creep);
        std::vector<int> expected = testCase.m_Cells;
        // Some cases list their cells column by column, while CellsOf answers in ascending order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cells, expected);
        for (int iCell : cells)
            EXPECT_EQ(pMap->GetCreepsOnTile(uint8_t(iCell / 10), uint8_t(iCell % 10)).size(), 1u);
        // The creep dies at the end of each pass while the map lives on, so it has to leave the
        // map first. This also covers unregistering an actor that was filed on no tile.
        pMap->UnregisterCreep(&creep);
        EXPECT_TRUE(CellsOf(*pMap, &creep).empty());
    }
}

TEST_F(MapTest, RegisteringAgainMovesTheActorAndRaisesCreatedOnce)
{
    CTestTower tower("tower");
    // Around the centre of (2, 2), x = 292.5, the box runs from 252.5 to 332.5. Column 2 spans 254
    // to 331, so the box reaches just into columns 1 and 3 and covers cells 21, 22 and 23.
    tower.SetBox(Maths::CRect(-40.0f, -10.0f, 40.0f, 10.0f), CFloat2());
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    int iCreated = 0;
    int iDestroyed = 0;
    struct SCounter : TD::CMap::TowerEvent::Subscriber
    {
        SCounter(int& _iCount, TD::CMap& _Map, bool _bCreated)
            : m_iCount(_iCount), m_Map(_Map), m_bCreated(_bCreated)
        {
        }
        void operator()(TD::CTower* /*_pTower*/) override
        {
            ++m_iCount;
            // Created is raised before the tower is filed on its tiles.
            if (m_bCreated)
            {
                // A subscriber can already find the tower in the map's count, but not yet through
                // its tile. Code that reacts to this event must not look the tower up by cell.
                EXPECT_EQ(m_Map.GetTowerCount(), 1u);
                EXPECT_TRUE(m_Map.GetTowersOnTile(2, 2).empty());
            }
        }
        int& m_iCount;
        TD::CMap& m_Map;
        bool m_bCreated;
    } created(iCreated, *pMap, true), destroyed(iDestroyed, *pMap, false);
    pMap->RegisterToEventTowerCreated(&created);
    pMap->RegisterToEventTowerDestroyed(&destroyed);

    pMap->RegisterTower(&tower, Centre(2, 2));
    pMap->RegisterTower(&tower, Centre(2, 2));
    // The second call with the same position refiles the tower without raising the event again.
    EXPECT_EQ(iCreated, 1);
    EXPECT_EQ(CellsOf(*pMap, &tower), (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(pMap->GetTowersOnTile(2, 2), std::vector<TD::CTower*>{&tower});
    // A move files it on the new tiles only.
    pMap->RegisterTower(&tower, Centre(2, 2) + CFloat2(77.0f, 77.0f));
    EXPECT_EQ(CellsOf(*pMap, &tower), (std::vector<int>{32, 33, 34}));
    EXPECT_TRUE(pMap->GetTowersOnTile(2, 2).empty());
    // Three registrations leave one entry in the draw list, so the tower is not drawn repeatedly.
    EXPECT_EQ(pMap->GetRenderables().size(), 1u);

    pMap->UnregisterTower(&tower);
    pMap->UnregisterTower(&tower);
    // The second UnregisterTower finds nothing to remove and raises no event.
    EXPECT_EQ(iDestroyed, 1);
    EXPECT_EQ(pMap->GetTowerCount(), 0u);
    EXPECT_TRUE(pMap->GetRenderables().empty());
    EXPECT_TRUE(pMap->GetActors().empty());
    EXPECT_TRUE(pMap->IsTileFree(3, 3));
    // Back where it left the map: filed on those tiles again.
    pMap->RegisterTower(&tower, Centre(2, 2) + CFloat2(77.0f, 77.0f));
    // Coming back to the tiles it left must file the tower anew; a remembered old footprint must
    // not be taken as a sign that nothing has changed.
    EXPECT_EQ(CellsOf(*pMap, &tower), (std::vector<int>{32, 33, 34}));
    EXPECT_EQ(pMap->GetTowersOnTile(3, 3), std::vector<TD::CTower*>{&tower});
    pMap->UnregisterTower(&tower);
    pMap->UnregisterFromEventTowerDestroyed(&destroyed);
}

TEST_F(MapTest, EventsComeInOrderAndListsKeepRegistrationOrder)
{
    CTestGear gear("gear", Centre(0, 0));
    CTestObstacle rock("rock", Centre(0, 1));
    CTestCreep first("first", Centre(1, 1));
    CTestCreep second("second", Centre(1, 1));
    CTestCreep third("third", Centre(1, 2));
    CTestCow cow("cow", Centre(4, 4));
    CTestDeckObject bomb("bomb", Centre(5, 5));
    std::unique_ptr<TD::CMap> pMap = MakeMap();

    // One object hears both events through two subscriber bases, told apart by the arguments of
    // the call operator, so their relative order ends up in one journal.
    struct SJournal : TD::CMap::CogGeneratedEvent::Subscriber, TD::CMap::ObjectEvent::Subscriber
    {
        void operator()() override { Journal().push_back("cog"); }
        void operator()(TD::CTDObject* _pObject) override
        {
            // The event delivers a CTDObject pointer, which has no path to SNamed by static_cast.
            // The result is used unchecked because each object registered in this test is a
            // CTestActor.
            Journal().push_back("object " + dynamic_cast<SNamed*>(_pObject)->m_strName);
        }
    } journal;
    pMap->RegisterToEventCogGenerated(&journal);
    pMap->RegisterToEventObjectCreated(&journal);
    pMap->RegisterObject(&gear, gear.GetPosition());
    pMap->RegisterObject(&rock, rock.GetPosition());
    // A gear raises the cog event first and then the general object event; the rock raises the
    // second one only.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"cog", "object gear", "object rock"}));
    EXPECT_EQ(GetCogCount(*pMap), 1u);
    EXPECT_EQ(GetObstacleCount(*pMap), 1u);

    // Registration order, whatever the addresses.
    for (CTestCreep* pCreep : {&third, &first, &second})
        pMap->RegisterCreep(pCreep, pCreep->GetPosition());
    // The null entry is there to show that GetAllCreeps appends to the vector and does not clear
    // it.
    std::vector<TD::CCreep*> creeps{nullptr};
    pMap->GetAllCreeps(creeps);
    EXPECT_EQ(creeps, (std::vector<TD::CCreep*>{nullptr, &third, &first, &second}));
    EXPECT_EQ(pMap->GetCreepsOnTile(1, 1), (std::vector<TD::CCreep*>{&first, &second}));
    pMap->RegisterCow(&cow, cow.GetPosition());
    pMap->RegisterDeckObject(&bomb, bomb.GetPosition());
    EXPECT_EQ(pMap->GetCowCount(), 1u);
    EXPECT_EQ(pMap->GetCow(0), &cow);
    // An index past the last cow answers null instead of failing a check.
    EXPECT_EQ(pMap->GetCow(1), nullptr);
    std::vector<TD::CDeckObject*> deckObjects;
    pMap->GetAllDeckObjects(deckObjects);
    EXPECT_EQ(deckObjects, std::vector<TD::CDeckObject*>{&bomb});
    // The gear, the rock, three creeps, the cow and the deck object make 7: the list spans all
    // kinds.
    EXPECT_EQ(pMap->GetActors().size(), 7u);
    EXPECT_EQ(pMap->GetActorsOnTile(1, 1).size(), 2u);
    EXPECT_FALSE(pMap->IsTileFree(5, 5));
    for (TD::CCreep* pCreep : {static_cast<TD::CCreep*>(&first), static_cast<TD::CCreep*>(&second),
                               static_cast<TD::CCreep*>(&third)})
        pMap->UnregisterCreep(pCreep);
    pMap->UnregisterObject(&gear);
    pMap->UnregisterObject(&rock);
    pMap->UnregisterCow(&cow);
    pMap->UnregisterDeckObject(&bomb);
    EXPECT_TRUE(pMap->GetRenderables().empty());
}

TEST_F(MapTest, TowersAnswerTheGeneratorTest)
{
    CTestTower cannon("cannon", Centre(0, 0));
    CTestTower generator("generator", Centre(0, 1));
    generator.m_bGenerator = true;
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    pMap->RegisterTower(&cannon, cannon.GetPosition());
    pMap->RegisterTower(&generator, generator.GetPosition());
    EXPECT_FALSE(IsThereAGenerator(*pMap)) << "an inactive generator does not count";
    // The tower is activated after it was registered, so the answer has to come from its present
    // state and not from one noted at registration.
    generator.Activate();
    EXPECT_TRUE(IsThereAGenerator(*pMap));
    pMap->UnregisterTower(&cannon);
    pMap->UnregisterTower(&generator);
}

// Four pastures, two of them on grab points. The search returns a free pasture without the
// GrabPoint flag if there is one, otherwise the last free grab point, and null when all are taken.
TEST_F(MapTest, FreePasturesPreferTilesThatAreNotGrabPoints)
{
    const TD::CTileFlag pasture = TD::GetTileFlagPasture();
    const TD::CTileFlag grab = TD::TileFlagsFromString("Pasture|GrabPoint");
    m_Data->GetTile(0, 0)->AddFlag(grab);    // P1
    m_Data->GetTile(0, 1)->AddFlag(pasture); // P2, taken
    m_Data->GetTile(2, 5)->AddFlag(pasture); // P3
    m_Data->GetTile(3, 0)->AddFlag(grab);    // P4
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    pMap->BuildPastures();
    ASSERT_EQ(pMap->GetPastures().size(), 4u);
    // Pastures are listed row by row with id row x 10 + column: cells 0, 1, 25 and 30, so the
    // entry at index 2 is (2, 5).
    EXPECT_EQ(pMap->GetPastures()[2].GetID(), 25u);
    EXPECT_EQ(pMap->GetPastures()[2].GetPosition(), Centre(2, 5));
    CObjective cow;
    TD::CPasture* pP2 = pMap->GetPastureAt(0, 1);
    ASSERT_NE(pP2, nullptr);
    pP2->SetOccupant(&cow);
    EXPECT_EQ(pMap->GetPastureAt(1, 1), nullptr);

    // (0, 0) is free and comes earlier in the list, but it is a grab point, so (2, 5) wins.
    EXPECT_EQ(pMap->FindFreePasture(), pMap->GetPastureAt(2, 5));
    // With P3 taken, only grab points are free: the last of them.
    pMap->GetPastureAt(2, 5)->SetOccupant(&cow);
    EXPECT_EQ(pMap->FindFreePasture(), pMap->GetPastureAt(3, 0));
    pMap->GetPastureAt(0, 0)->SetOccupant(&cow);
    pMap->GetPastureAt(3, 0)->SetOccupant(&cow);
    EXPECT_EQ(pMap->FindFreePasture(), nullptr);

    // No pasture tile, no pasture.
    m_Data->GetTile(0, 0)->RemoveFlag(pasture);
    m_Data->GetTile(0, 1)->RemoveFlag(pasture);
    m_Data->GetTile(2, 5)->RemoveFlag(pasture);
    m_Data->GetTile(3, 0)->RemoveFlag(pasture);
    pMap->BuildPastures();
    EXPECT_TRUE(pMap->GetPastures().empty());
    EXPECT_EQ(pMap->FindFreePasture(), nullptr);
}

TEST_F(MapTest, PortalsOpenCloseAndAreFoundOnTheirTiles)
{
    CTestPortal open("open", Centre(1, 1));
    CTestPortal closed("closed", Centre(1, 2));
    CTestObstacle rock("rock", Centre(1, 1));
    // Only this tile gets the flag. The other portal, one column further, is registered just the
    // same but cannot be found through its tile.
    m_Data->GetTile(1, 1)->AddFlag(TD::GetTileFlagPortalDummy());
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    pMap->RegisterObject(&rock, rock.GetPosition());
    pMap->RegisterObject(&open, open.GetPosition());
    pMap->RegisterObject(&closed, closed.GetPosition());
    // The rock was registered first on the same tile, so the lookup has to pass over objects that
    // are not portals.
    EXPECT_EQ(GetPortalOnTile(*pMap, 1, 1), &open);
    EXPECT_EQ(GetPortalOnTile(*pMap, 1, 2), nullptr) << "no PortalDummy flag";
    EXPECT_EQ(GetPortalOnTile(*pMap, 2, 2), nullptr);

    open.Open();
    struct SClosed : TD::CMap::PortalEvent::Subscriber
    {
        void operator()(TD::CPortal* _pPortal) override { m_Closed.push_back(_pPortal); }
        std::vector<TD::CPortal*> m_Closed;
    } closedEvents;
    pMap->RegisterToEventPortalClosed(&closedEvents);
    CloseAllPortals(*pMap);
    // Closing skips portals that are not open, so only one event arrives.
    EXPECT_EQ(closedEvents.m_Closed, std::vector<TD::CPortal*>{&open});
    EXPECT_FALSE(open.IsOpen());
    OpenAllPortals(*pMap);
    EXPECT_TRUE(open.IsOpen() && closed.IsOpen());
    CloseAllPortals(*pMap);
    // After OpenAllPortals both are open, and closing them adds two events to the first one.
    EXPECT_EQ(closedEvents.m_Closed.size(), 3u);
    pMap->UnregisterObject(&rock);
    pMap->UnregisterObject(&open);
    pMap->UnregisterObject(&closed);
}

TEST_F(MapTest, ZonesThatRemoveThemselvesGoAfterTheZoneUpdate)
{
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    // Zones are updated only on an active map, so this must come before Update.
    pMap->Activate();
    pMap->AddZone(new CTestZone(*pMap, "acid", true));
    pMap->AddZone(new CTestZone(*pMap, "frost", false));
    EXPECT_TRUE(pMap->Update(0.1f));
    // The removed zone is deleted after the last zone has been updated, so "frost" still gets its
    // turn although "acid" left the list during the walk. The two removals lead to a single
    // "deleted" entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"acid updated", "frost updated", "acid deleted"}));
    ASSERT_EQ(pMap->GetZones().size(), 1u);

    // Removed outside the update: off the list, alive.
    TD::IMapZone* pFrost = pMap->GetZones()[0];
    // Outside an update RemoveZone hands the zone back to the caller, who then has to delete it.
    // While a zone is on the list, the map owns it.
    pMap->RemoveZone(pFrost);
    EXPECT_TRUE(pMap->GetZones().empty());
    EXPECT_EQ(CTestZone::LiveCount(), 1);
    delete pFrost;

    // An inactive map updates no zone; the map deletes the zones it still holds.
    pMap->AddZone(new CTestZone(*pMap, "left", false));
    pMap->Deactivate();
    Journal().clear();
    EXPECT_FALSE(pMap->Update(0.1f));
    EXPECT_TRUE(Journal().empty());
    // Nothing removed "left", so the map's destructor is what brings the live count back to 0.
    pMap.reset();
    EXPECT_EQ(CTestZone::LiveCount(), 0);
}

TEST_F(MapTest, RenderingSortsByUnsignedDepthStablyBetweenBackgroundAndFence)
{
    // Read as a signed number this depth would be negative and would sort first; compared as
    // unsigned it comes last. The actor is also registered first, so registration order cannot
    // give the right result by chance.
    CTestCreep front("front", Centre(0, 0), 0x80000000u);
    CTestCreep one("one", Centre(0, 0), 1u);
    // Equal in depth to the creep "one" and registered after it, so a stable sort has to keep it
    // second, even across actor kinds.
    CTestCow oneToo("oneToo", Centre(0, 0), 1u);
    CTestTower five("five", Centre(0, 0), 5u);
    CTypedResourceHandle<Engine::CMaterial> background =
        m_pManager->GetResource<Engine::CMaterial>("Bg.tvkmaterial");
    CTypedResourceHandle<Engine::CMaterial> fence =
        m_pManager->GetResource<Engine::CMaterial>("Fence.tvkmaterial");
    m_Data->SetBackground(background);
    m_Data->SetBackgroundSize(CFloat2(900.0f, 600.0f));
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    pMap->RegisterCreep(&front, front.GetPosition());
    pMap->RegisterCreep(&one, one.GetPosition());
    pMap->RegisterCow(&oneToo, oneToo.GetPosition());
    pMap->RegisterTower(&five, five.GetPosition());
    // Moves the map itself. The expected "at 30,40" entries show that this offset reaches the
    // model matrix before the actors are drawn.
    pMap->SetPosition(CFloat2(30.0f, 40.0f));
    EXPECT_EQ(pMap->GetPosition(), CFloat2(30.0f, 40.0f));

    Engine::CRecordingRenderer renderer;
    ASSERT_TRUE(renderer.Init(1024, 768));
    for (bool bFence : {false, true})
    {
        m_Data->SetFence(bFence ? fence : CTypedResourceHandle<Engine::CMaterial>());
        Journal().clear();
        renderer.SetDefaultRenderStates();
        renderer.Clear(renderer.GetViewport());
        renderer.BeginScene(renderer.GetViewport());
        // Forgets the calls made while setting up the scene, so the materials counted below come
        // from the map's Render alone.
        renderer.ClearCalls();
        pMap->Render(renderer);
        EXPECT_EQ(renderer.GetModelMatrix().GetTranslation().x, 0.0f) << "the model matrix is restored";
        renderer.EndScene();
        EXPECT_EQ(Journal(), (std::vector<std::string>{"one at 30,40", "oneToo at 30,40", "five at 30,40",
                                                       "front at 30,40"}));
        const auto materials = renderer.GetCalls(Engine::CRecordingRenderer::Call::SetMaterial);
        // The background's material is set first and the fence's last; an empty fence handle adds
        // no call.
        ASSERT_EQ(materials.size(), bFence ? 2u : 1u);
        EXPECT_EQ(materials[0].m_pMaterial, background.Get());
        if (bFence)
        {
            EXPECT_EQ(materials[1].m_pMaterial, fence.Get());
        }
    }
    renderer.Shutdown();
    pMap->UnregisterCreep(&front);
    pMap->UnregisterCreep(&one);
    pMap->UnregisterCow(&oneToo);
    pMap->UnregisterTower(&five);
    m_Data->SetBackground({});
    m_Data->SetFence({});
}

// Two ways to ask for a tile, with different answers outside the grid: a row and column that do
// not exist fail a check, while a world position outside just finds no tile and returns null.
TEST_F(MapTest, CellsOutsideTheGridAreRefusedAndPositionsOutsideFindNoTile)
{
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    EXPECT_CHECK_FAILS(pMap->GetCreepsOnTile(6, 0),
                       "(row 6, column 0) is outside the map's tables of 6 rows and 10");
    EXPECT_CHECK_FAILS(pMap->IsTileFree(0, 10), "(row 0, column 10) is outside");
    EXPECT_CHECK_FAILS(pMap->GetTile(0, 10), "(row 0, column 10) is outside the map's grid");
    EXPECT_EQ(pMap->GetTileAt(CFloat2(869.9f, 511.9f)), m_Data->GetTile(5, 9));
    // The grid ends at 100 + 770 = 870, and that edge no longer belongs to it.
    EXPECT_EQ(pMap->GetTileAt(CFloat2(870.0f, 300.0f)), nullptr);
    EXPECT_EQ(pMap->GetTileAt(CFloat2(99.5f, 60.0f)), nullptr);
    // Far too large for a tile coordinate; it must be turned away before narrowing to 8 bits could
    // wrap it onto some real column.
    EXPECT_EQ(pMap->GetTileAt(CFloat2(1e30f, 60.0f)), nullptr);
    EXPECT_TRUE(pMap->IsInside(pMap->GetTileCoordinates(CFloat2(869.9f, 511.9f), false)));
    // Clamping does not make coordinates valid: this point clamps to column 10, row 6, one past
    // the end both ways, so IsInside is still needed.
    EXPECT_FALSE(pMap->IsInside(pMap->GetTileCoordinates(CFloat2(870.0f, 512.0f), true)));
}

TEST_F(MapTest, EntrancesAreChosenByIndex)
{
    Maths::CLinearSpline mainPath;
    mainPath.AddKey(CFloat2(1.0f, 1.0f));
    Maths::CLinearSpline secondPath;
    secondPath.AddKey(CFloat2(2.0f, 2.0f));
    TD::CMapEntrance entrance;
    entrance.SetCoordinates(0, 0, 10);
    m_Data->SetMainEntrance(entrance, mainPath);
    entrance.SetCoordinates(5, 9, 10);
    m_Data->AddSecondaryEntrance(entrance, secondPath);
    std::unique_ptr<TD::CMap> pMap = MakeMap();
    SLogLines log;
    // Here -1 means the main path and 0 the first secondary one. Neither of these two calls may
    // log a warning.
    EXPECT_EQ(pMap->GetEntrance(-1).GetKey(0), CFloat2(1.0f, 1.0f));
    EXPECT_EQ(pMap->GetEntrance(0).GetKey(0), CFloat2(2.0f, 2.0f));
    EXPECT_FALSE(log.Has("No entrance"));
    // Out of range: the main entrance, with a warning.
    EXPECT_EQ(pMap->GetEntrance(1).GetKey(0), CFloat2(1.0f, 1.0f));
    EXPECT_EQ(pMap->GetEntrance(-2).GetKey(0), CFloat2(1.0f, 1.0f));
    EXPECT_TRUE(log.Has("[Warning] No entrance -2 on a map of 1 secondary entrances"));
}

TEST_F(MapTest, TablesAreSizedWhenTheMapDataHasLoaded)
{
    CTestCreep creep("creep", Centre(0, 0));
    // Built without MakeMap, which would send the load notice first. The map can be constructed at
    // this stage, but its tables stay empty until the notice comes.
    auto pMap = std::make_unique<TD::CMap>(m_Data, nullptr);
    EXPECT_CHECK_FAILS(pMap->GetCreepsOnTile(0, 0), "(the map data has not loaded)");
    EXPECT_CHECK_FAILS(pMap->RegisterCreep(&creep, creep.GetPosition()), "before its map data has loaded");
    m_Data->NotifyLoaded();
    // The map heard the notice and sized its tables; reading the last cell shows that they cover
    // all 6 rows and 10 columns.
    EXPECT_TRUE(pMap->GetCreepsOnTile(5, 9).empty());
    pMap->RegisterCreep(&creep, creep.GetPosition());
    EXPECT_EQ(pMap->GetCreepsOnTile(0, 0).size(), 1u);
    pMap->UnregisterCreep(&creep);
    // A map destroyed before its data loads leaves no subscriber behind.
    CTypedResourceHandle<TD::CMapData> later = m_pManager->GetResource<TD::CMapData>("Later.tvkmap");
    std::make_unique<TD::CMap>(later, nullptr).reset();
    // Has no expectation of its own: had the destroyed map stayed subscribed, this notice would
    // call into freed memory.
    later->NotifyLoaded();
}

TEST_F(MapTest, ObstaclesAreCreatedOnTilesThroughTheActorManager)
{
    TestSupport::CBareGame game;
    // Factories are found by the hash of the class name given here, which has to match the
    // template's SetClassName.
    game.GetManager().AddFactory(new CTestFactory<CTestObstacle>(Base::CCRCString("Obstacle")));
    game.GetManager().AddFactory(new CTestFactory<CTestCow>(Base::CCRCString("Cow")));
    CTypedResourceHandle<TD::CObstacleTemplate> rock = m_pManager->GetResource<TD::CObstacleTemplate>("Rock");
    rock->SetClassName("Obstacle");
    CTypedResourceHandle<TD::CCowTemplate> cow = m_pManager->GetResource<TD::CCowTemplate>("Cow");
    cow->SetClassName("Cow");
    CTypedResourceHandle<TD::CObstacleTemplate> unknown =
        m_pManager->GetResource<TD::CObstacleTemplate>("Unknown");
    // Differs from the registered name only in its case, so the lookup is shown to be
    // case-sensitive.
    unknown->SetClassName("obstacle");
    // Actors are made only from loaded templates.
    for (const Engine::CResourceHandle& handle :
         {Engine::CResourceHandle(rock), Engine::CResourceHandle(cow), Engine::CResourceHandle(unknown)})
        m_pManager->SetLoaded(handle);

    std::unique_ptr<TD::CMap> pMap = MakeMap();
    // An empty template handle is a normal "nothing to place" and returns null, unlike the failing
    // checks further down.
    EXPECT_EQ(CreateActorOnTile(*pMap, &game.GetManager(), Engine::CResourceHandle(), 1, 1), nullptr);
    TD::CObstacle* pObstacle = CreateActorOnTile(*pMap, &game.GetManager(), rock, 2, 3);
    ASSERT_NE(pObstacle, nullptr);
    EXPECT_TRUE(pObstacle->IsActive());
    // The cast holds because the factory registered as "Obstacle" makes nothing but CTestObstacle.
    EXPECT_EQ(static_cast<CTestObstacle*>(pObstacle)->m_iDefaultStates, 1);
    EXPECT_EQ(pObstacle->GetMap(), pMap.get());
    EXPECT_EQ(pObstacle->GetPosition(), CFloat2(369.5f, 242.5f));
    EXPECT_EQ(pObstacle->GetParent(), pMap.get());
    // A template of another kind: the cast fails (and the actor made goes again).
    EXPECT_CHECK_FAILS(CreateActorOnTile(*pMap, &game.GetManager(), cow, 1, 1), "Bad cast, object type is not this one");
    EXPECT_CHECK_FAILS(CreateActorOnTile(*pMap, &game.GetManager(), unknown, 1, 1), "No Factory found for actor obstacle");
    EXPECT_CHECK_FAILS(CreateActorOnTile(*pMap, &game.GetManager(), rock, 6, 0), "(row 6, column 0), outside the map's grid");
    // Only the obstacle placed at (2, 3) is a child; the refused calls left nothing behind on the
    // map.
    EXPECT_EQ(pMap->GetChildCount(), 1u);
    pMap->DestroyAllChildren();
}

TEST_F(MapTest, TheMapDeletesLeftoverEffectsAndOnlyUnlistsLeftoverActors)
{
    TestSupport::CBareGame game;
    game.UseVfxManager();
    CTestCreep creep("creep", Centre(0, 0));
    CTypedResourceHandle<TD::CObstacleTemplate> rock = m_pManager->GetResource<TD::CObstacleTemplate>("Rock");
    CTestCreep named("named", Centre(0, 0));
    // Made outside the inner block so that it is still listening when the map's destructor reports
    // the leftover creep.
    SLogLines log;
    CCountedVfx::Deleted() = 0;
    {
        // The block ends the map's life while the creep is still registered and an effect is still
        // listed.
        std::unique_ptr<TD::CMap> pMap = MakeMap();
        pMap->RegisterCreep(&creep, creep.GetPosition());
        auto* pVfx = new CCountedVfx(pMap.get(), {}, 4);
        pMap->AddRenderable(pVfx);
        pMap->AddRenderable(pVfx);
        // The 4 given to the constructor ends up in the top bits: 4 << 11 is 8192, with the 1
        // added 8193, shifted by 18 gives 0x80040000, and with 0x28000 the depth is 0x80068000. It
        // has the top bit set, so it needs the unsigned comparison of the draw order.
        EXPECT_EQ(pVfx->GetRenderDepth(), ((4u << 11 | 1u) << 18) | 0x28000u);
        // An effect that goes first takes itself off the list.
        auto* pGone = new CCountedVfx(pMap.get(), {}, 3);
        pMap->AddRenderable(pGone);
        delete pGone;
        // The creep counts once and the effect twice, because AddRenderable does not filter
        // duplicates.
        EXPECT_EQ(pMap->GetRenderables().size(), 3u);
    }
    // One deletion is the explicit one above, the other the map's. The effect listed twice must be
    // deleted only once. The creep is a local variable, so the map may only drop it from its
    // lists.
    EXPECT_EQ(CCountedVfx::Deleted(), 2);
    EXPECT_TRUE(log.Has("[Error] The map is destroyed while it still draws the actor of the template \"\""));

    // The leftover creep forgot the map that went; one map at a time holds it.
    std::unique_ptr<TD::CMap> pNext = MakeMap();
    // Works only because the destroyed map cleared the creep's tie to it; otherwise this would be
    // refused like the registration on pOther below.
    pNext->RegisterCreep(&creep, creep.GetPosition());
    EXPECT_EQ(pNext->GetCreepsOnTile(0, 0), std::vector<TD::CCreep*>{&creep});
    std::unique_ptr<TD::CMap> pOther = MakeMap();
    EXPECT_CHECK_FAILS(pOther->RegisterCreep(&creep, creep.GetPosition()), "registered on another map");
    // The refused registration leaves no trace: the check comes before the creep enters any list.
    EXPECT_EQ(pOther->GetActors().size(), 0u);
    pNext->UnregisterCreep(&creep);
}
} // namespace
