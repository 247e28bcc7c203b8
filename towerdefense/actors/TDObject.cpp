/*
 * Keeps an object's entry on its map in step with its life, from placement through each move to
 * destruction. Without a map these steps do nothing.
 */
#include "towerdefense/actors/TDObject.h"

#include "towerdefense/actors/PlayerSkill.h"
#include "towerdefense/field/Map.h"
#include "towerdefense/formats/TDActorTemplate.h"

#include "foundation/Logger.h"

namespace TD
{
CTDObject::~CTDObject()
{
    if (CMap* pMap = GetMap())
        pMap->UnregisterObject(this);
}

void CTDObject::Accept(CPlayerSkill* _pTool)
{
    if (_pTool)
        _pTool->VisitObject(this);
}

void CTDObject::OnAddedToMap()
{
    if (CMap* pMap = GetMap())
        pMap->RegisterObject(this, GetPosition());
}

void CTDObject::OnPositionChanged(const Maths::CFloat2& /*_vOld*/, const Maths::CFloat2& _vNew)
{
    // Uses the position passed in, so it does not depend on GetPosition being updated already.
    if (CMap* pMap = GetMap())
        pMap->RegisterObject(this, _vNew);
}

void CTDObject::Remove()
{
    // States go first, so OnRemoved runs on an object that has none left but still has its parent.
    PopAllStates();
    OnRemoved();
    if (Base::CActor* pParent = GetParent())
    {
        pParent->DestroyChild(this);
        // The object may be deleted by now, and the warning below would read its template.
        return;
    }
    Base::CLogger::GetInstance().Log("A field object of the template \"" +
                                         (GetTemplate().IsValid() ? GetTemplate()->GetName() : Base::CString()) +
                                         "\" is removed without a parent to destroy it",
                                     Base::LogLevel::Warning);
}
} // namespace TD
