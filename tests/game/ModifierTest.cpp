// Modifiers, the oscillator and skills of the game layer.

#include "game/Modifier.h"
#include "game/Oscillator.h"
#include "game/Skill.h"

#include "tests/game/GameResourceTest.h"

#include <cmath>

namespace
{
// Keeps its values in plain fields, so a test reads the outcome of an update straight from them.
// Current and base values differ (speed 8 of 10, life 20 of 40), so a modifier that takes its
// share from the wrong one gives a different number.
class CTestTarget : public Game::IHasAlterableSpeed, public Game::IHasAlterableLife
{
    ZK_DECLARE_TYPE2(CTestTarget, Game::IHasAlterableSpeed, Game::IHasAlterableLife)

    float GetSpeed() const override { return m_fSpeed; }
    float GetBaseSpeed() const override { return m_fBaseSpeed; }
    void SetSpeed(float _fSpeed) override
    {
        m_fSpeed = _fSpeed;
        // Counts writes, not changes: one SetSpeed call stands for one frame on which the modifier
        // applied.
        ++m_iWrites;
    }
    float GetLife() const override { return m_fLife; }
    float GetBaseLife() const override { return m_fBaseLife; }
    void SetLife(float _fLife) override { m_fLife = _fLife; }

    // The actor as its modifiers see it.
    Game::IAlterable* AsAlterable() { return static_cast<Game::IHasAlterableSpeed*>(this); }

    float m_fSpeed = 8.0f;
    float m_fBaseSpeed = 10.0f;
    float m_fLife = 20.0f;
    float m_fBaseLife = 40.0f;
    int m_iWrites = 0;
};

// Something alterable that offers neither value.
class CPlainAlterable : public Game::IAlterable
{
    // Names only IAlterable as its parent, so the cast to a life target that CLifeDot needs fails
    // on this type.
    ZK_DECLARE_TYPE(CPlainAlterable, Game::IAlterable)
};

// Counts how often Update reports the end. Tests build it directly from the data, not through
// CreateModifier, so it needs no entry in the registry.
class CCountingBuff : public Game::CSpeedBuff
{
public:
    using Game::CSpeedBuff::CSpeedBuff;
    void OnEnd() override { ++m_iEnds; }
    int m_iEnds = 0;
};

class ModifierTest : public GameTest::CGameResourceTest
{
protected:
    // The defaults give a timed, relative modifier that works on the base value. All six settings
    // are written on each call, so a case that reuses a resource name takes none of them over from
    // the case before.
    Game::CModifier::DataHandle Data(const char* _pName, const char* _pType, float _fDuration, float _fFactor,
                                     bool _bPermanent = false, bool _bAbsolute = false, bool _bOnBase = true)
    {
        Game::CModifier::DataHandle data = m_pManager->GetResource<Game::CModifierData>(_pName);
        data->SetType(_pType);
        data->SetDuration(_fDuration);
        data->SetFactor(_fFactor);
        data->SetPermanent(_bPermanent);
        data->SetAbsolute(_bAbsolute);
        data->SetOnBaseStat(_bOnBase);
        return data;
    }
};
} // namespace

// A timed modifier applies on every frame of its duration, the last one
// included, and ends once; a permanent one applies for ever; the default
// (duration -1, not permanent) never applies.
TEST_F(ModifierTest, UpdateAppliesWhileTheTimeLastsOrForEver)
{
    struct SCase
    {
        float m_fDuration;
        bool m_bPermanent;
        int m_iApplies;
        int m_iEnds;
        bool m_bActiveAfter;
    };
    // With 0.25 and steps of 0.1 the time left runs 0.15, 0.05, -0.05: the third update still
    // applies, then ends the buff. The permanent one starts at -1 and is past its time on every
    // frame, so OnEnd runs five times while it stays active.
    const SCase Cases[] = {
        {0.25f, false, 3, 1, false},
        {-1.0f, true, 5, 5, true},
        {-1.0f, false, 0, 0, false},
        {0.0f, false, 0, 0, false},
    };
    for (const SCase& Case : Cases)
    {
        CTestTarget Target;
        CCountingBuff Buff(Data("buff.tvkmodifier", "SpeedBuff", Case.m_fDuration, 0.1f, Case.m_bPermanent));
        Buff.SetTarget(Target.AsAlterable());
        std::vector<bool> Active;
        for (int i = 0; i < 5; ++i)
        {
            Buff.Update(0.1f);
            Active.push_back(Buff.IsActive());
        }
        EXPECT_EQ(Target.m_iWrites, Case.m_iApplies) << Case.m_fDuration;
        EXPECT_EQ(Buff.m_iEnds, Case.m_iEnds) << Case.m_fDuration;
        EXPECT_EQ(Active.back(), Case.m_bActiveAfter) << Case.m_fDuration;
        if (Case.m_iApplies == 3)
        {
            // The frame that applies last already reports inactive: three writes, but only two
            // frames that read as active afterwards.
            EXPECT_EQ(Active, (std::vector<bool>{true, true, false, false, false}));
        }
        // A restart gives the whole duration again.
        Buff.Restart();
        EXPECT_FLOAT_EQ(Buff.GetRemainingTime(), Case.m_fDuration);
    }
}

