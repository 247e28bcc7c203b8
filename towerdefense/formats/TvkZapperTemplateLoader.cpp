/*
 * Reads and writes zapper templates, a format with its own handling of skin, animations and sounds
 * instead of the common actor keys. Load looks up each key under the root and leaves the
 * template's value alone where a key is missing. The sound and effect blocks share one pair of map
 * helpers, which fill and walk the template's maps directly. Save builds the whole document before
 * writing it to the stream.
 */
#include "towerdefense/formats/TvkZapperTemplateLoader.h"

#include "towerdefense/formats/TemplateFormat.h"
#include "towerdefense/formats/ZapperTemplate.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace TD
{
using TemplateFormat::SKey;

namespace
{
// "Skin", "Animations" and "SFX" are also common actor keys, but the "SFX" block differs: here a
// child's name is the map key and its value the resource, with no "FileName" or "Loop" inside.
struct SZapperTemplateKeys
{
    SKey m_Skin{"Skin"};
    SKey m_Animations{"Animations"};
    SKey m_HandCoolDownTime{"HandCoolDownTime"};
    SKey m_GUICoolDownTime{"GUICoolDownTime"};
    SKey m_OverheatTime{"OverheatTime"};
    SKey m_DownTime{"DownTime"};
    SKey m_Trail{"Trail"};
    SKey m_DPS{"DPS"};
    SKey m_SFX{"SFX"};
    SKey m_VFX{"VFX"};
};

const SZapperTemplateKeys& ZapperTemplateKeys()
{
    static const SZapperTemplateKeys s_Keys;
    return s_Keys;
}

// Each child of the block: its value requested, the handle stored under the
// child's name.
template <class TMap> void ReadMap(const Engine::CTvkNode& _Block, TMap& _Map)
{
    using Handle = typename TMap::mapped_type;
    // Assigning through operator[] lets a later child replace an earlier one of the same name, and
    // entries already in the map under other names stay. The untyped handle from LoadReference is
    // converted to the map's own handle type.
    for (const Engine::CTvkNode* pChild = _Block.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        _Map[pChild->GetName()] = Handle(TemplateFormat::LoadReference(*pChild));
}

// One child per valid entry, in name order, valued with the registered name.
template <class TMap> void WriteMap(Engine::CTvkNode& _Root, const SKey& _Key, const TMap& _Map)
{
    // An empty map writes no block. A map with nothing but invalid handles still writes an empty
    // one, from which ReadMap adds nothing.
    if (_Map.empty())
        return;
    Engine::CTvkNode* pBlock = _Root.AddChild(_Key.m_pName);
    for (const auto& [strName, handle] : _Map)
    {
        if (handle.IsValid())
            pBlock->AddChild(strName, TemplateFormat::ResourceNameOf(handle));
    }
}

// Gives the key's number, or the value passed in when the key is missing.
float ReadFloat(const Engine::CTvkNode& _Root, const SKey& _Key, float _fValue)
{
    const Engine::CTvkNode* pNode = TemplateFormat::Find(_Root, _Key);
    return pNode ? TemplateFormat::ReadFloat(*pNode) : _fValue;
}
} // namespace

void CTvkZapperTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                    uint32_t /*_uSize*/)
{
    CZapperTemplate& zapper =
        TemplateOf<CZapperTemplate>(_Handle, "A zapper template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    const Engine::CTvkNode& root = *document.GetRoot();
    const SZapperTemplateKeys& keys = ZapperTemplateKeys();
    using TemplateFormat::Find;

    if (const Engine::CTvkNode* pNode = Find(root, keys.m_Skin))
        zapper.SetSkin(TemplateFormat::LoadTypedReference<Engine::CSkinData>(*pNode));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_Animations))
    {
        for (const Engine::CTvkNode* pChild = pNode->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
            zapper.SetAnimation(pChild->GetName(),
                                TemplateFormat::LoadTypedReference<Engine::CAnimation>(*pChild));
    }
    // Each number's present value is passed as its own fallback: if the down time is 2 and the
    // file has no "DownTime", 2 is read from the template and set again.
    zapper.SetHandCoolDownTime(ReadFloat(root, keys.m_HandCoolDownTime, zapper.GetHandCoolDownTime()));
    zapper.SetGUICoolDownTime(ReadFloat(root, keys.m_GUICoolDownTime, zapper.GetGUICoolDownTime()));
    zapper.SetOverheatTime(ReadFloat(root, keys.m_OverheatTime, zapper.GetOverheatTime()));
    zapper.SetDownTime(ReadFloat(root, keys.m_DownTime, zapper.GetDownTime()));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_Trail))
        zapper.SetTrail(TemplateFormat::LoadTypedReference<Engine::CTrailData>(*pNode));
    zapper.SetDPS(ReadFloat(root, keys.m_DPS, zapper.GetDPS()));
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_SFX))
        ReadMap(*pNode, zapper.GetSounds());
    if (const Engine::CTvkNode* pNode = Find(root, keys.m_VFX))
        ReadMap(*pNode, zapper.GetVfx());
}

Engine::CResourceHandle CTvkZapperTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    // The class must match the one Load casts the handle to.
    return GetResourceManager().GetResource<CZapperTemplate>(_strName);
}

void CTvkZapperTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CZapperTemplate& zapper =
        TemplateOf<CZapperTemplate>(_Handle, "Cannot save an empty zapper template handle");
    Engine::CTvkDocument document;
    Engine::CTvkNode& root = *document.GetRoot();
    const SZapperTemplateKeys& keys = ZapperTemplateKeys();

    if (zapper.GetSkin().IsValid())
        root.AddChild(keys.m_Skin.m_pName, TemplateFormat::ResourceNameOf(zapper.GetSkin()));
    // This block is written even when empty, unlike the sound and effect blocks, which WriteMap
    // leaves out.
    Engine::CTvkNode* pAnimations = root.AddChild(keys.m_Animations.m_pName);
    for (const auto& [strName, animation] : zapper.GetAnimations())
    {
        if (animation.IsValid())
            pAnimations->AddChild(strName, TemplateFormat::FullFileNameOf(animation));
    }
    root.AddChild(keys.m_HandCoolDownTime.m_pName)->SetValueFloat(zapper.GetHandCoolDownTime());
    root.AddChild(keys.m_GUICoolDownTime.m_pName)->SetValueFloat(zapper.GetGUICoolDownTime());
    root.AddChild(keys.m_OverheatTime.m_pName)->SetValueFloat(zapper.GetOverheatTime());
    root.AddChild(keys.m_DownTime.m_pName)->SetValueFloat(zapper.GetDownTime());
    // The damage value comes before the trail here and after it in Load; the loader finds keys by
    // name, so the difference does not matter.
    root.AddChild(keys.m_DPS.m_pName)->SetValueFloat(zapper.GetDPS());
    if (zapper.GetTrail().IsValid())
        root.AddChild(keys.m_Trail.m_pName, TemplateFormat::ResourceNameOf(zapper.GetTrail()));
    // The constant template gives constant maps, which WriteMap accepts because it takes its map
    // by constant reference.
    WriteMap(root, keys.m_SFX, zapper.GetSounds());
    WriteMap(root, keys.m_VFX, zapper.GetVfx());
    document.Write(_Writer);
}
} // namespace TD
