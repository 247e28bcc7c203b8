// Game effects and trails drawn by the map, the "PlayVunVfx" message and its
// handler, and field objects on the map.

#include "tests/towerdefense/actors/ActorTestSupport.h"

#include "towerdefense/actors/PlayVunVfxHandler.h"
#include "towerdefense/actors/TDObject.h"
#include "towerdefense/actors/VunTrail.h"
#include "towerdefense/actors/VunVfx.h"

#include "engine/animation/Skin.h"

#include <algorithm>

using namespace ActorTest;
using Maths::CFloat2;

namespace
{
// A field object kind that counts its live instances and journals its removal and deletion, so a
// test can compare their order with the map's own events.
class CTestObject : public TD::CTDObject
{
    ZK_DECLARE_TYPE(CTestObject, TD::CTDObject)

    explicit CTestObject(const TemplateHandle& _Template) : TD::CTDObject(_Template) { ++LiveCount(); }
    ~CTestObject() override
    {
        --LiveCount();
        Journal().push_back("object deleted");
    }
    void ChangeToDefaultState() override {}
    void OnRemoved() override { Journal().push_back("removed"); }
    // With the flag set, an active object removes itself in the middle of its parent's update
    // loop. The entry written after Remove shows whether the deletion waited for the end of that
    // loop.
    bool Update(float _fDt) override
    {
        if (m_bRemoveInUpdate && IsActive())
        {
            // Cleared before Remove, so nothing touches a member once the object has asked to be
            // deleted.
            m_bRemoveInUpdate = false;
            Remove();
            Journal().push_back("after remove");
            return true;
        }
        return TD::CTDObject::Update(_fDt);
    }
    // SetUp resets the count of CTestActor but not this one, so a test has to delete the objects
    // it creates or the count carries over into the next.
    static int& LiveCount()
    {
        static int s_iLive = 0;
        return s_iLive;
    }
    bool m_bRemoveInUpdate = false;
};

// A tool that records what visits it.
class CVisitRecorder : public TD::CPlayerSkill
{
public:
    void VisitObject(TD::CTDObject* _pObject) override { m_pVisited = _pObject; }
    TD::CTDObject* m_pVisited = nullptr;
};

// Journals the map's object events for as long as it lives. The map has to outlive it, because the
// destructor unsubscribes through the reference; as a local of a test body it goes before TearDown
// destroys the map.
struct SObjectEvents
{
    explicit SObjectEvents(TD::CMap& _Map) : m_Map(_Map)
    {
        m_Map.RegisterToEventObjectCreated(&m_Created);
        m_Map.RegisterToEventObjectDestroyed(&m_Destroyed);
    }
    ~SObjectEvents()
    {
        m_Map.UnregisterFromEventObjectCreated(&m_Created);
        m_Map.UnregisterFromEventObjectDestroyed(&m_Destroyed);
    }
    void OnCreated(TD::CTDObject*) { Journal().push_back("object created"); }
    void OnDestroyed(TD::CTDObject*) { Journal().push_back("object destroyed"); }

    TD::CMap& m_Map;
    // Both subscribers are bound to this address, so the struct must stay where it was built.
    // Their initializers run before the constructor body hands them to the map.
    Base::CEventMemberSubscriber<SObjectEvents, void(TD::CTDObject*)> m_Created{this, &SObjectEvents::OnCreated};
    Base::CEventMemberSubscriber<SObjectEvents, void(TD::CTDObject*)> m_Destroyed{this, &SObjectEvents::OnDestroyed};
};

class GameEffectTest : public CActorTest
{
protected:
    // Looping effect data on a small skin.
    Engine::CTypedResourceHandle<Engine::CVfxData> Effect(const std::string& _strName)
    {
        return Keep(TestSupport::MakeVfxData(
            Manager(), _strName, TestSupport::MakeSkinData(Manager(), _strName + ".tvkskin", CFloat2(5.0f, 5.0f)),
            TestSupport::MakeAnimation(Manager(), _strName + ".tvkanimation", 1.0f), true));
    }

    // The map's effects in the order of its renderable list; the type check is what makes the
    // downcast valid. The pointers are borrowed and dangle once an effect is deleted.
    static std::vector<TD::CVunVfx*> EffectsOf(const TD::CMap& _Map)
    {
        std::vector<TD::CVunVfx*> effects;
        for (TD::IRenderableByMap* pRenderable : _Map.GetRenderables())
            if (pRenderable->IsKindOf(TD::CVunVfx::StaticTypeId()))
                effects.push_back(static_cast<TD::CVunVfx*>(pRenderable));
        return effects;
    }
};
} // namespace

