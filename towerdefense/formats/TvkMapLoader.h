#pragma once

// TD::CTvkMapLoader and TD::CTvkMapSaver: the "tvkmap" text format of
// TD::CMapData. Keys under the root, in reading order (all required except
// "Fence"):
//   BackgroundSize x y      the background rectangle, from (0, 0)
//   Position x y            the grid's top-left corner
//   LogicSize w h           columns, then rows, each kept modulo 256
//   Size x y                the grid's world size
//   Background <material>   loaded; an empty value is no background
//   Fence { Position, Size, Material }   optional, all three required in it
//   Splines { FromMainEntrance, ToMainEntrance, FromSecondaryEntrances }
//                           point lists "x y,x y"; each FromSecondaryEntrance
//                           child is valued with an entrance id and holds
//                           "Waypoints"
//   Tiles { w x h children in row-major order, each with children valued with
//           flag texts ("Buildable|Path"), ORed }
// Keys are found depth first (the top-level Position and Size must come
// before "Fence"). A tile flagged "MainEntrance" is the main entrance (the last
// one read wins) with the FromMainEntrance path; otherwise one flagged
// "SecondaryEntrance" is a secondary entrance with the path listed under its
// id (row x width + column), empty when none is listed.
//
// A file that cannot make a usable map fails a check naming the file and the
// cause: a missing required key, a zero width or height, a size not above 0,
// or a number of tiles other than width x height. Missing numbers in vectors
// and point lists read as 0.
//
// The saver writes the keys in the order BackgroundSize, Position, LogicSize,
// Size, Background, Fence (only with a fence material), Tiles (children
// "Tiles<index>" with one "TileFlag" child when the tile has flags), Splines.

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/ResourceLoaderFactory.h"
#include "engine/resources/ResourceSaver.h"
#include "engine/resources/ResourceSaverFactory.h"

#include "foundation/Spline.h"
#include "foundation/String.h"

namespace Engine
{
class CTvkNode;
}

namespace TD
{
class CMapData;

class CTvkMapLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CTvkMapLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t _uSize) override;
    Engine::CResourceHandle CreateHandle(const Base::CString& _strName) override;

    // Reads the keys below the root into a fresh map data; _strFile names the
    // file in the messages.
    static void ReadMap(const Engine::CTvkNode& _Root, CMapData& _Data, const Base::CString& _strFile);
    // "x y,x y,..." (an empty text is an empty list).
    static void ReadPointList(const Base::CString& _strText, Maths::CSpline& _Spline);
};

class CTvkMapSaver : public Engine::CResourceSaver
{
    ZK_DECLARE_TYPE(CTvkMapSaver, Engine::CResourceSaver)

    void Save(const Engine::CResourceHandle& _Handle, Base::CStreamWriter& _Writer) override;

    static void WriteMap(const CMapData& _Data, Engine::CTvkNode& _Root);
    static Base::CString WritePointList(const Maths::CSpline& _Spline);
};

using CTvkMapLoaderFactory = Engine::CTypedResourceLoaderFactory<CTvkMapLoader>;
using CTvkMapSaverFactory = Engine::CTypedResourceSaverFactory<CTvkMapSaver>;
} // namespace TD
