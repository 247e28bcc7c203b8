#pragma once

// What the template formats share: their keys, the reading of references and
// of required keys, the names written for references, and the tile units.
//
// Keys are found by TD::TemplateFormat::Find: a depth-first search below the
// node (the first match in file order wins), so a key nested in another block
// is still found. Absent keys keep the template's values; an absent required
// key also logs a warning naming the file and the key.

#include "engine/resources/ResourceHandle.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkNode.h"

#include "foundation/CRCString.h"
#include "foundation/FileName.h"
#include "foundation/String.h"

namespace TD::TemplateFormat
{
// A key's text (the name writers give the node) and its CRC (what readers
// look up). Keys are function-local statics, made once.
struct SKey
{
    explicit SKey(const char* _pName) : m_pName(_pName), m_Key(_pName) {}
    const char* m_pName;
    Base::CCRCString m_Key;
};

// One tile is 77 world units.
constexpr double WorldUnitsPerTile = 77.0;

// Tiles to world units and back, in double precision, stored as a float.
float TilesToWorld(float _fTiles);
float WorldToTiles(float _fWorld);

inline const Engine::CTvkNode* Find(const Engine::CTvkNode& _Node, const SKey& _Key)
{
    return _Node.FindNode(_Key.m_Key);
}

// The name of a resource in messages: its file, else its registered name.
Base::CString NameOf(const Engine::IResource& _Resource);

// Finds a required key; when it is absent, logs the warning
// "<file>: the key "<key>" is missing, its default is kept" and answers null.
const Engine::CTvkNode* FindRequired(const Engine::CTvkNode& _Node, const SKey& _Key,
                                     const Engine::IResource& _Resource);

// The bounds of the numbers a template holds: any number within MaxMagnitude
// either way; a range in tiles from 0 to MaxRangeTiles (no map is that wide).
constexpr float MaxMagnitude = 1.0e6f;
constexpr float MaxRangeTiles = 100.0f;

// The node's value as a number. A value that is not a finite number within
// [_fMin, _fMax] fails the check "the key "<key>" holds "<value>", not a
// number from <min> to <max>" (the report names the file being read).
float ReadFloat(const Engine::CTvkNode& _Node, float _fMin = -MaxMagnitude, float _fMax = MaxMagnitude);

// The node's value made into a file name (an invalid one fails the file
// name's check) and requested from the resource manager.
Engine::CResourceHandle LoadReference(const Engine::CTvkNode& _Node);

template <class T> Engine::CTypedResourceHandle<T> LoadTypedReference(const Engine::CTvkNode& _Node)
{
    return Engine::CTypedResourceHandle<T>(LoadReference(_Node));
}

// The values a reference is written with: the resource's full file name, or
// the name it is registered under. The handle must be valid.
Base::CString FullFileNameOf(const Engine::CResourceHandle& _Handle);
Base::CString ResourceNameOf(const Engine::CResourceHandle& _Handle);
} // namespace TD::TemplateFormat
