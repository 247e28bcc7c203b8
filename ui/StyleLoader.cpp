/*
 * Reads a style sheet's text tree into the CStyle behind the given handle. Load takes the
 * instruction file first, then the fonts, then the classes; fonts must precede classes, because a
 * class can name its font by the alias given there. ReadProperties fills classes and state classes
 * alike and resolves their images and fonts through HeldOrLoaded. Each finished class is handed to
 * the style, which then owns it.
 */
#include "ui/StyleLoader.h"

#include "ui/ComponentCreationInstructionSet.h"
#include "ui/GuiLog.h"
#include "ui/GuiManager.h"
#include "ui/Orientation.h"
#include "ui/Style.h"
#include "ui/StyleClass.h"
#include "ui/StyleStateClass.h"
#include "ui/TextAlign.h"
#include "ui/WindowState.h"

#include "engine/app/Application.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"
#include "foundation/StreamReader.h"

#include <vector>

namespace GUI
{
namespace
{
void Warn(const CStyle& _Style, const Base::CString& _strText)
{
    LogGui("Style sheet " + _Style.GetName() + ": " + _strText, Base::LogLevel::Warning);
}

// The resource held under the name, else the file of that name, loaded; a
// name that is neither gives an invalid handle and a Warning.
Engine::CResourceHandle HeldOrLoaded(const CStyle& _Style, Engine::CResourceManager& _Manager,
                                     const Base::CString& _strName)
{
    // Held names are tried first, because a font alias need not be a valid file name.
    Engine::CResourceHandle Handle = _Manager.GetResource(_strName);
    if (Handle.IsValid())
        return Handle;
    if (!Base::CFileName::IsValidText(_strName))
    {
        Warn(_Style, "\"" + _strName + "\" is neither a resource nor a file name: it is left out");
        return Engine::CResourceHandle();
    }
    return _Manager.LoadResource(Base::CFileName(_strName));
}

// The properties of a class or state class, among the node's children.
void ReadProperties(const CStyle& _Style, CStyleClass& _Class, const Engine::CTvkNode& _Node,
                    Engine::CResourceManager& _Manager)
{
    // An absent or empty image or font leaves the handle unset, without a Warning. The other
    // properties keep the default of CStyleClass only when their node is absent; an empty value
    // still goes to the conversion.
    if (const Engine::CTvkNode* pImage = _Node.FindChild("Image"); pImage && !pImage->GetValue().IsEmpty())
        _Class.SetImage(HeldOrLoaded(_Style, _Manager, pImage->GetValue()));
    if (const Engine::CTvkNode* pFont = _Node.FindChild("Font"); pFont && !pFont->GetValue().IsEmpty())
        _Class.SetFont(HeldOrLoaded(_Style, _Manager, pFont->GetValue()));
    if (const Engine::CTvkNode* pOrientation = _Node.FindChild("Orientation"))
        _Class.SetOrientation(Orientation::FromString(pOrientation->GetValue()));
    if (const Engine::CTvkNode* pSize = _Node.FindChild("FontSize"))
        _Class.SetFontSize(Base::ConvertToFloat(pSize->GetValue()));
    if (const Engine::CTvkNode* pAlign = _Node.FindChild("TextAlign"))
        _Class.SetTextAlign(TextAlign::FromString(pAlign->GetValue()));
    if (const Engine::CTvkNode* pFore = _Node.FindChild("ForeColor"))
        _Class.SetForeColor(Maths::ConvertToColor(pFore->GetValue()));
    if (const Engine::CTvkNode* pBack = _Node.FindChild("BackColor"))
        _Class.SetBackColor(Maths::ConvertToColor(pBack->GetValue()));
}

// Without an application there is no manager to cast, so Load tests the result before using it.
CGuiManager* FindGuiManager()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::IGuiManager* pGui = pApplication ? pApplication->GetGuiManager() : nullptr;
    return Base::DynamicCast<CGuiManager>(pGui, false);
}
} // namespace

Engine::CResourceHandle CStyleLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CStyle>(_strName);
}

