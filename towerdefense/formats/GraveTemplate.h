/*
 * Holds the settings of a grave's squads: how many, how large, how they are spaced in time and
 * which creep they are made of. It only stores these values on top of the obstacle template. The
 * setters take what they are given without a range check, so a zero count or a negative time is
 * kept as it is.
 */
#pragma once

// TD::CGraveTemplate: the template of a grave, an obstacle that sends out
// squads of creeps.

#include "towerdefense/formats/CreepTemplate.h"
#include "towerdefense/formats/ObstacleTemplate.h"

namespace TD
{
class CGraveTemplate : public CObstacleTemplate
{
    ZK_DECLARE_TYPE(CGraveTemplate, CObstacleTemplate)

    CGraveTemplate() = default;
    ~CGraveTemplate() override = default;
    // Each call makes a new template with the default values below.
    static CGraveTemplate* CreateResource() { return new CGraveTemplate(); }

    // Seconds.
    float GetTimeBeforeFirstSquad() const { return m_fTimeBeforeFirstSquad; }
    void SetTimeBeforeFirstSquad(float _fTime) { m_fTimeBeforeFirstSquad = _fTime; }
    float GetTimeBetween2Aliens() const { return m_fTimeBetween2Aliens; }
    void SetTimeBetween2Aliens(float _fTime) { m_fTimeBetween2Aliens = _fTime; }
    float GetTimeBetween2Squads() const { return m_fTimeBetween2Squads; }
    void SetTimeBetween2Squads(float _fTime) { m_fTimeBetween2Squads = _fTime; }
    uint32_t GetSquadCount() const { return m_uSquadCount; }
    void SetSquadCount(uint32_t _uCount) { m_uSquadCount = _uCount; }
    uint32_t GetAlienPerSquad() const { return m_uAlienPerSquad; }
    void SetAlienPerSquad(uint32_t _uCount) { m_uAlienPerSquad = _uCount; }
    // The creep the grave raises.
    const Engine::CTypedResourceHandle<CCreepTemplate>& GetAlienTemplate() const { return m_AlienTemplate; }
    void SetAlienTemplate(const Engine::CTypedResourceHandle<CCreepTemplate>& _Template)
    {
        m_AlienTemplate = _Template;
    }

private:
    float m_fTimeBeforeFirstSquad = 0.0f;
    float m_fTimeBetween2Aliens = 0.5f;
    float m_fTimeBetween2Squads = 2.0f;
    // The default counts come to 10 * 1 = 10 creeps for a grave.
    uint32_t m_uSquadCount = 10;
    uint32_t m_uAlienPerSquad = 1;
    // Names no creep until SetAlienTemplate is called, so code that reads it must be ready for an
    // empty handle.
    Engine::CTypedResourceHandle<CCreepTemplate> m_AlienTemplate;
};
} // namespace TD
