#pragma once

// GUI::CComponentFactory: the named instruction sets of the GUI and the walk
// that builds a component from one.
//
// An instruction set is a tree of GUI commands (one node per line; a node
// whose line failed to parse holds no command), kept under its name's CRC.
// The factory owns the nodes of every tree it holds; it owns the commands of
// the trees registered in code (the built-in sets, the game's), but not those
// of trees that an instruction file registers (the file's resource deletes
// them).
//
// The creation walk runs the tree depth first, each node before its children.
// A command that changes the context's current window made a window: the
// window is appended to the window of the nearest ancestor node that made one
// (the root's window is the component). Otherwise the line set a property of
// the current window, which is the window made most recently in the walk, not
// necessarily the parent line's. The root window takes the component name.
// Lines that cannot run are passed over, never dereferencing null:
// - a node without a command is skipped with its subtree (Warning);
// - a property line while there is no current window is skipped (Warning);
//   its children still run;
// - a creation line that yields no window skips its subtree;
// - a root line that makes no window gives no component.
// A set that is being built already in this walk (a set building on itself,
// directly or through other sets) logs an Error naming its CRC and gives no
// component.
//
// DestroyComponent takes a window out of its module and its parent and
// deletes it with its whole subtree, children before parents, each child
// detached from its parent first. While the GUI is dispatching (an open
// CGuiDispatchScope) the deletion waits for the end of the dispatch; the
// window is detached at once.

#include "ui/GuiCommand.h"
#include "ui/Window.h"

#include "foundation/Assert.h"
#include "foundation/CRCString.h"
#include "foundation/DataNode.h"

#include <map>
#include <vector>

namespace GUI
{
class CGuiCommandContext;
class CWindow;

using CGuiInstructionNode = Base::CDataNode<CGuiCommand*>;

class CComponentFactory
{
public:
    CComponentFactory();
    // Clear.
    ~CComponentFactory();
    CComponentFactory(const CComponentFactory&) = delete;
    CComponentFactory& operator=(const CComponentFactory&) = delete;

    // The root window of a new component built from the named set, named
    // _ComponentName; null, creating nothing, for a set that is not
    // registered (nothing logged).
    CWindow* CreateComponent(const Base::CCRCString& _SetName, const Base::CCRCString& _ComponentName);

    // CreateComponent, the root window being a T: null for a set that is not
    // registered; a root of another class is destroyed and fails the check
    // "Bad cast, object type is not this one".
    template <class T>
    T* CreateComponentAs(const Base::CCRCString& _SetName, const Base::CCRCString& _ComponentName)
    {
        CWindow* pWindow = CreateComponent(_SetName, _ComponentName);
        if (!pWindow || pWindow->IsKindOf(T::StaticTypeId()))
            return static_cast<T*>(pWindow);
        DestroyComponent(pWindow);
        Base::FailCheck("!_bAssertIfNULL || (_bAssertIfNULL && p)", "Bad cast, object type is not this one");
    }

    // Null is ignored.
    static void DestroyComponent(CWindow* _pWindow);

    // Registers a copy of the tree (same shape, the same command pointers)
    // under the name; true when it was registered. A name registered already
    // keeps its tree; nothing is logged. With _bOwnsCommands the factory
    // deletes the tree's commands when the set is unregistered or cleared. A
    // null root is ignored. _pOwner marks who registered the set (an
    // instruction file's resource), so that it takes out only its own sets.
    bool RegisterInstructionSet(const Base::CCRCString& _Name, const CGuiInstructionNode* _pRoot,
                                bool _bOwnsCommands = true, const void* _pOwner = nullptr);
    // The twenty built-in sets, one per window class, each a single creation
    // line named by its keyword ("Button" ... "ScrollBar"), whose commands the
    // factory owns; true.
    bool RegisterBuiltInInstructions();
    // The root node of a registered set; the name must be registered.
    CGuiInstructionNode* FindInstructionSet(const Base::CCRCString& _Name) const;
    bool HasInstructionSet(const Base::CCRCString& _Name) const;
    // Deletes the set's nodes (and its commands when the factory owns them)
    // and forgets the name; an absent name changes nothing.
    void UnregisterInstructionSet(const Base::CCRCString& _Name);
    // The same, only when the set was registered by _pOwner.
    void UnregisterInstructionSet(const Base::CCRCString& _Name, const void* _pOwner);
    // Unregisters every set.
    void Clear();
    size_t GetInstructionSetCount() const { return m_Sets.size(); }

private:
    struct SInstructionSet
    {
        CGuiInstructionNode* m_pRoot = nullptr;
        bool m_bOwnsCommands = false;
        const void* m_pOwner = nullptr;
    };

    static void DeleteSet(SInstructionSet& _Set);

    std::map<Base::CCRCString, SInstructionSet> m_Sets;
    // The sets being built by the walks in progress, outermost first.
    std::vector<Base::CCRCString> m_Building;
};
} // namespace GUI
