/*
 * Reads a material's texture, UV rectangle and flags from a text tree and writes them back.
 * Loading goes node by node: a missing texture or UV number is logged and loading goes on, so the
 * material still gets the rest. The texture is requested from the resource manager along the way.
 * Saving builds the whole tree first and writes it in one go at the end.
 */
#include "engine/render/TvkMaterialLoader.h"

#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/Conversions.h"
#include "foundation/Logger.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <vector>

namespace Engine
{
namespace
{
void LogError(const CResourceHandle& _Handle, const Base::CString& _strText)
{
    // A handle without a resource gives an empty name, so the message is still logged.
    const Base::CString strName = _Handle.Get() ? _Handle.Get()->GetName() : Base::CString();
    Base::CLogger::GetInstance().Log(Base::CString("Material ") + strName + ": " + _strText,
                                     Base::LogLevel::Error);
}
} // namespace

uint32_t CTvkMaterialLoader::FlagsFromText(const Base::CString& _strText)
{
    std::vector<Base::CString> Pieces;
    _strText.Split(Pieces, "|");
    // The bits are combined with OR, so a repeated "Additive" changes nothing and a text without
    // it gives 0.
    uint32_t uFlags = 0;
    for (const Base::CString& strPiece : Pieces)
        if (strPiece == "Additive")
            uFlags |= MaterialFlag::Additive;
    return uFlags;
}

Base::CString CTvkMaterialLoader::FlagsToText(uint32_t _uFlags)
{
    return (_uFlags & MaterialFlag::Additive) ? Base::CString("Additive") : Base::CString();
}

CResourceHandle CTvkMaterialLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CMaterial>(_strName);
}

void CTvkMaterialLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                              uint32_t /*_uSize*/)
{
    CTypedResourceHandle<CMaterial> Material(_Handle);
    CMaterial* pMaterial = Material.Get();
    // Returns before the reader is touched.
    if (!pMaterial)
        return;
    CTvkDocument Document;
    Document.Read(_Reader);
    const CTvkNode* pRoot = Document.GetRoot();

    const CTvkNode* pDiffuse = pRoot->FindNode("Diffuse");
    // An empty value counts as missing: the saver writes one for a material without a texture, so
    // loading that file logs the error below.
    if (pDiffuse && !pDiffuse->GetValue().IsEmpty())
    {
        CTypedResourceHandle<CTexture> Texture(GetResourceManager().LoadResource(pDiffuse->GetValueString()));
        pMaterial->SetTexture(Texture);
    }
    else
        LogError(_Handle, "no \"Diffuse\" texture");

    const CTvkNode* pUV = pRoot->FindNode("UV");
    float Numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Base::CString> Pieces;
    if (pUV)
        pUV->GetValue().Split(Pieces, " ");
    // Pieces after the fourth are ignored; numbers not given stay 0, so "0 0 1" leaves the bottom
    // at 0.
    for (size_t i = 0; i < 4 && i < Pieces.size(); ++i)
        Numbers[i] = Base::ConvertToFloat(Pieces[i]);
    // Also reached without a "UV" node, since Pieces is then empty; the rectangle is set below
    // either way.
    if (Pieces.size() < 4)
        LogError(_Handle, pUV ? "\"UV\" needs four numbers" : "no \"UV\" rectangle");
    pMaterial->SetUVTopLeft(Maths::CFloat2(Numbers[0], Numbers[1]));
    pMaterial->SetUVBottomRight(Maths::CFloat2(Numbers[2], Numbers[3]));

    // Without the node SetFlags is not called and the material keeps the flags it has.
    if (const CTvkNode* pFlags = pRoot->FindNode("Flags"))
        pMaterial->SetFlags(FlagsFromText(pFlags->GetValue()));
}

void CTvkMaterialSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    CTypedResourceHandle<CMaterial> Material(_Handle);
    const CMaterial* pMaterial = Material.Get();
    if (!pMaterial)
        return;
    CTvkDocument Document;
    CTvkNode* pRoot = Document.GetRoot();
    const CTexture* pTexture = pMaterial->GetTexture().Get();
    pRoot->AddChild("Diffuse", pTexture ? pTexture->GetName() : Base::CString());
    const Maths::CFloat2& TopLeft = pMaterial->GetUVTopLeft();
    const Maths::CFloat2& BottomRight = pMaterial->GetUVBottomRight();
    // Left, top, right, bottom: the loader takes the numbers by position, so the order must match.
    pRoot->AddChild("UV", Base::ConvertToString(TopLeft.x) + " " + Base::ConvertToString(TopLeft.y) + " " +
                              Base::ConvertToString(BottomRight.x) + " " +
                              Base::ConvertToString(BottomRight.y));
    if (pMaterial->GetFlags() != 0)
        pRoot->AddChild("Flags", CTvkMaterialLoader::FlagsToText(pMaterial->GetFlags()));
    Document.Write(_Writer);
}
} // namespace Engine
