// The gallery of the default kinds: the game on the built content at check
// level 2 (the null renderer, the null sound player, the built parameters and
// resource paths) makes an actor of every built template of Data/Actors as
// the game does (the actor manager; the ice block and the shock wave as the
// tower and the barrel make them), puts it on the farm's map and asks it for
// the names its code plays (ListPlayedAnimations: its states' names in the
// variants its code forms). Each must be in the template. It then plays
// those names and the ones the names table lists for it, each for its whole
// length, frame by frame: no Warning or Error is logged, each "DoEvent" the
// table lists is raised, each sound an animation plays reaches the sound
// player, each effect it shows is made, and one-shot effects are gone once
// they have played.

#include "tests/sim/LevelSim.h"
#include "tests/support/ActorBuilders.h"

#include "tools/kinds/KindFiles.h"

#include "towerdefense/actors/TDActorManager.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/kinds/ActorFactoryRows.h"
#include "towerdefense/kinds/creeps/Creep.h"
#include "towerdefense/kinds/objects/Decoy.h"
#include "towerdefense/kinds/towers/Frost.h"
#include "towerdefense/kinds/objects/ShockWave.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationMessageHandler.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Skin.h"
#include "engine/animation/VfxManager.h"
#include "engine/app/Application.h"
#include "engine/sound/SoundPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace Tools::Kinds;

// The registered name of a message type.
std::string MessageName(int32_t _iTypeId)
{
    const Engine::CAnimationPlayer* pPlayer = Engine::CApplication::GetInstance()->GetAnimationPlayer();
    for (uint32_t i = 0; i < pPlayer->GetMessageHandlerCount(); ++i)
        if (pPlayer->GetMessageHandler(i)->GetMessageTypeId() == _iTypeId)
            return pPlayer->GetMessageHandler(i)->GetName().c_str();
    return "";
}

// Counts the messages the skin sends while a name plays. The player's
// handlers serve a message before the skin passes it on: a sound it plays is
// counted by the sound player by then (until the player's next update).
class CMessageCounter
{
public:
    explicit CMessageCounter(Engine::CSkin& _Skin)
        : m_Skin(_Skin), m_Subscriber(this, &CMessageCounter::OnMessage)
    {
        m_Skin.RegisterToEventAnimationMessage(&m_Subscriber);
    }
    ~CMessageCounter() { m_Skin.UnregisterFromEventAnimationMessage(&m_Subscriber); }

    std::map<std::string, int> m_Counts;
    // The sounds of "PlaySound" messages that the sound player was playing.
    std::set<std::string> m_Heard;

private:
    void OnMessage(const Engine::CAnimationMessage& _Message)
    {
        const std::string strType = MessageName(_Message.m_iMessageTypeID);
        ++m_Counts[strType];
        if (strType != "PlaySound" || _Message.m_ParamArray.empty())
            return;
        const Base::CString strPath = Base::CFileName(_Message.m_ParamArray[0]).GetFullFileName();
        if (Engine::CApplication::GetInstance()->GetSoundPlayer()->GetInstanceCount(strPath) > 0)
            m_Heard.insert(strPath.c_str());
    }

    Engine::CSkin& m_Skin;
    Base::CEventMemberSubscriber<CMessageCounter, void(const Engine::CAnimationMessage&)> m_Subscriber;
};

// The names the actor's code asks for that its template lacks, each once.
std::vector<std::string> MissingNames(const TD::CTDActor& _Actor)
{
    std::vector<Base::CString> asked;
    _Actor.ListPlayedAnimations(asked);
    std::set<std::string> missing;
    for (const Base::CString& strName : asked)
        if (!_Actor.GetTemplate()->GetAnimation(strName).IsValid())
            missing.insert(strName.c_str());
    return {missing.begin(), missing.end()};
}

std::string Joined(const std::vector<std::string>& _Names)
{
    std::string strText;
    for (const std::string& strName : _Names)
        strText += (strText.empty() ? "" : ", ") + strName;
    return strText;
}

