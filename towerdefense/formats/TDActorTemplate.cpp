/*
 * Stores and looks up the resources an actor template refers to. Setters overwrite a single handle
 * or a named map entry, and the lookups return references into the maps, or to a shared empty
 * handle when the name is missing.
 */
#include "towerdefense/formats/TDActorTemplate.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/resources/ResourcePack.h"
#include "engine/sound/Sound.h"

namespace TD
{
// Defined here, where the resource classes that the header only forward-declares are complete.
CTDActorTemplate::CTDActorTemplate() = default;
CTDActorTemplate::~CTDActorTemplate() = default;

void CTDActorTemplate::SetExtraData(const Engine::CTypedResourceHandle<Engine::CResourcePack>& _ExtraData)
{
    m_ExtraData = _ExtraData;
}

void CTDActorTemplate::AddAnimation(const Base::CString& _strName, const AnimationHandle& _Animation)
{
    m_Animations[_strName] = _Animation;
}

const CTDActorTemplate::AnimationHandle& CTDActorTemplate::GetAnimation(const Base::CString& _strName) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const AnimationHandle s_Empty;
    auto it = m_Animations.find(_strName);
    // Uses find rather than operator[], which would insert an entry and can't be called on a const
    // map.
    return it == m_Animations.end() ? s_Empty : it->second;
}

const CTDActorTemplate::SoundHandle& CTDActorTemplate::GetSound(const Base::CString& _strName, bool* _pLoop) const
{
    static const SoundHandle s_Empty;
    auto it = m_Sounds.find(_strName);
    if (it == m_Sounds.end())
        return s_Empty;
    if (_pLoop)
        *_pLoop = it->second.m_bLoop;
    return it->second.m_Sound;
}

void CTDActorTemplate::AddSound(const Base::CString& _strName, const SoundHandle& _Sound, bool _bLoop)
{
    // Creates the entry if needed; both fields are then written, so adding a looped sound again
    // with false leaves it unlooped.
    SSound& sound = m_Sounds[_strName];
    sound.m_Sound = _Sound;
    sound.m_bLoop = _bLoop;
}

void CTDActorTemplate::SetSkin(const Engine::CTypedResourceHandle<Engine::CSkinData>& _Skin)
{
    m_Skin = _Skin;
}

void CTDActorTemplate::SetCollisionData(
    const Engine::CTypedResourceHandle<Engine::C2DCollisionData>& _CollisionData)
{
    m_CollisionData = _CollisionData;
}

void CTDActorTemplate::SetGeneratedActorTemplate(
    const Engine::CTypedResourceHandle<CTDActorTemplate>& _Template)
{
    m_GeneratedActorTemplate = _Template;
}
} // namespace TD
