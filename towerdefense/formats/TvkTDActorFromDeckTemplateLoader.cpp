/*
 * Adds the deck keys to the common actor template keys, and completes the format for deck objects,
 * which have no others. Reading looks up each key by name and changes the template only for keys
 * that are present. The seven text identifiers are not handled one by one: a table pairs each key
 * with a getter and a setter, and both directions loop over it. Loading and saving a deck object
 * run the common part first, then the deck part, on the same root node.
 */
#include "towerdefense/formats/TvkTDActorFromDeckTemplateLoader.h"

#include "towerdefense/field/TileFlag.h"
#include "towerdefense/formats/DeckObjectTemplate.h"
#include "towerdefense/formats/TemplateFormat.h"

#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <array>

namespace TD
{
using TemplateFormat::SKey;

namespace
{
// Shared by reading and writing, so a name changed here changes in both directions.
struct STDActorFromDeckTemplateKeys
{
    SKey m_CoolDownDuration{"CoolDownDuration"};
    SKey m_Cost{"Cost"};
    SKey m_DeckPreview{"DeckPreview"};
    SKey m_CanBeBuiltOn{"CanBeBuiltOn"};
    SKey m_BuiltOnEmptyTile{"BuiltOnEmptyTile"};
    SKey m_CannotBeBuiltOn{"CannotBeBuiltOn"};
    SKey m_ModifiersToPlace{"ModifiersToPlace"};
    SKey m_NameIdentifier{"NameIdentifier"};
    SKey m_DescriptionIdentifier{"DescriptionIdentifier"};
    SKey m_DamageIdentifier{"DamageIdentifier"};
    SKey m_RangeIdentifier{"RangeIdentifier"};
    SKey m_RateIdentifier{"RateIdentifier"};
    SKey m_CooldownIdentifier{"CooldownIdentifier"};
    SKey m_CostIdentifier{"CostIdentifier"};
};

const STDActorFromDeckTemplateKeys& TDActorFromDeckTemplateKeys()
{
    static const STDActorFromDeckTemplateKeys s_Keys;
    return s_Keys;
}

// The seven identifiers with their accessors, in file order.
struct SIdentifier
{
    // Points into the static key table, which outlives every use of this entry.
    const SKey* m_pKey;
    // Pointers to member functions, which let one loop serve all the identifiers.
    const Base::CString& (CTDActorFromDeckTemplate::*m_pGet)() const;
    void (CTDActorFromDeckTemplate::*m_pSet)(const Base::CString&);
};

const std::array<SIdentifier, 7>& Identifiers()
{
    using C = CTDActorFromDeckTemplate;
    const STDActorFromDeckTemplateKeys& keys = TDActorFromDeckTemplateKeys();
    // The order of the rows is the order in the saved file. The size must follow the number of
    // rows: with a larger size, the extra entries would hold null pointers, which both loops would
    // dereference.
    static const std::array<SIdentifier, 7> s_Identifiers = {{
        {&keys.m_NameIdentifier, &C::GetNameIdentifier, &C::SetNameIdentifier},
        {&keys.m_DescriptionIdentifier, &C::GetDescriptionIdentifier, &C::SetDescriptionIdentifier},
        {&keys.m_DamageIdentifier, &C::GetDamageIdentifier, &C::SetDamageIdentifier},
        {&keys.m_RangeIdentifier, &C::GetRangeIdentifier, &C::SetRangeIdentifier},
        {&keys.m_RateIdentifier, &C::GetRateIdentifier, &C::SetRateIdentifier},
        {&keys.m_CooldownIdentifier, &C::GetCooldownIdentifier, &C::SetCooldownIdentifier},
        {&keys.m_CostIdentifier, &C::GetCostIdentifier, &C::SetCostIdentifier},
    }};
    return s_Identifiers;
}
} // namespace

void CTvkTDActorFromDeckTemplateLoader::ReadDeckFields(CTDActorFromDeckTemplate& _Template,
                                                       const Engine::CTvkNode& _Root)
{
    const STDActorFromDeckTemplateKeys& keys = TDActorFromDeckTemplateKeys();
    using TemplateFormat::Find;

    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_CoolDownDuration))
        _Template.SetCoolDownDuration(TemplateFormat::ReadFloat(*pNode, 0.0f));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_Cost))
        _Template.SetCost(Base::ConvertToUInt(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_DeckPreview))
        _Template.SetDeckPreview(TemplateFormat::LoadTypedReference<Engine::CMaterial>(*pNode));
    // The flags join those the template already has, so a file can add a tile flag but not take
    // one away. The same holds for CannotBeBuiltOn below.
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_CanBeBuiltOn))
        _Template.AddCanBeBuiltOn(TileFlagsFromString(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_BuiltOnEmptyTile))
        _Template.SetBuiltOnEmptyTile(Base::ConvertToBool(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_CannotBeBuiltOn))
        _Template.AddCannotBeBuiltOn(TileFlagsFromString(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = Find(_Root, keys.m_ModifiersToPlace))
    {
        // Each child gives one modifier, in file order, and its name is not compared here. Since
        // they are appended, reading twice into one template would list them twice.
        for (const Engine::CTvkNode* pChild = pNode->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
            _Template.AddModifierToPlace(TemplateFormat::LoadTypedReference<Game::CModifierData>(*pChild));
    }
    for (const SIdentifier& identifier : Identifiers())
    {
        // The parentheses are required, as a call binds tighter than the member pointer operator.
        // A key present with an empty value still replaces the identifier.
        if (const Engine::CTvkNode* pNode = Find(_Root, *identifier.m_pKey))
            (_Template.*identifier.m_pSet)(pNode->GetValue());
    }
}

void CTvkTDActorFromDeckTemplateSaver::WriteDeckFields(const CTDActorFromDeckTemplate& _Template,
                                                       Engine::CTvkNode& _Root)
{
    const STDActorFromDeckTemplateKeys& keys = TDActorFromDeckTemplateKeys();

    // The order differs from the one in ReadDeckFields, which has no effect on loading because
    // each key is searched by name.
    _Root.AddChild(keys.m_Cost.m_pName)->SetValueUInt(_Template.GetCost());
    _Root.AddChild(keys.m_CoolDownDuration.m_pName)->SetValueFloat(_Template.GetCoolDownDuration());
    if (_Template.GetDeckPreview().IsValid())
        _Root.AddChild(keys.m_DeckPreview.m_pName,
                       TemplateFormat::FullFileNameOf(_Template.GetDeckPreview()));
    // Written even when no flag is set, unlike the preview, the modifiers and the identifiers,
    // which are left out when they have nothing to say.
    _Root.AddChild(keys.m_CanBeBuiltOn.m_pName, TileFlagsToString(_Template.GetCanBeBuiltOn()));
    _Root.AddChild(keys.m_CannotBeBuiltOn.m_pName, TileFlagsToString(_Template.GetCannotBeBuiltOn()));
    _Root.AddChild(keys.m_BuiltOnEmptyTile.m_pName)->SetValueBool(_Template.IsBuiltOnEmptyTile());
    if (!_Template.GetModifiersToPlace().empty())
    {
        Engine::CTvkNode* pModifiers = _Root.AddChild(keys.m_ModifiersToPlace.m_pName);
        for (const CTDActorFromDeckTemplate::ModifierHandle& modifier : _Template.GetModifiersToPlace())
        {
            // Invalid handles are skipped, so a list holding nothing else leaves a block without
            // children, which reads back as no modifiers.
            if (modifier.IsValid())
                pModifiers->AddChild("Modifier", TemplateFormat::FullFileNameOf(modifier));
        }
    }
    for (const SIdentifier& identifier : Identifiers())
    {
        // An empty identifier gets no key. A newly created template keeps its initial text for it
        // when the file is read.
        const Base::CString& strIdentifier = (_Template.*identifier.m_pGet)();
        if (!strIdentifier.IsEmpty())
            _Root.AddChild(identifier.m_pKey->m_pName, strIdentifier);
    }
}

void CTvkObjectTemplateLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                    uint32_t /*_uSize*/)
{
    CDeckObjectTemplate& objectTemplate =
        TemplateOf<CDeckObjectTemplate>(_Handle, "A deck object template is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    // Both calls are needed: ReadTemplate fills the common fields and does not reach the deck
    // keys.
    ReadTemplate(objectTemplate, *document.GetRoot());
    ReadDeckFields(objectTemplate, *document.GetRoot());
}

Engine::CResourceHandle CTvkObjectTemplateLoader::CreateHandle(const Base::CString& _strName)
{
    // Must name the same type that Load asks TemplateOf for.
    return GetResourceManager().GetResource<CDeckObjectTemplate>(_strName);
}

void CTvkObjectTemplateSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CDeckObjectTemplate& objectTemplate =
        TemplateOf<CDeckObjectTemplate>(_Handle, "Cannot save an empty deck object template handle");
    Engine::CTvkDocument document;
    WriteTemplate(objectTemplate, *document.GetRoot());
    // This call is virtual, so a derived saver that overrides it changes what is written here.
    // ReadDeckFields is static and has no such hook, so a matching reader has to call its own
    // function.
    WriteDeckFields(objectTemplate, *document.GetRoot());
    // The stream is written only once both parts are in the tree.
    document.Write(_Writer);
}
} // namespace TD
