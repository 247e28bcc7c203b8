/*
 * Converts actor templates between their resource object and a Tvk document tree. Load parses the
 * stream into a document and hands its root to ReadTemplate; Save has WriteTemplate fill a fresh
 * document, then writes that document to the stream. The two static methods take a node rather
 * than a stream, so the loader or saver of a derived template can run them on its own document and
 * add further keys beside them. Reader and writer draw their key names from one shared table.
 * Localized texts go through the localizer's table when there is one, and the template then holds
 * indices instead of entries.
 */
#include "towerdefense/formats/TvkTDActorTemplateLoader.h"

#include "towerdefense/formats/TDActorTemplate.h"
#include "towerdefense/formats/TemplateFormat.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/animation/Animation.h"
#include "engine/animation/SkinData.h"
#include "engine/app/Application.h"
#include "engine/resources/LocalizedTexts.h"
#include "engine/resources/Localizer.h"
#include "engine/resources/ResourcePack.h"
#include "engine/resources/TvkDocument.h"
#include "engine/sound/Sound.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <set>
#include <vector>

namespace TD
{
using TemplateFormat::SKey;

namespace
{
// The reader looks nodes up with the SKey itself, the writer names new nodes with its m_pName. The
// strings are the names found in the files, so changing one leaves that key unread in files
// already written.
struct STDActorTemplateKeys
{
    SKey m_Skin{"Skin"};
    SKey m_GeneratedActorTemplate{"GeneratedActorTemplate"};
    SKey m_Animations{"Animations"};
    SKey m_SFX{"SFX"};
    SKey m_FileName{"FileName"};
    SKey m_Loop{"Loop"};
    SKey m_ClassName{"ClassName"};
    SKey m_CollisionData{"CollisionData"};
    SKey m_AdditionnalTexts{"AdditionnalTexts"};
    SKey m_AdditionalResource{"AdditionalResource"};
};

// The table is built on the first call and shared from then on, which avoids relying on the order
// in which static objects of different source files are initialized.
const STDActorTemplateKeys& TDActorTemplateKeys()
{
    static const STDActorTemplateKeys s_Keys;
    return s_Keys;
}

// The localizer's table while it has a valid one, else null.
Engine::CLocalizedTexts* GetTextTable()
{
    // A missing application is treated like a missing localizer: the caller gets null and keeps
    // its entries in the template.
    const Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    const Engine::CLocalizer* pLocalizer = pApplication ? pApplication->GetLocalizer() : nullptr;
    if (!pLocalizer || !pLocalizer->GetLocalizedTexts().IsValid())
        return nullptr;
    return pLocalizer->GetLocalizedTexts().Get();
}

// With a table, the entries move into it and the template keeps the indices that AddText returns.
// Without one, the entries stay in the template, where TextsToWrite finds them again on saving.
void ReadTexts(CTDActorTemplate& _Template, const Engine::CTvkNode& _Node)
{
    std::vector<Engine::CLocalizedTextEntry> entries;
    Engine::ReadLocalizedTexts(_Node, &entries, nullptr);
    Engine::CLocalizedTexts* pTable = GetTextTable();
    if (!pTable)
    {
        _Template.SetTextEntries(entries);
        return;
    }
    for (const Engine::CLocalizedTextEntry& entry : entries)
    {
        // The sign is tested before the cast, because -1 cast to uint32_t would become 4294967295
        // and be stored as an index.
        const int iIndex = pTable->AddText(entry);
        if (iIndex >= 0)
            _Template.AddTextIndex(static_cast<uint32_t>(iIndex));
    }
}

// The entries to write: from the table, for each of the template's indices,
// the entry of every language whose list holds that index; without indices
// (or without a table), the entries kept as read. An index is written once,
// however often it is listed (once per language read), so that a template
// read back lists the same indices.
std::vector<Engine::CLocalizedTextEntry> TextsToWrite(const CTDActorTemplate& _Template)
{
    const Engine::CLocalizedTexts* pTable = GetTextTable();
    if (_Template.GetTextIndices().empty() || !pTable)
        return _Template.GetTextEntries();
    std::vector<Engine::CLocalizedTextEntry> entries;
    std::set<uint32_t> written;
    for (uint32_t uIndex : _Template.GetTextIndices())
    {
        // The second member returned by insert is false for an index already in the set, so the
        // indices 4, 4, 7 are handled as 4, 7.
        if (!written.insert(uIndex).second)
            continue;
        std::vector<Engine::CLocalizedTextEntry> translations;
        pTable->GetTranslations(static_cast<int>(uIndex), translations);
        for (const Engine::CLocalizedTextEntry& entry : translations)
        {
            // An entry passes when its language's list reaches the index: for index 5, a language
            // with 5 texts is left out and one with 6 is kept.
            if (uIndex < pTable->GetTexts(entry.m_iLanguage).size())
                entries.push_back(entry);
        }
    }
    return entries;
}
} // namespace

void CTvkTDActorTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                     uint32_t /*_uSize*/)
{
    // The handle is checked before the stream is read, so a wrong or empty handle is reported
    // before any parsing.
    CTDActorTemplate& actorTemplate =
        TemplateOf<CTDActorTemplate>(_Handle, "An actor template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadTemplate(actorTemplate, *document.GetRoot());
}

Engine::CResourceHandle CTvkTDActorTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    // The class requested here must stay the one Load casts to, or TemplateOf fails its check on
    // the handle.
    return GetResourceManager().GetResource<CTDActorTemplate>(_strName);
}