// "PlayVunVfx" messages of an actor's animation play effects at the actor on
// its map: layer 5 for "Front", 3 for "Back", 4 otherwise; other messages do
// nothing, and a message without effect data is logged.
TEST_F(GameEffectTest, AnActorsAnimationMessagesPlayEffectsOnItsMap)
{
    const auto fx = Effect("Data\\Spark.tvkvfx");
    auto tmpl = Template("Data\\Sparkler.tvkactortemplate");
    // Type 6 is "PlayVunVfx" and type 5 is another message. The first frame ends at 0.15 s and
    // passes the four messages at 0.1 s; the second ends at 0.25 s and passes the one at 0.2 s,
    // which has no effect data.
    tmpl->AddAnimation(
        "Sparkle", Keep(TestSupport::MakeAnimation(Manager(), "Data\\Sparkle.tvkanimation", 1.0f,
                                                   {TestSupport::MakeMessage(0.1f, 6, {"Spark.tvkvfx", "Front"}, fx),
                                                    TestSupport::MakeMessage(0.1f, 6, {"Spark.tvkvfx", "Back"}, fx),
                                                    TestSupport::MakeMessage(0.1f, 6, {"Spark.tvkvfx"}, fx),
                                                    TestSupport::MakeMessage(0.1f, 5, {"Spark.tvkvfx"}, fx),
                                                    TestSupport::MakeMessage(0.2f, 6, {"Nothing.tvkvfx"})})));
    CTestActor* pActor = MakeActor(tmpl);
    Map().AddChild(pActor);
    // The map and the position have to be set before the frame that passes the messages, since the
    // effects take both from the actor.
    pActor->SetMap(&Map());
    pActor->SetPosition(CFloat2(154.0f, 231.0f));
    pActor->SetAnimation("Sparkle");
    Frame(0.15f);
    std::vector<TD::CVunVfx*> effects = EffectsOf(Map());
    ASSERT_EQ(effects.size(), 3u);
    std::vector<int32_t> layers;
    for (TD::CVunVfx* pEffect : effects)
    {
        layers.push_back(pEffect->GetLayer());
        EXPECT_FLOAT_EQ(pEffect->GetTransform().GetPosition().x, 154.0f);
        EXPECT_EQ(pEffect->GetMap(), &Map());
    }
    // This is the order of the messages, not of the layers: the map has not been drawn in this
    // test.
    EXPECT_EQ(layers, (std::vector<int32_t>{5, 3, 4}));
    TestSupport::CLogLines log;
    Frame(0.1f);
    EXPECT_EQ(log.Count("carries no effect data", "Error"), 1);
    // Still three: the effects loop, the failed message adds none, and at 0.25 s the one-second
    // animation has not come round to 0.1 s again.
    EXPECT_EQ(EffectsOf(Map()).size(), 3u);
    // The map deletes the effects it still draws when it goes.
    DestroyMap();
    // The actor went with the map as its child. TearDown calls DestroyMap again, which finds no
    // level and does nothing more.
    EXPECT_EQ(m_pGame->GetVfxManager()->GetLiveCount(), 0u);
}

// The map draws by key: trails and layer 3 behind an actor, layer 4 just after
// an actor of its row, layer 5 in front; a stopped effect leaves the list.
TEST_F(GameEffectTest, TheMapDrawsEffectsAndTrailsAmongItsActors)
{
    const auto fx = Effect("Data\\Glow.tvkvfx");
    CTestActor* pActor = MakeActor(Template("Data\\Lamp.tvkactortemplate"));
    Map().AddChild(pActor);
    pActor->SetMap(&Map());
    pActor->SetPosition(CFloat2(100.0f, 100.0f));
    TD::CVunVfx* pEffects[3] = {};
    // The index is the layer minus 3, so pEffects[0] is layer 3. The list is filled as 5, 4, 3,
    // actor, trail, so the order expected below cannot come from insertion.
    for (int32_t iLayer : {5, 4, 3})
    {
        pEffects[iLayer - 3] = new TD::CVunVfx(&Map(), fx, iLayer);
        pEffects[iLayer - 3]->SetPosition(CFloat2(100.0f, 100.0f));
        pEffects[iLayer - 3]->Play();
    }
    Map().AddRenderable(pActor);
    // The trail enters the map's list without an AddRenderable call here. Being a local, it is
    // destroyed before TearDown takes the map down.
    TD::CVunTrail trail(Keep(TestSupport::MakeTrailData(Manager(), "Data\\Trail.tvktrail", 1.0f, 4, CFloat2(4, 4))),
                        &Map());
    // The returned draws are ignored; the map is rendered so that its list is in drawing order
    // when it is compared.
    Draws([this](Engine::CRenderer& _Renderer) { Map().Render(_Renderer); });
    const std::vector<TD::IRenderableByMap*> expected = {&trail, pEffects[0], pActor, pEffects[1], pEffects[2]};
    EXPECT_EQ(Map().GetRenderables(), expected);

    // Stopping takes the effect off the map's list at once, from five entries to four, but the
    // manager lets go of it at its next update, even one of zero seconds. The pointer must not be
    // used after that.
    pEffects[1]->Stop();
    EXPECT_EQ(Map().GetRenderables().size(), 4u);
    m_pGame->GetVfxManager()->Update(0.0f);
    EXPECT_EQ(m_pGame->GetVfxManager()->GetLiveCount(), 2u);
}

