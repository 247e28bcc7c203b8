#pragma once

// TD::CObstacleTemplate: the template of an obstacle (haystack, rock and the
// alien objects), with what may destroy it.

#include "towerdefense/formats/TDActorTemplate.h"

#include "foundation/FileName.h"

namespace TD
{
class CObstacleTemplate : public CTDActorTemplate
{
    ZK_DECLARE_TYPE(CObstacleTemplate, CTDActorTemplate)

    CObstacleTemplate() = default;
    ~CObstacleTemplate() override = default;
    static CObstacleTemplate* CreateResource() { return new CObstacleTemplate(); }

    bool IsDestroyedByZapper() const { return m_bDestroyedByZapper; }
    void SetDestroyedByZapper(bool _bDestroyedByZapper) { m_bDestroyedByZapper = _bDestroyedByZapper; }
    // Seconds of unbroken zapping (or drilling) that cost the obstacle one level.
    float GetDestructionTime() const { return m_fDestructionTime; }
    void SetDestructionTime(float _fTime) { m_fDestructionTime = _fTime; }
    // The file of the deck object template that destroys the obstacle when put
    // on it; only a name, never loaded.
    const Base::CFileName& GetDestructingObject() const { return m_DestructingObject; }
    void SetDestructingObject(const Base::CFileName& _File) { m_DestructingObject = _File; }

private:
    bool m_bDestroyedByZapper = false;
    float m_fDestructionTime = 0.0f;
    Base::CFileName m_DestructingObject;
};
} // namespace TD
