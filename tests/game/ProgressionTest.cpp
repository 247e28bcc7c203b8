// Progressions and achievements.

#include "game/Achievement.h"
#include "game/Progression.h"

#include "tests/game/GameResourceTest.h"

using Engine::CTypedResourceHandle;

namespace
{
class ProgressionTest : public GameTestSupport::CGameResourceTest
{
protected:
    // Progression data of steps whose step files are the names, loaded or not.
    CTypedResourceHandle<Game::CProgressionData> MakeData(const std::vector<std::string>& _Files, bool _bLoaded)
    {
        // The counter gives each call a data name of its own, "Data0" and then "Data1", so a
        // second call in the same test does not ask for the data of the first.
        CTypedResourceHandle<Game::CProgressionData> data =
            m_pManager->GetResource<Game::CProgressionData>("Data" + std::to_string(m_iData++));
        for (const std::string& strFile : _Files)
        {
            // The resource name carries an extra ".step", as in "A.tvklevel.step", while the step
            // file name set below is the bare "A.tvklevel". GetIndexOf is later asked with the
            // bare one.
            CTypedResourceHandle<Game::CProgressionStepData> step =
                m_pManager->GetResource<Game::CProgressionStepData>(strFile + ".step");
            step->SetStepFileName(Base::CFileName(strFile));
            data->Add(step);
        }
        // The steps are added before the notification, since a progression that listens to the
        // data builds its steps when it comes. With false the test sends the notification itself.
        if (_bLoaded)
            data->NotifyLoaded();
        return data;
    }
    int m_iData = 0;
};
} // namespace

TEST_F(ProgressionTest, ProgressUnlocksTheNextStepAndEndsOnTheLast)
{
    Game::CProgression progression;
    progression.SetData(MakeData({"A.tvklevel", "B.tvklevel", "C.tvklevel"}, true));
    ASSERT_EQ(progression.GetCount(), 3u);
    EXPECT_TRUE(progression.AreLocked());
    // Progress moves the index from 0 to 1 and unlocks the step it arrives at. Step 0 is not
    // unlocked by this, which matters for SelectLastUnlocked below.
    progression.Progress();
    EXPECT_EQ(progression.GetCurrentIndex(), 1u);
    EXPECT_FALSE(progression.GetStep(1)->IsLocked());
    progression.Progress();
    // Three calls on three steps: 0 to 1, 1 to 2, and this one finds no next step, so it marks the
    // progression as over instead of moving the index.
    progression.Progress();
    EXPECT_TRUE(progression.IsOver());
    EXPECT_EQ(progression.GetCurrentIndex(), 2u) << "the last step stays current";
    // Choosing a step again takes back the over state, even though no step changes its lock.
    progression.SetCurrent(1);
    EXPECT_FALSE(progression.IsOver());

    // An index past the end is neither refused nor clamped: the current step simply becomes null,
    // so callers have to test it.
    progression.SetCurrent(7);
    EXPECT_EQ(progression.GetCurrentStep(), nullptr);
    EXPECT_EQ(progression.GetStep(3), nullptr);
    EXPECT_TRUE(LoggedAt("No progression step 3 (3 steps)", "Warning"));

    // The return value is 3 while the chosen index is 2, so it must not be used as an index. The
    // search also recovers from the out-of-range index 7 set above.
    EXPECT_EQ(progression.SelectLastUnlocked(), 3u);
    EXPECT_EQ(progression.GetCurrentIndex(), 2u);
    // Steps 1 and 2 are the two that Progress unlocked. With both locked again nothing is left to
    // find, and the selection falls back to index 0.
    progression.GetStep(2)->Lock();
    progression.GetStep(1)->Lock();
    progression.SelectLastUnlocked();
    EXPECT_EQ(progression.GetCurrentIndex(), 0u) << "none unlocked: the first";
    // Finish goes from index 0 straight to the end: it makes the last step current and sets the
    // over state in one call.
    progression.Finish();
    EXPECT_TRUE(progression.IsOver());
    EXPECT_EQ(progression.GetCurrentIndex(), 2u);

    EXPECT_EQ(progression.GetIndexOf(Base::CFileName("B.tvklevel")), 1);
    EXPECT_EQ(progression.GetIndexOf(Base::CFileName("b.tvklevel")), -1) << "exact text";
    EXPECT_EQ(progression.GetStep(0)->GetLocalizedName(), "") << "no name id, no marker";
}

TEST_F(ProgressionTest, DataStillLoadingRebuildsWhenItArrives)
{
    Game::CProgression progression;
    CTypedResourceHandle<Game::CProgressionData> data = MakeData({"A.tvklevel", "B.tvklevel"}, false);
    // The progression gets its data before the data is loaded, so it has no steps yet and has to
    // wait for the notification.
    progression.SetData(data);
    EXPECT_EQ(progression.GetCount(), 0u);
    // Index 1 is out of range while there are no steps, yet it is kept and becomes valid once the
    // two steps exist.
    progression.SetCurrent(1);
    data->NotifyLoaded();
    ASSERT_EQ(progression.GetCount(), 2u);
    EXPECT_EQ(progression.GetCurrentIndex(), 1u) << "a rebuild keeps the current index";
    // Being current does not unlock a step: SetCurrent leaves the lock alone, unlike Progress.
    EXPECT_TRUE(progression.GetStep(1)->IsLocked());
    data->NotifyLoaded();
    EXPECT_EQ(progression.GetCount(), 2u) << "rebuilt once, then no longer listening";
}

