#pragma once

// The "tvkzkcci" format of component creation instruction files: a text tree
// whose top-level nodes each define one instruction set, named by the first
// word of the node's value; the node is the set's root line and its children,
// recursively, the rest of the tree, in file order.
//
// Lines (words split at single blanks; names compared exactly):
//   Type <set> <base>          builds a component from the base set, named
//                              like the component being built
//                              ("GenericCreationCommand <base>")
//   Child <set> <name>         builds a child component from the set under
//                              the name, or, when the name is empty, under
//                              the name of the component being built
//                              ("GenericCreationCommand <set> [<name>]")
//   <keyword> <value>          a GUI keyword line: a property of the current
//                              window or the creation of a window
// Words after the second are ignored. For example:
//
//     Type MenuButton Button
//     {
//         WindowAbsoluteSize 200 40
//         Child Text Text
//         {
//             TextTextAlign Centered
//         }
//     }
//
// A file cut short, ending inside a block, fails the check naming the file
// and the block's line. Any other broken file loads what it can, with a
// Warning for each line left out: a
// "Type" or "Child" value of fewer than two words leaves its line without a
// command (the walk passes over it), a top-level node with an empty value is
// skipped, and a line with an unknown keyword has no command ("Command <line>
// does not exist"). Without a started GUI manager nothing is registered.
//
// GUI::CComponentCreationInstructionsLoader fills a
// CComponentCreationInstructionSet (see there for the names and commands it
// keeps); the GUI manager registers it under "tvkzkcci".

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"

namespace GUI
{
class CComponentCreationInstructionsLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CComponentCreationInstructionsLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;
};

using CComponentCreationInstructionsLoaderFactory =
    Engine::CTypedResourceLoaderFactory<CComponentCreationInstructionsLoader>;
} // namespace GUI
