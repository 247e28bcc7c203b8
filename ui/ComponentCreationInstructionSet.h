#pragma once

// GUI::CComponentCreationInstructionSet: the resource of one component
// creation instruction file ("tvkzkcci"). Loading the file registers its
// instruction sets in the GUI manager's component factory; the resource keeps
// the names the factory accepted and every command it parsed, and owns those
// commands (the factory owns the nodes of the trees).
//
// A set name that the factory holds already (built in, or defined by another
// file) keeps its first definition: the file's tree under that name is not
// registered, and its commands are deleted at once.
//
// Releasing the resource takes its sets out of the factory, then deletes its
// commands. When the GUI manager or its factory is gone by then (the
// resource outlived the manager's Stop), only the commands are deleted.

#include "ui/ComponentFactory.h"

#include "engine/resources/Resource.h"
#include "foundation/CRCString.h"

#include <set>
#include <vector>

namespace GUI
{
class CComponentCreationInstructionSet : public Engine::IResource
{
    ZK_DECLARE_TYPE(CComponentCreationInstructionSet, Engine::IResource)

    CComponentCreationInstructionSet();
    ~CComponentCreationInstructionSet() override;

    // Registers the tree (not owned; the factory copies it) under the name
    // and records the name; false when the factory refused it (the name is
    // taken, or there is no GUI manager). The commands of the tree are the
    // resource's either way (AddCommand).
    bool AddInstructionSet(const Base::CCRCString& _Name, const CGuiInstructionNode* _pRoot);
    // Takes the set out of the factory (its nodes go, its commands stay with
    // the resource) and forgets the name.
    void RemoveInstructionSet(const Base::CCRCString& _Name);
    // The resource owns the command from now on (null is ignored).
    void AddCommand(CGuiCommand* _pCommand);
    // Deletes the commands of the tree at once (a refused tree).
    void DeleteCommands(const CGuiInstructionNode* _pRoot);

    const std::set<Base::CCRCString>& GetNames() const { return m_Names; }
    size_t GetCommandCount() const { return m_Commands.size(); }

private:
    std::set<Base::CCRCString> m_Names;
    std::vector<CGuiCommand*> m_Commands;
};
} // namespace GUI