// The built templates of the actors, "Data/Actors/<family>/<kind>.<...>template",
// in name order.
std::vector<std::string> BuiltTemplates()
{
    std::vector<std::string> files;
    const std::filesystem::path root = std::filesystem::path(QM_CONTENT_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Data" / "Actors"))
    {
        const std::string strExtension = entry.path().extension().string();
        if (entry.is_regular_file() && strExtension.size() > 8 &&
            strExtension.compare(strExtension.size() - 8, 8, "template") == 0)
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class KindsGalleryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pSim = std::make_unique<Sim::CLevelSim>(QM_CONTENT_DIR, Engine::ResourceCheck::UseMasterFile);
        ASSERT_TRUE(m_pSim->IsReady());
        Sim::SFarmOptions options;
        options.m_strKindsRoot = QM_CONTENT_DIR;
        // No creep comes while the gallery plays.
        options.m_Wave = {{100000.0f, -1}};
        Sim::CFarm& farm = m_pSim->BuildFarm(options);
        ASSERT_TRUE(m_pSim->StartLevel(farm.GetLevelInfo()));
    }
    void TearDown() override { m_pSim.reset(); }

    // The actor of the template's class, made as the game makes it.
    TD::CTDActor* Make(const std::string& _strClassName, const Engine::CResourceHandle& _Template)
    {
        if (_strClassName == "Frost")
            return new TD::CFrost(_Template);
        if (_strClassName == "ShockWave")
            return new TD::CShockWave(_Template);
        return m_pSim->Game().GetActorManager()->CreateActor(_Template);
    }

    void Destroy(TD::CTDActor* _pActor, const std::string& _strClassName)
    {
        if (Base::CActor* pParent = _pActor->GetParent())
            pParent->RemoveChild(_pActor);
        if (_strClassName == "Frost" || _strClassName == "ShockWave")
            delete _pActor;
        else
            m_pSim->Game().GetActorManager()->DestroyActor(_pActor);
    }

    // Plays the name on the actor's skin for its length, frame by frame;
    // with _DoEvent, whether a "DoEvent" message comes must match it.
    void Play(const std::string& _strKind, TD::CTDActor& _Actor, const std::string& _strName,
              std::optional<bool> _DoEvent)
    {
        const std::string strWhat = _strKind + " " + _strName;
        const Engine::CTypedResourceHandle<Engine::CAnimation> animation =
            _Actor.GetTemplate()->GetAnimation(_strName.c_str());
        ASSERT_TRUE(animation.IsValid()) << strWhat;
        Engine::CSkin* pSkin = _Actor.GetSkin();
        ASSERT_NE(pSkin, nullptr) << strWhat;

        // What its messages ask for: sounds by the path the player counts
        // their instances under.
        std::set<std::string> sounds;
        int iEffects = 0;
        for (uint32_t i = 0; i < animation->GetMessageCount(); ++i)
        {
            const Engine::CAnimationMessage& message = animation->GetMessage(i);
            const std::string strType = MessageName(message.m_iMessageTypeID);
            if (strType == "PlaySound")
                sounds.insert(Base::CFileName(message.m_ParamArray[0]).GetFullFileName().c_str());
            else if (strType == "PlayVunVfx")
                ++iEffects;
        }

        CMessageCounter counter(*pSkin);
        Engine::CVfxManager& effects = *m_pSim->Game().GetVfxManager();
        // What the name before played may still be showing (an escape's beam
        // outlasts it): each name is judged by its own effects.
        effects.DestroyAll();
        const uint32_t uEffectsBefore = effects.GetLiveCount() + effects.GetQueuedCount();
        uint32_t uMostEffects = uEffectsBefore;
        pSkin->SetAnimation(animation, true);
        pSkin->PlayAnimation(true);
        const int iSteps = int(std::ceil(animation->GetLength() * Sim::StepsPerSecond));
        for (int i = 0; i < iSteps; ++i)
        {
            m_pSim->Step();
            uMostEffects = std::max(uMostEffects, effects.GetLiveCount() + effects.GetQueuedCount());
        }
        if (_DoEvent)
        {
            EXPECT_EQ(counter.m_Counts["DoEvent"] > 0, *_DoEvent) << strWhat;
        }
        for (const std::string& strSound : sounds)
        {
            EXPECT_TRUE(counter.m_Heard.count(strSound)) << strWhat << " plays " << strSound;
        }
        if (iEffects > 0)
        {
            EXPECT_GT(uMostEffects, uEffectsBefore) << strWhat << " shows no effect";
        }
    }

    std::unique_ptr<Sim::CLevelSim> m_pSim;
};
} // namespace

