/*
 * Turns a text tree of instruction lines into trees of GUI commands and registers each under its
 * set name. Load fills the resource behind the handle: it finds the interpreter, reads the whole
 * document, and builds a temporary node tree for each top-level entry, with CommandOf translating
 * a line into a command. The resource takes over each command as soon as it is parsed, while the
 * temporary nodes are dropped once AddInstructionSet has had them copied.
 */
#include "ui/ComponentCreationInstructionsLoader.h"

#include "ui/ComponentCreationInstructionSet.h"
#include "ui/GuiCommandInterpreter.h"
#include "ui/GuiLog.h"
#include "ui/GuiManager.h"

#include "engine/app/Application.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/CRCString.h"
#include "foundation/StreamReader.h"

#include <utility>
#include <vector>

namespace GUI
{
namespace
{
std::vector<Base::CString> Words(const Base::CString& _strText)
{
    std::vector<Base::CString> Pieces;
    _strText.Split(Pieces, " ");
    return Pieces;
}

CGuiCommandInterpreter* FindInterpreter()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::IGuiManager* pGui = pApplication ? pApplication->GetGuiManager() : nullptr;
    CGuiManager* pManager = Base::DynamicCast<CGuiManager>(pGui, false);
    // The factory is tested here too, because a manager without one could parse the commands but
    // register nothing.
    return pManager && pManager->GetComponentFactory() ? pManager->GetGuiCommandInterpreter() : nullptr;
}

// The command of one line, or null.
CGuiCommand* CommandOf(const Engine::CTvkNode& _Node, CGuiCommandInterpreter& _Interpreter)
{
    static const Base::CCRCString s_Type("Type");
    static const Base::CCRCString s_Child("Child");
    Base::CString strLine;
    if (_Node.GetKey() == s_Type || _Node.GetKey() == s_Child)
    {
        const std::vector<Base::CString> Pieces = Words(_Node.GetValue());
        if (Pieces.size() < 2)
        {
            LogGui("The line \"" + _Node.GetName() + " " + _Node.GetValue() +
                       "\" of an instruction file needs two words: it is left out",
                   Base::LogLevel::Warning);
            return nullptr;
        }
        // The value excludes the keyword, so "Type MenuButton Button" gives the pieces
        // "MenuButton" and "Button", and the line becomes "GenericCreationCommand Button". The
        // first piece is used by Load as the set name.
        if (_Node.GetKey() == s_Type)
            strLine = "GenericCreationCommand " + Pieces[1];
        else
        {
            strLine = "GenericCreationCommand " + Pieces[0];
            // "Child Text Text" becomes "GenericCreationCommand Text Text"; with an empty second
            // piece the command line ends after the set, without a trailing blank.
            if (!Pieces[1].IsEmpty())
                strLine += " " + Pieces[1];
        }
    }
    else
        strLine = _Node.GetName() + " " + _Node.GetValue();
    return _Interpreter.ParseCommand(strLine);
}
} // namespace

Engine::CResourceHandle CComponentCreationInstructionsLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CComponentCreationInstructionSet>(_strName);
}

void CComponentCreationInstructionsLoader::Load(const Engine::CResourceHandle& _Handle,
                                                Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    Engine::CTypedResourceHandle<CComponentCreationInstructionSet> Set(_Handle);
    CComponentCreationInstructionSet* pSet = Set.Get();
    if (!pSet)
        return;
    CGuiCommandInterpreter* pInterpreter = FindInterpreter();
    if (!pInterpreter)
    {
        LogGui("The instruction file " + pSet->GetName() +
                   " needs a started GUI manager: nothing is registered",
               Base::LogLevel::Error);
        return;
    }
    Engine::CTvkDocument Document;
    Document.Read(_Reader);
    // Checked before the loop, so that a file cut short is noticed before any of its sets is
    // registered.
    Document.CheckComplete(pSet->GetName());

    for (const Engine::CTvkNode* pTop = Document.GetRoot()->GetFirstChild(); pTop;
         pTop = pTop->GetNextSibling())
    {
        const std::vector<Base::CString> Pieces = Words(pTop->GetValue());
        if (Pieces.empty() || Pieces[0].IsEmpty())
        {
            LogGui("The entry \"" + pTop->GetName() + "\" of the instruction file " + pSet->GetName() +
                       " names no instruction set: it is skipped",
                   Base::LogLevel::Warning);
            continue;
        }

        // The tree of commands, breadth first, with the same shape as the text.
        CGuiInstructionNode Root(CommandOf(*pTop, *pInterpreter));
        // Nodes is declared after Root and so is destroyed first, deleting the child nodes while
        // Root still exists. This also happens when an exception leaves the loop body. The
        // commands are not touched, as they belong to the resource.
        struct SNodes
        {
            CGuiInstructionNode& m_Root;
            ~SNodes() { m_Root.DeleteAllChildren(); }
        } Nodes{Root};
        pSet->AddCommand(Root.GetValue());
        std::vector<std::pair<const Engine::CTvkNode*, CGuiInstructionNode*>> Pending{{pTop, &Root}};
        // Pending grows inside the loop, so it is walked by index and each pair is copied out; a
        // reference or iterator could dangle after emplace_back. For the MenuButton example in the
        // header, entry 0 is the Type line, 1 and 2 are WindowAbsoluteSize and Child, and 3 is
        // TextTextAlign, found while entry 2 is handled.
        for (size_t i = 0; i < Pending.size(); ++i)
        {
            const auto [pText, pNode] = Pending[i];
            for (const Engine::CTvkNode* pChild = pText->GetFirstChild(); pChild;
                 pChild = pChild->GetNextSibling())
            {
                // A line that gave no command still gets a node, so the lines under it keep their
                // place and the creation walk can skip them together.
                auto* pChildNode = new CGuiInstructionNode(CommandOf(*pChild, *pInterpreter));
                pSet->AddCommand(pChildNode->GetValue());
                pNode->AddChildOnEnd(pChildNode);
                Pending.emplace_back(pChild, pChildNode);
            }
        }
        if (!pSet->AddInstructionSet(Base::CCRCString(Pieces[0]), &Root))
        {
            LogGui("The instruction set \"" + Pieces[0] + "\" of " + pSet->GetName() +
                       " is defined already: the first definition is kept",
                   Base::LogLevel::Warning);
            pSet->DeleteCommands(&Root);
        }
    }
}
} // namespace GUI
