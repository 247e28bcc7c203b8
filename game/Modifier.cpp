/*
 * Applies timed and permanent changes to an actor's life or speed, and builds the objects that do
 * so. CreateModifier looks the data's type up in a table of factories shared by the whole process;
 * the new modifier then needs SetTarget before its updates change anything. An Update that is not
 * skipped goes through Apply, which reads the value, takes its step from GetApplyBase and writes
 * the result through the target.
 */
#include "game/Modifier.h"

#include "engine/resources/ResourceManager.h"

#include "foundation/Assert.h"
#include "foundation/Logger.h"

namespace Game
{
namespace
{
// The target interface T of the actor: the actor's IAlterable is converted at
// run time (the interfaces are separate bases of the actor classes). An actor
// without it fails the bad-cast check.
template <class T> T* CastTarget(IAlterable* _pTarget)
{
    if (!_pTarget)
        return nullptr;
    T* pTarget = dynamic_cast<T*>(_pTarget);
    if (!pTarget)
        Base::FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    return pTarget;
}

struct SModifierFactories
{
    SModifierFactories()
    {
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (CModifierFactory* pFactory :
             {static_cast<CModifierFactory*>(new CLifeDotFactory(Base::CCRCString("LifeDot"))),
              static_cast<CModifierFactory*>(new CSpeedDebuffFactory(Base::CCRCString("SpeedDebuff"))),
              static_cast<CModifierFactory*>(new CSpeedBuffFactory(Base::CCRCString("SpeedBuff")))})
            m_Factories[pFactory->GetName()] = pFactory;
    }
    ~SModifierFactories()
    {
        for (auto& entry : m_Factories)
            delete entry.second;
    }
    std::map<Base::CCRCString, CModifierFactory*> m_Factories;
};
} // namespace

CModifier::CModifier(const DataHandle& _Data) : m_Data(_Data)
{
    ZK_CHECK(m_Data.IsValid(), "A modifier is made from no data");
    m_fRemainingTime = m_Data->GetDuration();
}

void CModifier::Update(float _fDt)
{
    if (!(m_fRemainingTime > 0.0f) && !m_Data->IsPermanent())
        return;
    // With a duration of 1 and steps of 0.4 the remaining time goes 0.6, 0.2, -0.2: three
    // applications, and the third one ends it.
    m_fRemainingTime -= _fDt;
    Apply(_fDt);
    if (m_fRemainingTime <= 0.0f)
    {
        OnEnd();
        m_fRemainingTime = -1.0f;
    }
}

Base::CString CModifier::GetDataName() const
{
    return Engine::CResourceManager::MakeKey(m_Data->GetName());
}

float CModifier::GetApplyBase(float _fDt, float _fValue) const
{
    // An absolute factor is a rate per second: 10 with a step of 0.5 changes the value by 5. The
    // other two cases ignore the time step: 0.25 on a base of 200 moves the value by 50 in one
    // update.
    if (m_Data->IsAbsolute())
        return _fDt;
    return m_Data->IsOnBaseStat() ? GetBaseValue() : _fValue;
}

void CBuff::Apply(float _fDt)
{
    const float fValue = GetValue();
    SetValue(fValue + GetData()->GetFactor() * GetApplyBase(_fDt, fValue));
}

void CDebuff::Apply(float _fDt)
{
    const float fValue = GetValue();
    SetValue(fValue - GetData()->GetFactor() * GetApplyBase(_fDt, fValue));
}

void CLifeDot::SetValue(float _fValue)
{
    if (m_pTarget)
        m_pTarget->SetLife(_fValue);
}

void CLifeDot::SetTarget(IAlterable* _pTarget)
{
    // Cleared first, so the previous actor is not kept if the failed check in the cast leaves by
    // an exception.
    m_pTarget = nullptr;
    m_pTarget = CastTarget<IHasAlterableLife>(_pTarget);
}

template <class TBase> void CSpeedModifier<TBase>::SetValue(float _fValue)
{
    if (m_pTarget)
        m_pTarget->SetSpeed(_fValue);
}

template <class TBase> void CSpeedModifier<TBase>::SetTarget(IAlterable* _pTarget)
{
    m_pTarget = nullptr;
    m_pTarget = CastTarget<IHasAlterableSpeed>(_pTarget);
}

// The member bodies above are visible only in this file, so each base used with the template needs
// its instantiation here.
template class CSpeedModifier<CDebuff>;
template class CSpeedModifier<CBuff>;

std::map<Base::CCRCString, CModifierFactory*>& GetModifierFactories()
{
    static SModifierFactories s_Factories;
    return s_Factories.m_Factories;
}

CModifier* CreateModifier(const CModifier::DataHandle& _Data)
{
    // Checked before the lookup, which reads the type through the handle.
    if (!_Data.IsValid())
    {
        Base::CLogger::GetInstance().Log("A modifier is asked for without modifier data", Base::LogLevel::Error);
        return nullptr;
    }
    auto& factories = GetModifierFactories();
    auto it = factories.find(Base::CCRCString(_Data->GetType()));
    if (it == factories.end())
    {
        Base::CLogger::GetInstance().Log("The modifier data \"" + _Data->GetName() + "\" names the type \"" +
                                             _Data->GetType() + "\", which no modifier factory makes",
                                         Base::LogLevel::Error);
        return nullptr;
    }
    return it->second->Create(_Data);
}
} // namespace Game
