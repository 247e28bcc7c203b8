#pragma once

// TD::CBarney: the farmer beside the field, who hands the player gears. The
// level makes him at set-up from its Barney template; its scripts drive him:
// they name the scripted state he starts in (SetDefaultStateName, required
// before ChangeToDefaultState), read his generation delay and cog limit and
// call GenerateCog when they want a gear. The timing is the scripts'; nothing
// here limits how many gears exist.
//
// GenerateCog makes a gear of the template's "GeneratedCog" at (game
// parameter 20, game parameter 21), wherever Barney stands, as a child of the
// level that owns his map, in the spawn-from-Barney state. A template without
// a valid gear fails "m_pTemplate->GetGearTemplate().IsValidHandle()" and
// makes nothing (scripts ask DoesGenerateCogs first).
//
// He is drawn through his map's renderables (never through a tile, he is not
// registered on any), over the field's actors (render key | 0xE0000000), and
// no tool acts on him.

#include "towerdefense/actors/TDActor.h"
#include "towerdefense/actors/TDActorFactory.h"
#include "towerdefense/formats/BarneyTemplate.h"

#include "foundation/String.h"

namespace TD
{
class CGear;

class CBarney : public CTDActor
{
    ZK_DECLARE_TYPE(CBarney, CTDActor)

    using BarneyTemplateHandle = Engine::CTypedResourceHandle<CBarneyTemplate>;

    explicit CBarney(const TemplateHandle& _Template);
    ~CBarney() override;

    void Accept(CPlayerSkill* /*_pTool*/) override {}
    // The scripted state of the default name; fails "!m_strDefaultStateName.IsEmpty()"
    // when no name was given.
    void ChangeToDefaultState() override;
    void OnAddedToMap() override;
    void UpdateRenderDepth() override;

    float GetGenerationDelay() const;
    uint32_t GetMinGearLimit() const;
    bool DoesGenerateCogs() const;
    // The new gear, or null when none could be made.
    CGear* GenerateCog();

    void SetDefaultStateName(const Base::CString& _strName) { m_strDefaultStateName = _strName; }
    const Base::CString& GetDefaultStateName() const { return m_strDefaultStateName; }
    const BarneyTemplateHandle& GetBarneyTemplate() const { return m_BarneyTemplate; }

private:
    BarneyTemplateHandle m_BarneyTemplate;
    Base::CString m_strDefaultStateName;
};

using CBarneyFactory = CTDActorFactoryOf<CBarney, CTDActorTemplate, CBarneyTemplate>;
} // namespace TD
