#pragma once

// TD::CBarney: the farmer, who stands beside the field and generates gears.
// The level makes him at set-up and, once its program has run, puts him in his
// default state: the scripted state of the name SetDefaultStateName gave
// (none until then: he stays without state).

#include "towerdefense/actors/BarneyTemplate.h"
#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"

#include "foundation/String.h"

namespace TD
{
class CBarney : public CTDActor
{
    ZK_DECLARE_TYPE(CBarney, CTDActor)

    using CTDActor::CTDActor;
    ~CBarney() override = default;

    void Accept(CPlayerSkill* /*_pTool*/) override {}
    // The scripted state of the default name, when there is one.
    void ChangeToDefaultState() override
    {
        if (!m_strDefaultStateName.IsEmpty())
            ChangeState(m_strDefaultStateName);
    }

    void SetDefaultStateName(const Base::CString& _strName) { m_strDefaultStateName = _strName; }
    const Base::CString& GetDefaultStateName() const { return m_strDefaultStateName; }

private:
    Base::CString m_strDefaultStateName;
};

using CBarneyFactory = CTDActorFactoryOf<CBarney, CTDActorTemplate, CBarneyTemplate>;
} // namespace TD