// Speed 8 of base 10, factor 0.5, dt 0.1.
TEST_F(ModifierTest, ApplyTakesDtTheBaseOrTheCurrentValue)
{
    struct SCase
    {
        const char* m_pType;
        bool m_bAbsolute;
        bool m_bOnBase;
        float m_fExpected;
    };
    // Absolute cases move by 0.5 x 0.1 = 0.05, whichever value the base flag picks. Relative ones
    // leave dt out: half of base 10 is 5, giving 13 or 3, and half of the current 8 is 4, giving
    // 12 or 4.
    const SCase Cases[] = {
        {"SpeedBuff", true, true, 8.05f},  {"SpeedDebuff", true, false, 7.95f},
        {"SpeedBuff", false, true, 13.0f}, {"SpeedDebuff", false, true, 3.0f},
        {"SpeedBuff", false, false, 12.0f}, {"SpeedDebuff", false, false, 4.0f},
    };
    for (const SCase& Case : Cases)
    {
        CTestTarget Target;
        // CreateModifier returns a raw pointer that the caller owns.
        std::unique_ptr<Game::CModifier> pModifier(Game::CreateModifier(
            Data("apply.tvkmodifier", Case.m_pType, 1.0f, 0.5f, false, Case.m_bAbsolute, Case.m_bOnBase)));
        ASSERT_NE(pModifier, nullptr);
        pModifier->SetTarget(Target.AsAlterable());
        pModifier->Update(0.1f);
        EXPECT_NEAR(Target.m_fSpeed, Case.m_fExpected, 1e-5f)
            << Case.m_pType << " absolute " << Case.m_bAbsolute << " on base " << Case.m_bOnBase;
    }

    // A relative life damage takes factor x base life each frame; an absolute
    // one factor per second.
    CTestTarget Target;
    std::unique_ptr<Game::CModifier> pDot(Game::CreateModifier(Data("dot.tvkmodifier", "LifeDot", 1.0f, 0.25f)));
    ASSERT_TRUE(pDot && pDot->IsKindOf(Game::CLifeDot::StaticTypeId()));
    // AsAlterable hands over the speed side of the target, while this modifier changes life;
    // SetTarget has to reach the life side from the same object.
    pDot->SetTarget(Target.AsAlterable());
    pDot->Update(0.1f);
    // 20 - 0.25 x 40 = 10. Were dt counted in, the result would be 19.
    EXPECT_FLOAT_EQ(Target.m_fLife, 10.0f);
}

TEST_F(ModifierTest, CreateModifierAndTargetsThatDoNotFit)
{
    // The type string in the data selects the factory. An unknown one gives null and an error with
    // the file and the type; an empty handle gives null as well.
    const auto data = Data("Mods\\Odd.tvkmodifier", "SpeedSomething", 1.0f, 0.5f);
    EXPECT_EQ(Game::CreateModifier(data), nullptr);
    EXPECT_TRUE(LoggedAt("\"Mods\\Odd.tvkmodifier\" names the type \"SpeedSomething\"", "Error"));
    EXPECT_EQ(Game::CreateModifier(Game::CModifier::DataHandle()), nullptr);

    const Game::CModifier::DataHandle life = Data("Mods\\Life.tvkmodifier", "LifeDot", 1.0f, 0.5f);
    std::unique_ptr<Game::CModifier> pDot(Game::CreateModifier(life));
    ASSERT_NE(pDot, nullptr);
    // The data name comes back in upper case, while the error above quotes the path as it was
    // asked for.
    EXPECT_EQ(pDot->GetDataName(), "MODS\\LIFE.TVKMODIFIER");
    CPlainAlterable Plain;
    EXPECT_CHECK_FAILS(pDot->SetTarget(&Plain), "Bad cast, object type is not this one");
    // The failed check leaves the target null instead of half set, and the updates below must get
    // by without a target.
    EXPECT_EQ(static_cast<Game::CLifeDot*>(pDot.get())->GetTarget(), nullptr);
    pDot->Update(0.1f);
    pDot->SetTarget(nullptr);
    pDot->Update(0.1f);

    // The registry holds the three kinds, in a process-wide map.
    EXPECT_EQ(Game::GetModifierFactories().size(), 3u);
    // The map is keyed by the CRC of the type name. Registering a further kind anywhere in this
    // test program changes the size expected above.
    EXPECT_EQ(Game::GetModifierFactories().count(Base::CCRCString("LifeDot")), 1u);
}

