#pragma once

// Game::CModifier and its kinds: a timed or permanent change of a value of an
// actor (a buff, a debuff, a damage over time), made from its data
// (ModifierData.h) by the factory registered under the data's type name and
// updated every frame by the actor that holds it.
//
// Update(dt), after the owner has reset its values to their bases: nothing
// when the remaining time is not above 0 and the data is not permanent;
// otherwise remaining -= dt, Apply(dt), and when the remaining time is then 0
// or less, OnEnd and remaining := -1. So a timed modifier applies on every
// frame of its duration, the last one included; a permanent one applies on
// every frame for ever (OnEnd after each); one that is neither never applies.
// The owner deletes a modifier that is no longer active.
//
// Apply: v := the value; x := dt when the data is absolute, else the base
// value when it is "on base stat", else v; a buff sets v + factor x x, a
// debuff v - factor x x.
//
// The kinds reach their value through their target interface (Alterable.h):
// SetTarget converts the actor's IAlterable at run time; an actor without the
// interface fails the check "Bad cast, object type is not this one" and the
// modifier keeps no target (it then changes nothing).
//
//     Game::CModifier* pModifier = Game::CreateModifier(data);   // null for an unknown type
//     if (pModifier)
//         pActor->AddModifier(pModifier);

#include "game/Alterable.h"
#include "game/ModifierData.h"

#include "engine/resources/ResourceHandle.h"

#include "foundation/CRCString.h"
#include "foundation/String.h"
#include "foundation/Uncopyable.h"

#include <map>

namespace Game
{
class CModifier : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CModifier, Base::IUncopyable)

    using DataHandle = Engine::CTypedResourceHandle<CModifierData>;

    // remaining := the data's duration (the data must be valid).
    explicit CModifier(const DataHandle& _Data);
    ~CModifier() override = default;

    // The target's value, its base, and the write of the value.
    virtual float GetValue() const = 0;
    virtual float GetBaseValue() const = 0;
    virtual void SetValue(float _fValue) = 0;
    // Called when the time is up (and after each update of a permanent one).
    virtual void OnEnd() {}
    virtual void Apply(float /*_fDt*/) {}
    // Null clears the target.
    virtual void SetTarget(IAlterable* _pTarget) = 0;

    void Update(float _fDt);
    // The remaining time is above 0, or the data is permanent.
    bool IsActive() const { return m_fRemainingTime > 0.0f || m_Data->IsPermanent(); }
    // remaining := the data's duration.
    void Restart() { m_fRemainingTime = m_Data->GetDuration(); }

    // The key of the data resource (its upper-cased name): modifiers of one
    // data compare equal by it.
    Base::CString GetDataName() const;
    const DataHandle& GetData() const { return m_Data; }
    int32_t GetSubtype() const { return m_Data->GetSubtype(); }
    float GetRemainingTime() const { return m_fRemainingTime; }
    bool IsPermanent() const { return m_Data->IsPermanent(); }
    bool IsBenefic() const { return m_Data->IsBenefic(); }
    bool IsOnBaseStat() const { return m_Data->IsOnBaseStat(); }

protected:
    // The step of Apply: dt, the base value or the value (see the file comment).
    float GetApplyBase(float _fDt, float _fValue) const;

private:
    DataHandle m_Data;
    float m_fRemainingTime = 0.0f;
};

// Raises the value.
class CBuff : public CModifier
{
    ZK_DECLARE_TYPE(CBuff, CModifier)

    using CModifier::CModifier;
    void Apply(float _fDt) override;
};

// Lowers the value.
class CDebuff : public CModifier
{
    ZK_DECLARE_TYPE(CDebuff, CModifier)

    using CModifier::CModifier;
    void Apply(float _fDt) override;
};

// A damage over time.
class CDot : public CDebuff
{
    ZK_DECLARE_TYPE(CDot, CDebuff)

    using CDebuff::CDebuff;
};

// Takes life ("LifeDot").
class CLifeDot : public CDot
{
    ZK_DECLARE_TYPE(CLifeDot, CDot)

    using CDot::CDot;
    float GetValue() const override { return m_pTarget ? m_pTarget->GetLife() : 0.0f; }
    float GetBaseValue() const override { return m_pTarget ? m_pTarget->GetBaseLife() : 0.0f; }
    void SetValue(float _fValue) override;
    void SetTarget(IAlterable* _pTarget) override;
    IHasAlterableLife* GetTarget() const { return m_pTarget; }

private:
    IHasAlterableLife* m_pTarget = nullptr;
};

// A buff or debuff (TBase) of the actor's speed.
template <class TBase> class CSpeedModifier : public TBase
{
    ZK_DECLARE_TYPE(CSpeedModifier, TBase)

    using TBase::TBase;
    float GetValue() const override { return m_pTarget ? m_pTarget->GetSpeed() : 0.0f; }
    float GetBaseValue() const override { return m_pTarget ? m_pTarget->GetBaseSpeed() : 0.0f; }
    void SetValue(float _fValue) override;
    void SetTarget(IAlterable* _pTarget) override;
    IHasAlterableSpeed* GetTarget() const { return m_pTarget; }

private:
    IHasAlterableSpeed* m_pTarget = nullptr;
};

extern template class CSpeedModifier<CDebuff>;
extern template class CSpeedModifier<CBuff>;

// Slows down ("SpeedDebuff").
class CSpeedDebuff : public CSpeedModifier<CDebuff>
{
    ZK_DECLARE_TYPE(CSpeedDebuff, CSpeedModifier<CDebuff>)

    using CSpeedModifier<CDebuff>::CSpeedModifier;
};

// Speeds up ("SpeedBuff").
class CSpeedBuff : public CSpeedModifier<CBuff>
{
    ZK_DECLARE_TYPE(CSpeedBuff, CSpeedModifier<CBuff>)

    using CSpeedModifier<CBuff>::CSpeedModifier;
};

// Makes the modifiers of one kind, known by the kind's name.
class CModifierFactory : public Base::IUncopyable
{
    ZK_DECLARE_TYPE(CModifierFactory, Base::IUncopyable)

    explicit CModifierFactory(const Base::CCRCString& _Name) : m_Name(_Name) {}
    ~CModifierFactory() override = default;

    virtual CModifier* Create(const CModifier::DataHandle& _Data) = 0;
    // Deletes the modifier (null: nothing).
    virtual void Destroy(CModifier* _pModifier) { delete _pModifier; }

    const Base::CCRCString& GetName() const { return m_Name; }

private:
    Base::CCRCString m_Name;
};

// The factory of the modifier class T under a name.
template <class T> class CModifierFactoryOf : public CModifierFactory
{
    ZK_DECLARE_TYPE(CModifierFactoryOf, CModifierFactory)

    using CModifierFactory::CModifierFactory;
    CModifier* Create(const CModifier::DataHandle& _Data) override { return new T(_Data); }
};

using CLifeDotFactory = CModifierFactoryOf<CLifeDot>;
using CSpeedDebuffFactory = CModifierFactoryOf<CSpeedDebuff>;
using CSpeedBuffFactory = CModifierFactoryOf<CSpeedBuff>;

// The factories by name, filled on first use with "LifeDot", "SpeedDebuff" and
// "SpeedBuff"; they live until the process ends.
std::map<Base::CCRCString, CModifierFactory*>& GetModifierFactories();

// A new modifier of the data's type (the caller owns it). An invalid data
// handle or a type no factory is registered under logs an Error naming the
// data and the type, and gives null.
CModifier* CreateModifier(const CModifier::DataHandle& _Data);
} // namespace Game