TEST_F(GameEffectTest, ThePlayVunVfxHandlerChecksAndLoadsItsEffect)
{
    Engine::CAnimationPlayer& player = *m_pGame->GetAnimationPlayer();
    EXPECT_EQ(player.GetMessageTypeID("PlayVunVfx"), 6);
    TD::CPlayVunVfxHandler handler;
    EXPECT_EQ(handler.GetName(), "PlayVunVfx");
    EXPECT_EQ(handler.GetMessageTypeId(), 6);

    const auto fx = Effect("Data\\Fx\\Puff.tvkvfx");
    // The path differs from the resource's name in case and slashes, yet must give the same
    // handle.
    Engine::CAnimationMessage message = TestSupport::MakeMessage(0.0f, 6, {"data/fx/PUFF.tvkvfx", "Front"});
    handler.PreProcess(&message);
    EXPECT_EQ(message.m_ResourceUsed, fx);

    // No parameter and three parameters lie just outside the accepted one or two.
    for (const std::vector<std::string>& parameters :
         {std::vector<std::string>{}, std::vector<std::string>{"Data\\Fx\\Puff.tvkvfx", "Front", "Extra"}})
    {
        Engine::CAnimationMessage wrong = TestSupport::MakeMessage(0.0f, 6, parameters);
        EXPECT_CHECK_FAILS(handler.PreProcess(&wrong),
                           "Import message params should be PlayVunVfx <VFX Relative Path><Optional Layer>");
        EXPECT_FALSE(wrong.m_ResourceUsed.IsValid());
    }
    // With deferred loading off, the file is opened inside PreProcess, so its absence fails there.
    Manager().SetDeferredLoading(false);
    Engine::CAnimationMessage missing = TestSupport::MakeMessage(0.0f, 6, {"Data\\Fx\\Missing.tvkvfx"});
    EXPECT_CHECK_FAILS(handler.PreProcess(&missing), "Can't open file Data/Fx/Missing.tvkvfx");
    Manager().SetDeferredLoading(true);
}

// Field objects register with their map when placed and at every move, and
// leave it when they go; Remove deletes at once outside the parent's update
// and after the parent's loop inside it.
TEST_F(GameEffectTest, FieldObjectsOnTheMap)
{
    // The name must equal the template's class name, "Rock", because the manager picks the factory
    // by it; SetUp adds just "TestActor".
    Actors().AddFactory(new TD::CTDActorFactoryOf<CTestObject, TD::CTDActorTemplate>(Base::CCRCString("Rock")));
    auto rock = Template("Data\\Rock.tvkactortemplate", "Rock");
    SObjectEvents events(Map());

    // Never on a map: no map call.
    Actors().DestroyActor(Actors().CreateActor(rock));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"object deleted"}));

    auto* pObject = static_cast<CTestObject*>(Actors().CreateActor(rock));
    pObject->Activate();
    Map().AddChild(pObject);
    Journal().clear();
    // Placed before it has a map, the object is registered by SetMap, on the tile of its current
    // position.
    pObject->SetPosition(Map().GetTileCenter(2, 3));
    pObject->SetMap(&Map());
    EXPECT_EQ(Map().GetObjectsOnTile(2, 3), (std::vector<TD::CTDObject*>{pObject}));
    pObject->SetPosition(Map().GetTileCenter(4, 1));
    EXPECT_TRUE(Map().GetObjectsOnTile(2, 3).empty());
    EXPECT_EQ(Map().GetObjectsOnTile(4, 1), (std::vector<TD::CTDObject*>{pObject}));
    // One entry after two placements: a move changes the tile without raising the created event
    // again.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"object created"}));

    CVisitRecorder tool;
    pObject->Accept(&tool);
    EXPECT_EQ(tool.m_pVisited, pObject);
    EXPECT_FALSE(pObject->OnZapped());

    // Outside the parent's update: at once.
    Journal().clear();
    // The object is deleted inside this call, so pObject dangles from here on.
    pObject->Remove();
    // The kind's destructor runs first, then the field object leaves the map.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"removed", "object deleted", "object destroyed"}));
    EXPECT_TRUE(Map().GetActors().empty());

    // Inside it: after the parent's loop.
    auto* pLater = static_cast<CTestObject*>(Actors().CreateActor(rock));
    pLater->Activate();
    Map().AddChild(pLater);
    pLater->SetMap(&Map());
    pLater->m_bRemoveInUpdate = true;
    Journal().clear();
    // The level updates the map, whose loop over its children reaches the object, and Remove is
    // called from there.
    Frame(0.1f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"removed", "after remove", "object deleted", "object destroyed"}));
    EXPECT_EQ(CTestObject::LiveCount(), 0);

    // Without a parent it only stops (logged).
    auto* pOrphan = static_cast<CTestObject*>(Actors().CreateActor(rock));
    TestSupport::CLogLines log;
    pOrphan->Remove();
    EXPECT_EQ(log.Count("is removed without a parent", "Warning"), 1);
    // Remove left the orphan alive, so the test has to destroy it.
    Actors().DestroyActor(pOrphan);
}