// A setter runs only when its key is found, so an absent key leaves the template's present value
// in place. This lets the function run on a template that already holds defaults.
void CTvkTDActorTemplateLoader::ReadTemplate(CTDActorTemplate& _Template, const Engine::CTvkNode& _Root)
{
    const STDActorTemplateKeys& keys = TDActorTemplateKeys();
    using TemplateFormat::Find;
    using TemplateFormat::LoadTypedReference;

    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_Skin))
        _Template.SetSkin(LoadTypedReference<Engine::CSkinData>(*pNode));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_GeneratedActorTemplate))
        _Template.SetGeneratedActorTemplate(LoadTypedReference<CTDActorTemplate>(*pNode));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_Animations))
    {
        for (const Engine::CTvkNode* pChild = pNode->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
            _Template.AddAnimation(pChild->GetName(), LoadTypedReference<Engine::CAnimation>(*pChild));
    }
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_SFX))
    {
        // The sound's name is the child's value here, unlike an animation's, which is the child's
        // own name: the saver calls every sound node "Sound".
        for (const Engine::CTvkNode* pChild = pNode->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
        {
            const Engine::CTvkNode* pFile = Find(*pChild, keys.m_FileName);
            if (!pFile)
                continue;
            const Engine::CTvkNode* pLoop = Find(*pChild, keys.m_Loop);
            // A missing "Loop" means false; the null test comes first, so the value is not asked
            // of a null node.
            const bool bLoop = pLoop && Base::ConvertToBool(pLoop->GetValue());
            _Template.AddSound(pChild->GetValue(), LoadTypedReference<Engine::CSound>(*pFile), bLoop);
        }
    }
    // FindRequired still gives null when the key is missing, hence the test; the class name then
    // stays as it was.
    if (const Engine::CTvkNode* pNode = TemplateFormat::FindRequired(_Root, keys.m_ClassName, _Template))
        _Template.SetClassName(pNode->GetValue());
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_CollisionData))
        _Template.SetCollisionData(LoadTypedReference<Engine::C2DCollisionData>(*pNode));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_AdditionnalTexts))
        ReadTexts(_Template, *pNode);
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_AdditionalResource))
    {
        // The pack's name derives from the template's: with the suffix "ExtraData", a template
        // named "Cow" gets the pack "CowExtraData".
        const Engine::CTypedResourceHandle<Engine::CResourcePack> pack =
            Engine::CResourceManager::GetInstance()->GetResource<Engine::CResourcePack>(
                _Template.GetName() + Engine::CResourcePack::NameSuffix);
        // The template and the local handle refer to the same pack, so what is read into it
        // afterwards is reached through the template as well.
        _Template.SetExtraData(pack);
        Engine::ReadResourcePack(pack, *pNode);
    }
}

void CTvkTDActorTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CTDActorTemplate& actorTemplate =
        TemplateOf<CTDActorTemplate>(_Handle, "Cannot save an empty actor template handle");
    Engine::CTvkDocument document;
    WriteTemplate(actorTemplate, *document.GetRoot());
    document.Write(_Writer);
}

// Children are appended, so the order of the statements is the order of the keys in the file.
// Derived savers call this before their own writers to keep the common keys first.
void CTvkTDActorTemplateSaver::WriteTemplate(const CTDActorTemplate& _Template, Engine::CTvkNode& _Root)
{
    const STDActorTemplateKeys& keys = TDActorTemplateKeys();
    using TemplateFormat::FullFileNameOf;

    _Root.AddChild(keys.m_ClassName.m_pName, _Template.GetClassName());
    if (_Template.GetSkin().IsValid())
        _Root.AddChild(keys.m_Skin.m_pName, TemplateFormat::ResourceNameOf(_Template.GetSkin()));
    if (_Template.GetGeneratedActorTemplate().IsValid())
        _Root.AddChild(keys.m_GeneratedActorTemplate.m_pName,
                       FullFileNameOf(_Template.GetGeneratedActorTemplate()));

    // The block is added even without animations; reading it back finds no child and adds nothing.
    Engine::CTvkNode* pAnimations = _Root.AddChild(keys.m_Animations.m_pName);
    for (const auto& [strName, animation] : _Template.GetAnimations())
    {
        if (animation.IsValid())
            pAnimations->AddChild(strName, FullFileNameOf(animation));
    }

    if (!_Template.GetSounds().empty())
    {
        Engine::CTvkNode* pSounds = _Root.AddChild(keys.m_SFX.m_pName);
        for (const auto& [strName, sound] : _Template.GetSounds())
        {
            // Validity is tested per sound, so a list holding nothing but invalid sounds still
            // gives an empty "SFX" block, which the loader reads as no sounds.
            if (!sound.m_Sound.IsValid())
                continue;
            Engine::CTvkNode* pSound = pSounds->AddChild("Sound", strName);
            pSound->AddChild(keys.m_FileName.m_pName, FullFileNameOf(sound.m_Sound));
            pSound->AddChild(keys.m_Loop.m_pName)->SetValueBool(sound.m_bLoop);
        }
    }

    if (_Template.GetCollisionData().IsValid())
        _Root.AddChild(keys.m_CollisionData.m_pName, FullFileNameOf(_Template.GetCollisionData()));

    const std::vector<Engine::CLocalizedTextEntry> texts = TextsToWrite(_Template);
    if (!texts.empty())
        Engine::WriteLocalizedTexts(*_Root.AddChild(keys.m_AdditionnalTexts.m_pName), texts, {});

    const Engine::CTypedResourceHandle<Engine::CResourcePack>& pack = _Template.GetExtraData();
    // Validity is tested first because the arrow operator needs a resource behind the handle.
    if (pack.IsValid() && !pack->IsEmpty())
        Engine::WriteResourcePack(pack, *_Root.AddChild(keys.m_AdditionalResource.m_pName));
}
} // namespace TD
