/*
 * Converts modifier data to and from a small text document. Load parses the stream and passes the
 * root to ReadModifier, while Save fills a new document through WriteModifier and then writes it
 * out. The two static methods work on a bare node, so they do not depend on a resource handle or a
 * stream. Reader and writer share the key names only by convention.
 */
#include "game/TvkModifierLoader.h"

#include "game/ModifierData.h"

#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace Game
{
namespace
{
// The keys, in reading and writing order.
struct SKeys
{
    // These names must match the literals in WriteModifier. A key renamed on one side only would
    // still be written, but the reader would not find it and would keep the default.
    Base::CCRCString m_Duration{"Duration"};
    Base::CCRCString m_Modifier{"Modifier"};
    Base::CCRCString m_Permanent{"Permanent"};
    Base::CCRCString m_Benefic{"Benefic"};
    Base::CCRCString m_Absolute{"Absolute"};
    Base::CCRCString m_OnBaseStat{"OnBaseStat"};
    Base::CCRCString m_Type{"Type"};
    Base::CCRCString m_Subtype{"Subtype"};
};

const SKeys& Keys()
{
    // Built on the first call and then reused, so the key objects are not made again for each
    // modifier.
    static const SKeys s_Keys;
    return s_Keys;
}
} // namespace

void CTvkModifierLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                              uint32_t /*_uSize*/)
{
    CModifierData* pData = Base::DynamicCast<CModifierData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A modifier is loaded into no resource");
    Engine::CTvkDocument document;
    document.Read(_Reader);
    ReadModifier(*document.GetRoot(), *pData);
}

Engine::CResourceHandle CTvkModifierLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CModifierData>(_strName);
}

void CTvkModifierLoader::ReadModifier(const Engine::CTvkNode& _Root, CModifierData& _Data)
{
    // Each key is looked up on its own, so the order of the keys in the file does not matter. A
    // setter runs only when its node exists, which leaves the other values untouched.
    const SKeys& keys = Keys();
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Duration))
        _Data.SetDuration(Base::ConvertToFloat(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Modifier))
        _Data.SetFactor(Base::ConvertToFloat(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Permanent))
        _Data.SetPermanent(Base::ConvertToBool(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Benefic))
        _Data.SetBenefic(Base::ConvertToBool(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Absolute))
        _Data.SetAbsolute(Base::ConvertToBool(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_OnBaseStat))
        _Data.SetOnBaseStat(Base::ConvertToBool(pNode->GetValue()));
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Type))
        _Data.SetType(pNode->GetValue());
    // The text is parsed as unsigned and cast back to signed, mirroring the cast in WriteModifier.
    if (const Engine::CTvkNode* pNode = _Root.FindNode(keys.m_Subtype))
        _Data.SetSubtype(static_cast<int32_t>(Base::ConvertToUInt(pNode->GetValue())));
}

void CTvkModifierSaver::Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CModifierData* pData = Base::DynamicCast<CModifierData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Cannot save an empty modifier handle");
    // The root is filled before anything reaches the stream, since Write puts out the document as
    // it stands.
    Engine::CTvkDocument document;
    WriteModifier(*pData, *document.GetRoot());
    document.Write(_Writer);
}

void CTvkModifierSaver::WriteModifier(const CModifierData& _Data, Engine::CTvkNode& _Root)
{
    _Root.AddChild("Duration")->SetValueFloat(_Data.GetDuration());
    _Root.AddChild("Modifier")->SetValueFloat(_Data.GetFactor());
    _Root.AddChild("Permanent")->SetValueBool(_Data.IsPermanent());
    _Root.AddChild("Benefic")->SetValueBool(_Data.IsBenefic());
    _Root.AddChild("Absolute")->SetValueBool(_Data.IsAbsolute());
    _Root.AddChild("OnBaseStat")->SetValueBool(_Data.IsOnBaseStat());
    _Root.AddChild("Type", _Data.GetType());
    // The cast keeps the bit pattern of a negative subtype: -1 is passed on as 4294967295.
    _Root.AddChild("Subtype")->SetValueUInt(static_cast<uint32_t>(_Data.GetSubtype()));
}
} // namespace Game
