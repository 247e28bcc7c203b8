/*
 * Ties the lifetime of registered instruction sets and their commands to one resource.
 * AddInstructionSet and RemoveInstructionSet keep m_Names in step with the factory, while
 * AddCommand and DeleteCommands manage m_Commands, whose entries the destructor deletes. The
 * factory's nodes point at the same commands, so a set has to leave the factory before its
 * commands go.
 */
#include "ui/ComponentCreationInstructionSet.h"

#include "ui/GuiManager.h"

#include "engine/app/Application.h"

#include <algorithm>
#include <set>

namespace GUI
{
namespace
{
// The application's GUI manager when it is one (no check fails here: a
// resource may be released while another kind of GUI, or none, is installed).
CComponentFactory* FindComponentFactory()
{
    Engine::CApplication* pApplication = Engine::CApplication::GetInstance();
    Engine::IGuiManager* pGui = pApplication ? pApplication->GetGuiManager() : nullptr;
    CGuiManager* pManager = Base::DynamicCast<CGuiManager>(pGui, false);
    return pManager ? pManager->GetComponentFactory() : nullptr;
}

// Gathers into a std::set, so a command held by several nodes appears once; nodes without a
// command add nothing, but their children are still visited.
void CollectCommands(const CGuiInstructionNode* _pNode, std::set<CGuiCommand*>& _Commands)
{
    if (_pNode->GetValue())
        _Commands.insert(_pNode->GetValue());
    for (const CGuiInstructionNode* pChild = _pNode->GetFirstChild(); pChild;
         pChild = pChild->GetNextSibling())
        CollectCommands(pChild, _Commands);
}
} // namespace

CComponentCreationInstructionSet::CComponentCreationInstructionSet() = default;

CComponentCreationInstructionSet::~CComponentCreationInstructionSet()
{
    if (CComponentFactory* pFactory = FindComponentFactory())
    {
        // Passing this as owner leaves alone a set that somebody else has registered under the
        // same name in the meantime.
        for (const Base::CCRCString& Name : m_Names)
            pFactory->UnregisterInstructionSet(Name, this);
    }
    m_Names.clear();
    for (CGuiCommand* pCommand : m_Commands)
        delete pCommand;
    m_Commands.clear();
}

bool CComponentCreationInstructionSet::AddInstructionSet(const Base::CCRCString& _Name,
                                                         const CGuiInstructionNode* _pRoot)
{
    CComponentFactory* pFactory = FindComponentFactory();
    // The false leaves deletion of the commands to this resource; this marks the set as its own
    // for the later UnregisterInstructionSet calls.
    if (!pFactory || !_pRoot || !pFactory->RegisterInstructionSet(_Name, _pRoot, false, this))
        return false;
    m_Names.insert(_Name);
    return true;
}

void CComponentCreationInstructionSet::RemoveInstructionSet(const Base::CCRCString& _Name)
{
    if (!m_Names.erase(_Name))
        return;
    if (CComponentFactory* pFactory = FindComponentFactory())
        pFactory->UnregisterInstructionSet(_Name, this);
}

void CComponentCreationInstructionSet::AddCommand(CGuiCommand* _pCommand)
{
    // The destructor deletes each entry, so a pointer listed twice would be deleted twice.
    if (_pCommand && std::find(m_Commands.begin(), m_Commands.end(), _pCommand) == m_Commands.end())
        m_Commands.push_back(_pCommand);
}

void CComponentCreationInstructionSet::DeleteCommands(const CGuiInstructionNode* _pRoot)
{
    if (!_pRoot)
        return;
    std::set<CGuiCommand*> Commands;
    CollectCommands(_pRoot, Commands);
    for (CGuiCommand* pCommand : Commands)
    {
        // The pointer leaves m_Commands before it is deleted, or the destructor would delete it
        // again. The nodes of the tree keep their stale pointers, so the caller must not use the
        // commands afterwards.
        auto it = std::find(m_Commands.begin(), m_Commands.end(), pCommand);
        if (it != m_Commands.end())
            m_Commands.erase(it);
        delete pCommand;
    }
}
} // namespace GUI
