#pragma once

// TD::CZapperTemplate: the look, timings, sounds and effects of the zapper,
// the player's beam tool (not an actor template).

#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/animation/TrailData.h"
#include "engine/animation/VfxData.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"
#include "engine/sound/Sound.h"

#include "foundation/String.h"

#include <map>

namespace TD
{
class CZapperTemplate : public Engine::IResource
{
    ZK_DECLARE_TYPE(CZapperTemplate, Engine::IResource)

    using SoundMap = std::map<Base::CString, Engine::CTypedResourceHandle<Engine::CSound>>;
    using VfxMap = std::map<Base::CString, Engine::CTypedResourceHandle<Engine::CVfxData>>;
    using AnimationMap = std::map<Base::CString, Engine::CTypedResourceHandle<Engine::CAnimation>>;

    CZapperTemplate() = default;
    ~CZapperTemplate() override = default;
    static CZapperTemplate* CreateResource() { return new CZapperTemplate(); }

    // Seconds to cool one heat level out of the hand.
    float GetGUICoolDownTime() const { return m_fGUICoolDownTime; }
    void SetGUICoolDownTime(float _fTime) { m_fGUICoolDownTime = _fTime; }
    // Seconds to cool one heat level in the hand.
    float GetHandCoolDownTime() const { return m_fHandCoolDownTime; }
    void SetHandCoolDownTime(float _fTime) { m_fHandCoolDownTime = _fTime; }
    // Seconds of hitting per heat level.
    float GetOverheatTime() const { return m_fOverheatTime; }
    void SetOverheatTime(float _fTime) { m_fOverheatTime = _fTime; }
    // Seconds the zapper stays broken.
    float GetDownTime() const { return m_fDownTime; }
    void SetDownTime(float _fTime) { m_fDownTime = _fTime; }
    // Damage per second to a creep.
    float GetDPS() const { return m_fDPS; }
    void SetDPS(float _fDPS) { m_fDPS = _fDPS; }

    // The maps are in byte-wise name order.
    SoundMap& GetSounds() { return m_Sounds; }
    const SoundMap& GetSounds() const { return m_Sounds; }
    VfxMap& GetVfx() { return m_Vfx; }
    const VfxMap& GetVfx() const { return m_Vfx; }

    const Engine::CTypedResourceHandle<Engine::CTrailData>& GetTrail() const { return m_Trail; }
    void SetTrail(const Engine::CTypedResourceHandle<Engine::CTrailData>& _Trail) { m_Trail = _Trail; }

    const AnimationMap& GetAnimations() const { return m_Animations; }
    // Stores or replaces the name's animation.
    void SetAnimation(const Base::CString& _strName,
                      const Engine::CTypedResourceHandle<Engine::CAnimation>& _Animation)
    {
        m_Animations[_strName] = _Animation;
    }

    // The cursor's skin while the zapper is in hand.
    const Engine::CTypedResourceHandle<Engine::CSkinData>& GetSkin() const { return m_Skin; }
    void SetSkin(const Engine::CTypedResourceHandle<Engine::CSkinData>& _Skin) { m_Skin = _Skin; }

private:
    float m_fGUICoolDownTime = 0.0f;
    float m_fHandCoolDownTime = 0.0f;
    float m_fOverheatTime = 1.0f;
    float m_fDownTime = 0.0f;
    float m_fDPS = 1.0f;
    SoundMap m_Sounds;
    VfxMap m_Vfx;
    Engine::CTypedResourceHandle<Engine::CTrailData> m_Trail;
    AnimationMap m_Animations;
    Engine::CTypedResourceHandle<Engine::CSkinData> m_Skin;
};
} // namespace TD