void CStyleLoader::Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                        uint32_t /*_uSize*/)
{
    Engine::CTypedResourceHandle<CStyle> StyleHandle(_Handle);
    CStyle* pStyle = StyleHandle.Get();
    // Without a style object the load ends before anything is read from the stream.
    if (!pStyle)
        return;
    Engine::CResourceManager& Manager = GetResourceManager();
    Engine::CTvkDocument Document;
    Document.Read(_Reader);
    Document.CheckComplete(pStyle->GetName());
    const Engine::CTvkNode* pRoot = Document.GetRoot();

    const Engine::CTvkNode* pInstructions = pRoot->FindNode("CreationInstructionSet");
    if (!pInstructions || pInstructions->GetValue().IsEmpty())
        Warn(*pStyle, "no \"CreationInstructionSet\": the sheet has no instruction file");
    else if (!Base::CFileName::IsValidText(pInstructions->GetValue()))
        Warn(*pStyle,
             "\"" + pInstructions->GetValue() + "\" is not a file name: the sheet has no instruction file");
    else
        pStyle->SetCreationInstructionSet(Manager.LoadResource(Base::CFileName(pInstructions->GetValue())));

    if (const Engine::CTvkNode* pFonts = pRoot->FindNode("Fonts"))
    {
        CGuiManager* pGui = FindGuiManager();
        for (const Engine::CTvkNode* pFont = pFonts->GetFirstChild(); pFont; pFont = pFont->GetNextSibling())
        {
            // The node's key is not part of its value: "Font Main Fonts\Main.tvkfont" gives the
            // words "Main" and "Fonts\Main.tvkfont". Words after the second are ignored, so a file
            // name here cannot contain a space.
            std::vector<Base::CString> Words;
            pFont->GetValue().Split(Words, " ");
            if (Words.size() < 2 || Words[0].IsEmpty() || !Base::CFileName::IsValidText(Words[1]))
            {
                Warn(*pStyle,
                     "the font \"" + pFont->GetValue() + "\" needs an alias and a file: it is left out");
                continue;
            }
            Engine::CTypedResourceHandle<Engine::CFont> Font(Manager.LoadResource(Base::CFileName(Words[1])));
            // From here on HeldOrLoaded finds the font by its alias, which the classes below rely
            // on.
            Manager.RenameResource(Font, Words[0]);
            // The local handle goes away at the end of each pass, so the GUI manager is given the
            // font to keep.
            if (pGui)
                pGui->AddFont(Font);
        }
    }

    const Engine::CTvkNode* pClasses = pRoot->FindNode("Classes");
    if (!pClasses)
    {
        Warn(*pStyle, "no \"Classes\": the sheet defines no class");
        // The instruction file and fonts already taken stay in place.
        return;
    }
    for (const Engine::CTvkNode* pNode = pClasses->GetFirstChild(); pNode; pNode = pNode->GetNextSibling())
    {
        // Nothing owns the class until AddClass below, hence the try block around the reading.
        auto* pClass = new CStyleClass(Base::CCRCString(pNode->GetName()));
        try
        {
            ReadProperties(*pStyle, *pClass, *pNode, Manager);
            if (const Engine::CTvkNode* pStates = pNode->FindNode("States"))
            {
                for (const Engine::CTvkNode* pState = pStates->GetFirstChild(); pState;
                     pState = pState->GetNextSibling())
                {
                    // The bits come from the node's value; its key is not used. The state class
                    // carries the name of its parent class.
                    auto* pStateClass =
                        new CStyleStateClass(pClass->GetName(), WindowState::FromString(pState->GetValue()));
                    // Added before its properties are read: if that reading throws, deleting
                    // pClass deletes this state class too. As each one goes to the front,
                    // FindStateClass meets the state listed last in the sheet first.
                    pClass->AddStateClass(pStateClass);
                    ReadProperties(*pStyle, *pStateClass, *pState, Manager);
                }
            }
        }
        catch (...)
        {
            // This also deletes the state classes already in its list. Classes added to the style
            // in earlier passes stay there.
            delete pClass;
            throw;
        }
        // Ownership passes outside the try block, so the handler above cannot delete a class that
        // the style already holds.
        pStyle->AddClass(pClass);
    }
}
} // namespace GUI