TEST(OscillatorTest, BouncesBetweenZeroAndTheAlphaWhileRunning)
{
    Game::COscillator Flash;
    // The alpha, 1.0, is both the top of the swing and the starting value; the run lasts 0.1
    // seconds at a speed of 20 per second.
    Flash.Init(Maths::CColor(0.0f, 0.78f, 0.0f, 1.0f), 0.1f, 20.0f);
    EXPECT_FALSE(Flash.IsRunning());
    EXPECT_FLOAT_EQ(Flash.GetValue(), 1.0f);
    Flash.Update(0.01f);
    EXPECT_FLOAT_EQ(Flash.GetValue(), 1.0f);

    Flash.Start();
    Flash.Update(0.01f);
    // Above the top: the top, and the speed turns.
    EXPECT_FLOAT_EQ(Flash.GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(Flash.GetSpeed(), -20.0f);
    Flash.Update(0.04f);
    EXPECT_NEAR(Flash.GetValue(), 0.2f, 1e-5f);
    Flash.Update(0.04f);
    // From 0.2 the step of 0.8 would lead to -0.6; the value is held at 0 and the speed turns
    // upwards.
    EXPECT_FLOAT_EQ(Flash.GetValue(), 0.0f);
    EXPECT_FLOAT_EQ(Flash.GetSpeed(), 20.0f);
    EXPECT_NEAR(Flash.GetRemainingTime(), 0.01f, 1e-5f);
    Flash.Update(0.02f);
    // Only 0.01 was left, yet the last step counts in full: 0 + 20 x 0.02 = 0.4, the alpha read
    // below.
    EXPECT_FALSE(Flash.IsRunning());
    const Maths::CColor Color = Flash.GetColor();
    EXPECT_FLOAT_EQ(Color.g, 0.78f);
    EXPECT_NEAR(Color.a, 0.4f, 1e-5f);
    // A new colour resets the value to its alpha, even when the oscillator is stopped.
    Flash.SetColor(Maths::CColor(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(Flash.GetValue(), 0.5f);
}

namespace
{
class CCountingSkill : public Game::CSkill
{
public:
    void Use() override { m_Uses.push_back(GetElapsedTime()); }
    void OnActivate() override { ++m_iActivations; }
    std::vector<float> m_Uses;
    int m_iActivations = 0;
};

// Notes the timer at the moment the event arrives, which shows that the skill resets it before
// telling its listeners.
struct SSkillListener : Game::CSkill::TriggeredSubscriber
{
    void operator()(Game::CSkill* _pSkill) override { m_Elapsed.push_back(_pSkill->GetElapsedTime()); }
    std::vector<float> m_Elapsed;
};
} // namespace

TEST(SkillTest, TriggerFiresOnlyWhenActiveAndReady)
{
    CCountingSkill Skill;
    SSkillListener Listener;
    Skill.RegisterToEventTriggered(&Listener);
    Skill.SetCooldown(1.0f);

    // Inactive: the time runs, the skill is never ready and never fires.
    EXPECT_FALSE(Skill.Update(2.0f));
    EXPECT_FLOAT_EQ(Skill.GetElapsedTime(), 2.0f);
    Skill.Trigger();
    EXPECT_TRUE(Skill.m_Uses.empty());

    // Activated after the wait: ready at once; listeners see the timer at 0.
    Skill.Activate();
    // Activating an active skill does nothing, so OnActivate runs once for the two calls.
    Skill.Activate();
    EXPECT_EQ(Skill.m_iActivations, 1);
    // The 2 seconds spent inactive count towards the cooldown of 1, so an update of no length is
    // enough.
    EXPECT_TRUE(Skill.Update(0.0f));
    Skill.Trigger();
    EXPECT_EQ(Listener.m_Elapsed, (std::vector<float>{0.0f}));
    EXPECT_EQ(Skill.m_Uses.size(), 1u);
    EXPECT_TRUE(Skill.IsCoolingDown());
    Skill.Trigger();
    EXPECT_EQ(Skill.m_Uses.size(), 1u);

    // Ends the wait without any time passing.
    Skill.MakeReady();
    EXPECT_FALSE(Skill.IsCoolingDown());
    Skill.Trigger();
    EXPECT_EQ(Skill.m_Uses.size(), 2u);

    // Cooldown 0: ready on every frame.
    Skill.SetCooldown(0.0f);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Skill.Update(0.0f));
        Skill.Trigger();
    }
    EXPECT_EQ(Skill.m_Uses.size(), 5u);
    // The listener is declared after the skill and so destroyed before it; it leaves the event
    // while both still exist.
    Skill.UnregisterFromEventTriggered(&Listener);
}