namespace
{
// Stores the name of each achievement that reports its unlocking, so a test can check both who
// sent the event and how often.
class CUnlockRecorder : public Game::CAchievement::UnlockedSubscriber
{
public:
    void operator()(Game::CAchievement* _pAchievement) override { m_Names.push_back(_pAchievement->GetName()); }
    std::vector<std::string> m_Names;
};
} // namespace

TEST_F(ProgressionTest, AnAchievementUnlocksOnceWhenWhatItNeedsIsUnlocked)
{
    // Both orders are run, because the unlocking has to follow from whichever needed achievement
    // comes last, not from the one that was added last.
    for (bool bBFirst : {true, false})
    {
        Game::CAchievementManager manager;
        Game::CAchievement* pA = manager.CreateAchievement("A", "A_NAME", "A_DESC", Base::CFileName());
        Game::CAchievement* pB = manager.CreateAchievement("B", "", "", Base::CFileName());
        Game::CAchievement* pC = manager.CreateAchievement("C", "", "", Base::CFileName());
        pA->AddAchievementNeeded(pB);
        pA->AddAchievementNeeded(pC);
        // B is added a second time. The list keeps one entry for it, so the size below is 2 and
        // not 3.
        pA->AddAchievementNeeded(pB);
        EXPECT_EQ(pA->GetAchievementsNeeded().size(), 2u);
        CUnlockRecorder recorder;
        pA->RegisterToEventUnlocked(&recorder);
        (bBFirst ? pB : pC)->Unlock();
        EXPECT_TRUE(pA->IsLocked());
        (bBFirst ? pC : pB)->Unlock();
        EXPECT_FALSE(pA->IsLocked());
        // A and B are unlocked already. Repeating the call on either must not send A's event
        // again, so the recorder still holds a single "A".
        pA->Unlock();
        pB->Unlock();
        EXPECT_EQ(recorder.m_Names, (std::vector<std::string>{"A"}));
        // The recorder is declared after the manager and so is destroyed before it. Without this
        // call A's event would still hold its address at that point.
        pA->UnregisterFromEventUnlocked(&recorder);
    }
}

TEST_F(ProgressionTest, AchievementsAreFoundByExactNameIdAndIndex)
{
    Game::CAchievementManager manager;
    Game::CAchievement* pFirst = manager.CreateAchievement("Win", "", "", Base::CFileName());
    // Two achievements may share a name. They then share the ID as well, and a search by name or
    // ID gives the one created first; the second is reached here by its index.
    Game::CAchievement* pSecond = manager.CreateAchievement("Win", "", "", Base::CFileName());
    EXPECT_EQ(pFirst->GetID(), pSecond->GetID());
    EXPECT_EQ(pFirst->GetID(), 0x88877D96u) << "the CRC-32 of the name";
    EXPECT_EQ(manager.GetAchievementByName("Win"), pFirst);
    EXPECT_EQ(manager.GetAchievementByName("win"), nullptr);
    EXPECT_EQ(manager.GetAchievementByID(pFirst->GetID()), pFirst);
    EXPECT_EQ(manager.GetAchievementByIndex(1), pSecond);
    EXPECT_EQ(manager.GetAchievementByIndex(2), nullptr);
    pFirst->SetUnlockedSilently();
    EXPECT_FALSE(pFirst->IsLocked());
    // The achievement was created with an empty file name, so asking for its preview is a failed
    // check and not a null result.
    EXPECT_CHECK_FAILS(pFirst->GetPreviewMaterial(), "The achievement Win has no preview");
}

TEST_F(ProgressionTest, DestroyingANeededAchievementUnlocksNothingAndLeavesNoDanglingLink)
{
    Game::CAchievementManager manager;
    Game::CAchievement* pA = manager.CreateAchievement("A", "", "", Base::CFileName());
    Game::CAchievement* pB = manager.CreateAchievement("B", "", "", Base::CFileName());
    Game::CAchievement* pC = manager.CreateAchievement("C", "", "", Base::CFileName());
    Game::CAchievement* pD = manager.CreateAchievement("D", "", "", Base::CFileName());
    pA->AddAchievementNeeded(pB);
    pA->AddAchievementNeeded(pC);
    // A and B now need each other. Destroying A therefore has to clean up in both directions: A's
    // subscriber on B's event and B's subscriber on A's.
    pB->AddAchievementNeeded(pA); // B's subscriber sits on A's event
    pD->AddAchievementNeeded(pC);
    // C is needed by both A and D. D is left with an empty list, and an empty list does not count
    // as fulfilled: D stays locked.
    manager.DestroyAchievement(pC);
    EXPECT_TRUE(pA->IsLocked()) << "a removal unlocks nothing";
    EXPECT_TRUE(pD->IsLocked());
    EXPECT_EQ(pA->GetAchievementsNeeded().size(), 1u);
    manager.DestroyAchievement(pA);
    // The pointer is stale by now, so this call works only as long as the manager looks for the
    // address in its list before it reads through it.
    manager.DestroyAchievement(pA); // not in the list any more: nothing
    // If A's subscriber were still on B's event, this unlocking would call into the destroyed A.
    pB->Unlock();
    // Four were created, and A and C are gone, which leaves B and D.
    EXPECT_EQ(manager.GetAchievementCount(), 2u);
    // The manager goes with D still needing nothing but listening to nobody.
}
