#pragma once

// What the game's level and map readers share: naming the file in their
// messages, required keys, and references whose empty value means "none".

#include "engine/resources/ResourceHandle.h"

#include "foundation/String.h"

#include <cstdint>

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

// A count the game keeps in a signed 32-bit number ("DeckSize"): the node's
// value must be a whole number from 0 to 2147483647, written in decimal
// digits alone; anything else fails a check "<file>: the key "<key>" holds
// "<value>", not a whole number from 0 to 2147483647".
int32_t ReadCount(const Engine::CTvkNode& _Node, const Base::CString& _strFile);
// A time in seconds ("Time" of a wave's entry): the node's value must read
// whole as a decimal number from 0 to MaxSeconds; anything else (a negative
// time, NaN, an infinity, a word) fails a check "<file>: <where>the key
// "<key>" holds "<value>", not a number of seconds from 0 to 1000000".
constexpr float MaxSeconds = 1.0e6f;
float ReadSeconds(const Engine::CTvkNode& _Node, const Base::CString& _strFile,
                  const Base::CString& _strWhere = Base::CString());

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
