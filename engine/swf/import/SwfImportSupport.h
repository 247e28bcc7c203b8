#pragma once

// What the SWF imports share: the application's resource manager, the parse of
// a file, the names of the files made, and the clip trees of the mesh parser.

#include "engine/swf/SwfParser.h"
#include "engine/swf/SwfStreamReader.h"

#include "foundation/DataNode.h"
#include "foundation/DirName.h"
#include "foundation/Extension.h"
#include "foundation/File.h"
#include "foundation/FileName.h"
#include "foundation/HierarchicalName.h"
#include "foundation/Matrix4x4.h"

namespace Engine
{
class CResourceManager;

namespace SwfImport
{
// The application's resource manager; fails without one.
CResourceManager& GetManager();

// Reads the file (which must open) with the parser.
void ParseFile(const Base::CFileName& _FileName, Swf::CSwfParser& _Parser);

// <directory><bare name of the source>.<extension>
Base::CFileName MakeOutputName(const Base::CDirName& _Directory, const Base::CFileName& _Source,
                               const Base::CExtension& _Extension);

// A name tree and a transformation tree whose nodes below the roots are
// deleted with it.
class CHierarchyTrees
{
public:
    CHierarchyTrees() = default;
    CHierarchyTrees(const CHierarchyTrees&) = delete;
    CHierarchyTrees& operator=(const CHierarchyTrees&) = delete;
    ~CHierarchyTrees();

    Base::CDataNode<Base::CHierarchicalName> m_Names;
    Base::CDataNode<Maths::CMatrix4x4> m_Transformations;
};
} // namespace SwfImport
} // namespace Engine
