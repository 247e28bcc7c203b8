#pragma once

// TD::CTDActorTemplate: the data an actor is built from, shared read-only by
// every actor of its kind. It names the actor's class (the key of the actor
// factory), its skin, collision shapes, animations and sounds by name, the
// template of the actor it generates, and the localized texts and extra
// resources it brings along. The kinds' templates derive from it.
//
// Filled once by its loader: map entries are replaced by name, lists are
// appended to.

#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceHandle.h"

#include "foundation/String.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Engine
{
class C2DCollisionData;
class CAnimation;
class CResourcePack;
class CSkinData;
class CSound;
} // namespace Engine

namespace TD
{
class CTDActorTemplate : public Engine::IResource
{
    ZK_DECLARE_TYPE(CTDActorTemplate, Engine::IResource)

    using AnimationHandle = Engine::CTypedResourceHandle<Engine::CAnimation>;
    using SoundHandle = Engine::CTypedResourceHandle<Engine::CSound>;

    // A sound of the actor and whether it plays looped.
    struct SSound
    {
        SoundHandle m_Sound;
        bool m_bLoop = false;
    };

    using AnimationMap = std::map<Base::CString, AnimationHandle>;
    using SoundMap = std::map<Base::CString, SSound>;

    CTDActorTemplate();
    ~CTDActorTemplate() override;
    static CTDActorTemplate* CreateResource() { return new CTDActorTemplate(); }

    // The indices the template's localized texts received in the localizer's
    // table (one per entry read, so an identifier given in two languages
    // appears twice).
    const std::vector<uint32_t>& GetTextIndices() const { return m_TextIndices; }
    void AddTextIndex(uint32_t _uIndex) { m_TextIndices.push_back(_uIndex); }
    // The localized texts as read, kept when there was no table to add them to.
    const std::vector<Engine::CLocalizedTextEntry>& GetTextEntries() const { return m_TextEntries; }
    void SetTextEntries(const std::vector<Engine::CLocalizedTextEntry>& _Entries)
    {
        m_TextEntries = _Entries;
    }

    // The pack of further resources kept loaded with the template.
    const Engine::CTypedResourceHandle<Engine::CResourcePack>& GetExtraData() const { return m_ExtraData; }
    void SetExtraData(const Engine::CTypedResourceHandle<Engine::CResourcePack>& _ExtraData);

    // The animations by name, in byte-wise name order.
    const AnimationMap& GetAnimations() const { return m_Animations; }
    // Stores or replaces the name's animation.
    void AddAnimation(const Base::CString& _strName, const AnimationHandle& _Animation);

    // The animation stored under the whole name (case-sensitive), or a shared
    // empty handle.
    const AnimationHandle& GetAnimation(const Base::CString& _strName) const;

    // The sounds by name, in byte-wise name order.
    const SoundMap& GetSounds() const { return m_Sounds; }
    // Stores or replaces the name's sound.
    void AddSound(const Base::CString& _strName, const SoundHandle& _Sound, bool _bLoop);

    // The sound stored under the name, its loop flag written to *_pLoop when
    // _pLoop is not null; a shared empty handle (and *_pLoop untouched) when
    // there is none.
    const SoundHandle& GetSound(const Base::CString& _strName, bool* _pLoop) const;

    const Engine::CTypedResourceHandle<Engine::CSkinData>& GetSkin() const { return m_Skin; }
    void SetSkin(const Engine::CTypedResourceHandle<Engine::CSkinData>& _Skin);

    // The collision shapes, in skin space.
    const Engine::CTypedResourceHandle<Engine::C2DCollisionData>& GetCollisionData() const
    {
        return m_CollisionData;
    }
    void SetCollisionData(const Engine::CTypedResourceHandle<Engine::C2DCollisionData>& _CollisionData);

    // The name of the actor factory that builds actors from this template.
    const Base::CString& GetClassName() const { return m_strClassName; }
    void SetClassName(const Base::CString& _strClassName) { m_strClassName = _strClassName; }

    // The template of the actor this one spawns.
    const Engine::CTypedResourceHandle<CTDActorTemplate>& GetGeneratedActorTemplate() const
    {
        return m_GeneratedActorTemplate;
    }
    void SetGeneratedActorTemplate(const Engine::CTypedResourceHandle<CTDActorTemplate>& _Template);

private:
    std::vector<uint32_t> m_TextIndices;
    std::vector<Engine::CLocalizedTextEntry> m_TextEntries;
    Engine::CTypedResourceHandle<Engine::CResourcePack> m_ExtraData;
    AnimationMap m_Animations;
    SoundMap m_Sounds;
    Engine::CTypedResourceHandle<Engine::CSkinData> m_Skin;
    Engine::CTypedResourceHandle<Engine::C2DCollisionData> m_CollisionData;
    Base::CString m_strClassName;
    Engine::CTypedResourceHandle<CTDActorTemplate> m_GeneratedActorTemplate;
};
} // namespace TD