TEST_F(KindsGalleryTest, EveryBuiltKindHasAndPlaysEveryNameItsCodeAsksFor)
{
    TestSupport::CLogLines lines;
    TD::CMap* pMap = m_pSim->GetMap();
    ASSERT_NE(pMap, nullptr);
    Engine::CResourceManager& manager = m_pSim->Manager();
    std::set<std::string> classes;
    std::set<std::string> kinds;
    for (const std::string& strFile : BuiltTemplates())
    {
        const std::string strKind = std::filesystem::path(strFile).stem().string();
        SCOPED_TRACE(strFile);
        const Engine::CResourceHandle handle = manager.LoadResource(Base::CFileName(strFile.c_str()));
        ASSERT_TRUE(handle.IsValid() && handle.Get()->IsLoaded()) << strFile;
        const Engine::CTypedResourceHandle<TD::CTDActorTemplate> actorTemplate(handle);
        ASSERT_TRUE(actorTemplate.IsValid()) << strFile;
        const std::string strClass = actorTemplate->GetClassName().c_str();
        classes.insert(strClass);
        kinds.insert(strKind);

        const std::vector<TD::CTDActor*> before = pMap->GetActors();
        TD::CTDActor* pActor = Make(strClass, handle);
        ASSERT_NE(pActor, nullptr) << strClass;
        pMap->AddChild(pActor);
        pActor->SetMap(pMap);
        // On the path, where what it makes can walk on.
        pActor->SetPosition(pMap->GetTileCenter(1, 2));

        EXPECT_EQ(Joined(MissingNames(*pActor)), "") << strKind << " lacks names its code asks for";
        // The table's names in its order (a name's effect is made before the
        // next one's starts), then the code's others.
        std::vector<std::string> names;
        const SKindNames* pKind = FindKindNames(strKind);
        if (pKind)
            for (const SAnimationName& name : pKind->m_Animations)
                names.push_back(name.m_strName);
        std::vector<Base::CString> asked;
        pActor->ListPlayedAnimations(asked);
        for (const Base::CString& strName : asked)
            names.emplace_back(strName.c_str());
        std::set<std::string> played;
        for (const std::string& strName : names)
        {
            if (!played.insert(strName).second ||
                !pActor->GetTemplate()->GetAnimation(strName.c_str()).IsValid())
                continue;
            const SAnimationName* pListed = pKind ? FindAnimation(*pKind, strName) : nullptr;
            Play(strKind, *pActor, strName,
                 pListed ? std::optional<bool>(pListed->m_bDoEvent) : std::nullopt);
        }
        Destroy(pActor, strClass);
        // The creeps it made leave (a ninja from its log, a mook from a red
        // ninja): the assault that counts them deletes them. Gears and crates
        // stay on the field.
        for (TD::CTDActor* pMade : std::vector<TD::CTDActor*>(pMap->GetActors()))
            if (std::find(before.begin(), before.end(), pMade) == before.end())
                if (auto* pCreep = Base::DynamicCast<TD::CCreep>(pMade, false))
                    pCreep->Remove();
        EXPECT_EQ(lines.Count("", "Warning") + lines.Count("", "Error"), 0) << strKind << ":\n"
                                                                            << [&]
        {
            std::string strText;
            for (const std::string& strLine : lines.m_Lines)
                strText += strLine + "\n";
            return strText;
        }();
        lines.Clear();
    }
    // Every factory row and the ice block had a template, and so had every
    // kind of the table.
    for (const TD::SActorFactoryRow& row : TD::GetActorFactoryRows())
        EXPECT_TRUE(classes.count(row.m_pName)) << row.m_pName;
    EXPECT_TRUE(classes.count("Frost"));
    for (const SKindNames& kind : GetKindNames())
    {
        if (!TemplateFile(kind).empty() && kind.m_eFamily != EFamily::Tools)
        {
            EXPECT_TRUE(kinds.count(kind.m_strKind)) << kind.m_strKind << " was not built";
        }
    }

    // One-shot effects go once played; looping ones stay until stopped.
    m_pSim->Steps(Sim::StepsPerSecond);
    const Engine::CVfxManager& effects = *m_pSim->Game().GetVfxManager();
    EXPECT_EQ(effects.GetLiveCount() + effects.GetQueuedCount(), 0u);
}

