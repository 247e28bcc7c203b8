/*
 * Stores command trees by name and runs them to build windows. RegisterInstructionSet copies a
 * caller's tree into m_Sets; CreateComponent looks a set up and hands its root to a CCreationWalk,
 * which executes the commands against one shared context and links the windows they make.
 * m_Building lists the sets in progress, to stop a set from building on itself. DestroyComponent
 * takes windows apart again, also a half-built component when a walk throws. A walk reads the
 * stored nodes directly, so a set must not be unregistered while it is being built.
 */
#include "ui/ComponentFactory.h"

#include "ui/CreationCommands.h"
#include "ui/Form.h"
#include "ui/GuiCommandContext.h"
#include "ui/GuiDispatchScope.h"
#include "ui/GuiLog.h"
#include "ui/GuiModule.h"
#include "ui/Window.h"

#include "foundation/Assert.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace GUI
{
namespace
{
Base::CString HexName(const Base::CCRCString& _Name)
{
    // "0x", eight hexadecimal digits and the terminator take 11 of the 16 characters.
    char Text[16];
    std::snprintf(Text, sizeof(Text), "0x%08X", unsigned(_Name.GetValue()));
    return Base::CString(Text);
}

void CollectCommands(const CGuiInstructionNode* _pNode, std::set<CGuiCommand*>& _Commands)
{
    if (_pNode->GetValue())
        _Commands.insert(_pNode->GetValue());
    for (const CGuiInstructionNode* pChild = _pNode->GetFirstChild(); pChild;
         pChild = pChild->GetNextSibling())
        CollectCommands(pChild, _Commands);
}

// The state of one creation walk.
class CCreationWalk
{
public:
    CCreationWalk(const CGuiInstructionNode* _pRoot, const Base::CCRCString& _ComponentName)
        : m_pRoot(_pRoot), m_ComponentName(_ComponentName)
    {
    }

    CWindow* Run()
    {
        try
        {
            // Visit reports through m_pRootWindow, which stays null when the root line makes no
            // window; the result is then null as well.
            Visit(m_pRoot);
        }
        catch (...)
        {
            // Everything made so far hangs under the root window.
            CComponentFactory::DestroyComponent(m_pRootWindow);
            throw;
        }
        return m_pRootWindow;
    }

private:
    void Visit(const CGuiInstructionNode* _pNode)
    {
        CGuiCommand* pCommand = _pNode->GetValue();
        if (!pCommand)
        {
            LogGui("A line of an instruction set has no command: it is skipped with the lines under it",
                   Base::LogLevel::Warning);
            return;
        }
        // Set again for each line, so a change that a command makes to the context's name does not
        // reach the next line.
        m_Context.SetName(m_ComponentName);
        if (pCommand->IsPropertyCommand() && !m_Context.GetCurrentWindow())
        {
            LogGui("A property line of an instruction set has no window to act on: it is skipped",
                   Base::LogLevel::Warning);
        }
        else
        {
            // Whether a line made a window is judged by comparing the context's current window
            // before and after Execute, not by the kind of command.
            CWindow* pBefore = m_Context.GetCurrentWindow();
            pCommand->Execute(m_Context);
            CWindow* pMade = m_Context.GetCurrentWindow();
            if (pMade != pBefore)
            {
                // The current window is now null, so property lines that follow are skipped until
                // another line makes a window.
                if (!pMade)
                    return;
                Record(_pNode, pMade);
            }
        }
        // Without a root window there is nothing to attach children to, and the catch in Run could
        // not reach windows made further down.
        if (_pNode == m_pRoot && !m_pRootWindow)
            return;
        for (const CGuiInstructionNode* pChild = _pNode->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
            Visit(pChild);
    }

    void Record(const CGuiInstructionNode* _pNode, CWindow* _pWindow)
    {
        m_Windows[_pNode] = _pWindow;
        if (_pNode == m_pRoot)
        {
            m_pRootWindow = _pWindow;
            return;
        }
        // Property lines have no entry in m_Windows, so the search climbs past them: a window made
        // under a property line that sits under the root line is attached to the root window. The
        // search ends at the root at the latest, because children are visited only after the root
        // has been recorded.
        for (const CGuiInstructionNode* pAncestor = _pNode->GetParent(); pAncestor;
             pAncestor = pAncestor->GetParent())
        {
            auto it = m_Windows.find(pAncestor);
            if (it != m_Windows.end())
            {
                it->second->AddChildOnEnd(_pWindow);
                return;
            }
        }
    }

    const CGuiInstructionNode* m_pRoot;
    Base::CCRCString m_ComponentName;
    CGuiCommandContext m_Context;
    std::map<const CGuiInstructionNode*, CWindow*> m_Windows;
    CWindow* m_pRootWindow = nullptr;
};
} // namespace

CComponentFactory::CComponentFactory() = default;

CComponentFactory::~CComponentFactory()
{
    Clear();
}

CWindow* CComponentFactory::CreateComponent(const Base::CCRCString& _SetName,
                                            const Base::CCRCString& _ComponentName)
{
    auto it = m_Sets.find(_SetName);
    if (it == m_Sets.end())
        return nullptr;
    // If building A asks for B, m_Building holds A, B; a request for A at that point is found in
    // the list and refused, which ends what would be endless recursion.
    if (std::find(m_Building.begin(), m_Building.end(), _SetName) != m_Building.end())
    {
        LogGui("The instruction set " + HexName(_SetName) + " builds on itself: no component is made",
               Base::LogLevel::Error);
        return nullptr;
    }

    // Pops the name on each way out, including an exception from the walk; otherwise the set would
    // count as being built from then on and could not be created again.
    struct SBuilding
    {
        std::vector<Base::CCRCString>& m_Stack;
        ~SBuilding() { m_Stack.pop_back(); }
    };
    m_Building.push_back(_SetName);
    SBuilding Building{m_Building};

    CWindow* pWindow = CCreationWalk(it->second.m_pRoot, _ComponentName).Run();
    // Set after the walk, so the requested name wins over a name that a line of the set gave the
    // root window.
    if (pWindow)
        pWindow->SetName(_ComponentName);
    return pWindow;
}

void CComponentFactory::DestroyComponent(CWindow* _pWindow)
{
    if (!_pWindow)
        return;
    // A form is taken off its module first, so the module is not left holding a window that is
    // about to be deleted.
    if (CForm* pForm = Base::DynamicCast<CForm>(_pWindow, false))
    {
        if (CGuiModule* pModule = pForm->GetModule())
            pModule->RemoveForm(pForm);
    }
    if (CWindow* pParent = _pWindow->GetParent())
        pParent->RemoveChild(_pWindow);
    // A deferred window keeps its children attached, as this return comes before the loop that
    // destroys them.
    if (CGuiDispatchScope::IsOpen())
    {
        CGuiDispatchScope::Defer(_pWindow);
        return;
    }
    // Each recursive call detaches the child from this window, so GetFirstChild moves on to the
    // next one; the loop depends on that detaching to end.
    while (CWindow* pChild = _pWindow->GetFirstChild())
        DestroyComponent(pChild);
    delete _pWindow;
}

bool CComponentFactory::RegisterInstructionSet(const Base::CCRCString& _Name,
                                               const CGuiInstructionNode* _pRoot, bool _bOwnsCommands,
                                               const void* _pOwner)
{
    // Refused before anything is allocated. On false the commands stay with the caller, whatever
    // _bOwnsCommands says.
    if (!_pRoot || m_Sets.count(_Name))
        return false;
    // Breadth first: each source node's children are appended, in order, to
    // its copy.
    auto* pRoot = new CGuiInstructionNode(_pRoot->GetValue());
    std::vector<std::pair<const CGuiInstructionNode*, CGuiInstructionNode*>> Pending{{_pRoot, pRoot}};
    // Walked by index because Pending grows in the loop. The copies share the command pointers of
    // the source nodes, so the caller may drop its tree afterwards but not the commands.
    for (size_t i = 0; i < Pending.size(); ++i)
    {
        const auto [pSource, pCopy] = Pending[i];
        for (const CGuiInstructionNode* pChild = pSource->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
        {
            auto* pChildCopy = new CGuiInstructionNode(pChild->GetValue());
            pCopy->AddChildOnEnd(pChildCopy);
            Pending.emplace_back(pChild, pChildCopy);
        }
    }
    m_Sets[_Name] = SInstructionSet{pRoot, _bOwnsCommands, _pOwner};
    return true;
}

bool CComponentFactory::RegisterBuiltInInstructions()
{
    const auto Register = [this](const char* _pKeyword, CGuiCommand* _pCommand)
    {
        // A temporary node is enough, since registration copies it. When the keyword is taken, the
        // new command has no owner and is deleted here, so calling RegisterBuiltInInstructions
        // again changes nothing and still returns true.
        CGuiInstructionNode Root(_pCommand);
        if (!RegisterInstructionSet(Base::CCRCString(_pKeyword), &Root, true))
            delete _pCommand;
    };
    // The command class appears in no parameter and cannot be deduced, hence the explicit
    // operator() calls below. The keyword serves both as the set's name and as the name given to
    // the command.
    const auto Make = [&Register]<class TCommand>(const char* _pKeyword)
    { Register(_pKeyword, new TCommand(Base::CCRCString(_pKeyword))); };
    Make.operator()<CButtonCreationCommand>("Button");
    Make.operator()<CURLButtonCreationCommand>("URLButton");
    Make.operator()<CRadioButtonCreationCommand>("RadioButton");
    Make.operator()<CCheckBoxCreationCommand>("CheckBox");
    Make.operator()<CImageCreationCommand>("Image");
    Make.operator()<CBackImageCreationCommand>("BackImage");
    Make.operator()<CFormCreationCommand>("Form");
    Make.operator()<CLinkedFormCreationCommand>("LinkedForm");
    Make.operator()<CInputBoxCreationCommand>("InputBox");
    Make.operator()<CMessageBoxCreationCommand>("MessageBox");
    Make.operator()<CPopupFormCreationCommand>("PopupForm");
    Make.operator()<CTextCreationCommand>("Text");
    Make.operator()<CGaugeCreationCommand>("Gauge");
    Make.operator()<CFrameCreationCommand>("Frame");
    Make.operator()<CScrollableFrameCreationCommand>("ScrollableFrame");
    Make.operator()<CComponentCreationCommand>("Component");
    Make.operator()<CSkinDisplayCreationCommand>("SkinDisplay");
    Make.operator()<CSliderCreationCommand>("Slider");
    Make.operator()<CTextBoxCreationCommand>("TextBox");
    Make.operator()<CScrollBarCreationCommand>("ScrollBar");
    return true;
}

CGuiInstructionNode* CComponentFactory::FindInstructionSet(const Base::CCRCString& _Name) const
{
    auto it = m_Sets.find(_Name);
    ZK_CHECK_AS(it != m_Sets.end(), "it != m_Sets.end()",
                "Instruction set " + HexName(_Name) + " is not registered");
    // The node still belongs to the factory and is gone once the set is unregistered.
    return it->second.m_pRoot;
}

bool CComponentFactory::HasInstructionSet(const Base::CCRCString& _Name) const
{
    return m_Sets.count(_Name) != 0;
}

void CComponentFactory::DeleteSet(SInstructionSet& _Set)
{
    if (_Set.m_bOwnsCommands)
    {
        // The commands are reached through the nodes, so they are collected before the nodes are
        // deleted. The std::set makes sure that a command shared by several nodes is deleted once.
        std::set<CGuiCommand*> Commands;
        CollectCommands(_Set.m_pRoot, Commands);
        for (CGuiCommand* pCommand : Commands)
            delete pCommand;
    }
    // Children before parents.
    _Set.m_pRoot->DeleteAllChildren();
    delete _Set.m_pRoot;
    _Set.m_pRoot = nullptr;
}

void CComponentFactory::UnregisterInstructionSet(const Base::CCRCString& _Name)
{
    auto it = m_Sets.find(_Name);
    if (it == m_Sets.end())
        return;
    // The entry is copied out and erased first, so m_Sets no longer lists the set while its parts
    // are deleted. Clear passes a reference to the map's own key, which erase destroys, so _Name
    // must not be read after that line.
    SInstructionSet Set = it->second;
    m_Sets.erase(it);
    DeleteSet(Set);
}

void CComponentFactory::UnregisterInstructionSet(const Base::CCRCString& _Name, const void* _pOwner)
{
    auto it = m_Sets.find(_Name);
    // Sets registered without an owner carry a null mark, so a resource passing its own address
    // cannot remove them.
    if (it != m_Sets.end() && it->second.m_pOwner == _pOwner)
        UnregisterInstructionSet(_Name);
}

void CComponentFactory::Clear()
{
    // Takes the first entry anew each time, because unregistering erases it and would invalidate
    // an iterator kept across the call.
    while (!m_Sets.empty())
        UnregisterInstructionSet(m_Sets.begin()->first);
}
} // namespace GUI
