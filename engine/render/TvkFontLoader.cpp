/*
 * Turns a bitmap font's text tree into a CZKFont and back. Loading reads the whole document,
 * checks that its blocks are closed, sets the material, adds the characters one by one and then
 * passes the style flags and size to the font's Create. Saving builds the same nodes from the font
 * and writes the tree at the end, so the node names on both sides must stay the same.
 */
#include "engine/render/TvkFontLoader.h"

#include "engine/render/ZKFont.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <vector>

namespace Engine
{
namespace
{
constexpr uint8_t DefaultSize = 10;

// "x y": the first two pieces split at every blank; missing ones read as 0.
void ReadCorner(const CTvkNode* _pNode, uint32_t& _uX, uint32_t& _uY)
{
    // Both start at 0, so a missing node or a missing number leaves a defined value.
    _uX = 0;
    _uY = 0;
    if (!_pNode)
        return;
    std::vector<Base::CString> pieces;
    _pNode->GetValue().Split(pieces, " ");
    if (pieces.size() > 0)
        _uX = Base::ConvertToUInt(pieces[0]);
    if (pieces.size() > 1)
        _uY = Base::ConvertToUInt(pieces[1]);
}

Base::CString WriteCorner(uint32_t _uX, uint32_t _uY)
{
    return Base::ConvertToString(_uX) + " " + Base::ConvertToString(_uY);
}
} // namespace

CResourceHandle CTvkFontLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CZKFont>(_strName);
}

void CTvkFontLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    CTypedResourceHandle<CZKFont> font(_Handle);
    CTvkDocument document;
    document.Read(_Reader);
    // Checked before the font gets its material or characters.
    document.CheckComplete(font->GetName());
    const CTvkNode* pRoot = document.GetRoot();

    bool bItalic = false;
    bool bBold = false;
    uint8_t uSize = DefaultSize;
    // The saver writes an empty value for a font without a material, so empty is treated like
    // absent and nothing is loaded.
    if (const CTvkNode* pMaterial = pRoot->FindNode("Material"); pMaterial && !pMaterial->GetValue().IsEmpty())
        font->SetMaterial(GetResourceManager().LoadResource(pMaterial->GetValueString()));
    if (const CTvkNode* pBold = pRoot->FindNode("Bold"))
        bBold = Base::ConvertToBool(pBold->GetValue());
    if (const CTvkNode* pItalic = pRoot->FindNode("Italic"))
        bItalic = Base::ConvertToBool(pItalic->GetValue());
    // The cast keeps the low 8 bits: 300 becomes 44.
    if (const CTvkNode* pSize = pRoot->FindNode("Size"))
        uSize = uint8_t(Base::ConvertToUInt(pSize->GetValue()));

    if (const CTvkNode* pChars = pRoot->FindNode("Chars"))
    {
        for (const CTvkNode* pChar = pChars->GetFirstChild(); pChar; pChar = pChar->GetNextSibling())
        {
            CFontCharacter character;
            // Reduced to the low 8 bits, so 233 and -23 name the same character.
            character.m_cCharacter = char(uint8_t(uint32_t(Base::ConvertToInt(pChar->GetValue()))));
            ReadCorner(pChar->FindNode("RectMin"), character.m_uLeft, character.m_uTop);
            ReadCorner(pChar->FindNode("RectMax"), character.m_uRight, character.m_uBottom);
            font->AddCharacter(character);
        }
    }
    font->Create(bItalic, bBold, uSize);
}

void CTvkFontSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    CTypedResourceHandle<CZKFont> font(_Handle);
    CTvkDocument document;
    CTvkNode* pRoot = document.GetRoot();

    Base::CString strMaterial;
    // The loader hands this text to LoadResource, so a valid file name is preferred and the
    // resource name is the fallback.
    if (const CMaterial* pMaterial = font->GetMaterial().Get())
        strMaterial = pMaterial->GetFileName().IsValid() ? pMaterial->GetFileName().GetFullFileName()
                                                         : pMaterial->GetName();
    pRoot->AddChild("Material", strMaterial);
    pRoot->AddChild("Bold")->SetValueBool(font->IsBold());
    pRoot->AddChild("Italic")->SetValueBool(font->IsItalic());
    pRoot->AddChild("Size")->SetValueUInt(font->GetSize());
    CTvkNode* pChars = pRoot->AddChild("Chars");
    for (uint32_t i = 0; i < font->GetCharacterCount(); ++i)
    {
        const CFontCharacter& character = font->GetCharacter(i);
        CTvkNode* pChar = pChars->AddChild("Char");
        // Through uint8_t a code above 127 is written as a positive number, 233 rather than -23
        // where char is signed; the loader turns it back into the same character.
        pChar->SetValueUInt(uint8_t(character.m_cCharacter));
        pChar->AddChild("RectMin", WriteCorner(character.m_uLeft, character.m_uTop));
        pChar->AddChild("RectMax", WriteCorner(character.m_uRight, character.m_uBottom));
    }
    document.Write(_Writer);
}
} // namespace Engine
