#pragma once

// What the game's level and map readers share: naming the file in their
// messages, required keys, and references whose empty value means "none".

#include "engine/resources/ResourceHandle.h"

#include "foundation/String.h"

namespace Engine
{
class CTvkNode;
}

namespace TD
{
// The text naming a resource in messages: its file, or its name.
Base::CString DescribeResource(const Engine::IResource& _Resource);

// The node, which must exist: a null node fails a check naming the file and
// the missing key.
const Engine::CTvkNode& RequireKey(const Engine::CTvkNode* _pNode, const Base::CString& _strKey,
                                   const Base::CString& _strFile);

// The resource named by the node's value, loaded through the resource
// manager; an empty value gives an invalid handle.
Engine::CResourceHandle LoadReference(const Engine::CTvkNode& _Node);

// The name under which a referenced resource was registered; empty for an
// invalid handle.
Base::CString ReferenceName(const Engine::CResourceHandle& _Handle);
// The path of a referenced resource's file (its name when it has no file);
// empty for an invalid handle.
Base::CString ReferencePath(const Engine::CResourceHandle& _Handle);
} // namespace TD