// A name its code asks for that a template lacks is found: the decoy's
// break after its last use, taken out of its template for the test.
TEST_F(KindsGalleryTest, ANameTheCodeAsksForMissingFromTheTemplateIsFound)
{
    const SKindNames* pKind = FindKindNames("Decoy");
    ASSERT_NE(pKind, nullptr);
    const Engine::CResourceHandle handle =
        m_pSim->Manager().LoadResource(Base::CFileName(TemplateFile(*pKind).c_str()));
    ASSERT_TRUE(handle.IsValid() && handle.Get()->IsLoaded());
    auto* pDecoy = Base::DynamicCast<TD::CDecoy>(m_pSim->Game().GetActorManager()->CreateActor(handle), true);
    ASSERT_NE(pDecoy, nullptr);
    EXPECT_EQ(Joined(MissingNames(*pDecoy)), "");

    const std::string strLast = "DestroyedUsedLevel" + std::to_string(pDecoy->GetMaxUses());
    TD::CTDActorTemplate& decoyTemplate = *Engine::CTypedResourceHandle<TD::CTDActorTemplate>(handle);
    const TD::CTDActorTemplate::AnimationHandle kept = decoyTemplate.GetAnimation(strLast.c_str());
    ASSERT_TRUE(kept.IsValid()) << strLast;
    decoyTemplate.AddAnimation(strLast.c_str(), TD::CTDActorTemplate::AnimationHandle());
    EXPECT_EQ(Joined(MissingNames(*pDecoy)), strLast);
    decoyTemplate.AddAnimation(strLast.c_str(), kept);
    m_pSim->Game().GetActorManager()->DestroyActor(pDecoy);
}

// The decoy as its code plays it: let go once per use, it names its animations
// with its use count, and let go for the last time it breaks with the
// "Destroyed" of its last use; each name its code asks for is in its template
// and plays for a while.
TEST_F(KindsGalleryTest, TheDecoyPlaysEveryUseItsCodeCounts)
{
    TestSupport::CLogLines lines;
    TD::CMap* pMap = m_pSim->GetMap();
    ASSERT_NE(pMap, nullptr);
    const SKindNames* pKind = FindKindNames("Decoy");
    ASSERT_NE(pKind, nullptr);
    const Engine::CResourceHandle handle =
        m_pSim->Manager().LoadResource(Base::CFileName(TemplateFile(*pKind).c_str()));
    ASSERT_TRUE(handle.IsValid() && handle.Get()->IsLoaded());
    auto* pDecoy = Base::DynamicCast<TD::CDecoy>(m_pSim->Game().GetActorManager()->CreateActor(handle), true);
    pMap->AddChild(pDecoy);
    pDecoy->SetMap(pMap);
    pDecoy->SetPosition(pMap->GetTileCenter(1, 2));
    pDecoy->Activate();
    ASSERT_GE(pDecoy->GetMaxUses(), 1u);
    std::vector<Base::CString> listed;
    pDecoy->ListPlayedAnimations(listed);
    const auto isListed = [&](const Base::CString& _strName)
    { return std::find(listed.begin(), listed.end(), _strName) != listed.end(); };
    const auto expectPlayed = [&](const char* _pName)
    {
        const Base::CString strAsked = pDecoy->GetVariantName(_pName);
        EXPECT_TRUE(isListed(strAsked)) << strAsked << " is not in the decoy's list";
        const Engine::CTypedResourceHandle<Engine::CAnimation> animation =
            pDecoy->GetTemplate()->GetAnimation(strAsked);
        ASSERT_TRUE(animation.IsValid()) << strAsked << " is missing";
        EXPECT_GT(pDecoy->SetAnimation(_pName), 0.0f) << strAsked;
        EXPECT_EQ(pDecoy->GetAnimationName(), strAsked);
    };
    for (uint32_t uUse = 0; uUse < pDecoy->GetMaxUses(); ++uUse)
    {
        SCOPED_TRACE(uUse);
        for (const char* pName : {"Idle", "Grabbed", "Carried", "Dropped"})
            expectPlayed(pName);
        pDecoy->OnReleased();
    }
    // Used up: let go again, the carried state breaks it.
    ASSERT_EQ(pDecoy->GetUseCount(), pDecoy->GetMaxUses());
    const Base::CString strLast = pDecoy->GetVariantName("Destroyed");
    EXPECT_EQ(std::string(strLast.c_str()), "DestroyedUsedLevel" + std::to_string(pDecoy->GetMaxUses()));
    EXPECT_TRUE(isListed(strLast)) << strLast << " is not in the decoy's list";
    ASSERT_TRUE(pDecoy->GetTemplate()->GetAnimation(strLast).IsValid()) << strLast << " is missing";
    pDecoy->ChangeState<TD::CDecoyCarriedState>(TD::CDecoyStateParams(pDecoy));
    m_pSim->Step();
    m_pSim->Step();
    EXPECT_EQ(pDecoy->GetAnimationName(), strLast);
    EXPECT_GT(pDecoy->GetAnimationLength(), float(2.0 / Sim::StepsPerSecond));
    Destroy(pDecoy, "Decoy");
    EXPECT_EQ(lines.Count("", "Warning") + lines.Count("", "Error"), 0);
}
