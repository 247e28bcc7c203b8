/*
 * Connects the SWF importer to the resource system and sends each import to the method that
 * matches the class of its options. The helpers in SwfImport give the imports their resource
 * manager, file parsing and output names. The skeleton import is carried out here: the parsed file
 * becomes a tree of names and a tree of matrices, and both are copied in turn onto the same
 * joints. Those copies match nodes to joints purely by position.
 */
#include "engine/swf/import/SwfImporter.h"

#include "engine/animation/Joint.h"
#include "engine/animation/Skeleton.h"
#include "engine/app/Application.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SwfImporterFactory.h"
#include "engine/swf/SwfMeshParser.h"
#include "engine/swf/import/SwfImportSupport.h"

#include "foundation/Assert.h"

#include <deque>
#include <utility>

namespace Engine
{
namespace
{
CResourceImporter* CreateSwfImporter()
{
    return new CSwfImporter();
}

// The tree's root onto the root joint, then breadth first each node's children
// onto the joint's children by position (appended where missing).
template <class D, class Apply>
void CopyTreeToJoints(const Base::CDataNode<D>& _Root, CJoint& _RootJoint, Apply _Apply)
{
    // The loop below only handles children, so the root's value is applied here.
    _Apply(_RootJoint, _Root.GetValue());
    std::deque<std::pair<const Base::CDataNode<D>*, CJoint*>> queue;
    queue.emplace_back(&_Root, &_RootJoint);
    while (!queue.empty())
    {
        // Copied out of the queue, not bound by reference, because pop_front destroys the front
        // element.
        const auto [pNode, pJoint] = queue.front();
        queue.pop_front();
        CJoint* pJointChild = pJoint->GetFirstChild();
        for (const Base::CDataNode<D>* pChild = pNode->GetFirstChild(); pChild;
             pChild = pChild->GetNextSibling())
        {
            // With three child nodes and two child joints, the first two joints are reused and a
            // third is added. Surplus joints are neither removed nor changed.
            if (!pJointChild)
                pJointChild = pJoint->AddNewChild();
            _Apply(*pJointChild, pChild->GetValue());
            queue.emplace_back(pChild, pJointChild);
            pJointChild = pJointChild->GetNextSibling();
        }
    }
}
} // namespace

void InstallSwfImporter()
{
    CSwfImporterFactory::SetCreateFunction(&CreateSwfImporter);
}

namespace SwfImport
{
CResourceManager& GetManager()
{
    CApplication* pApplication = CApplication::GetInstance();
    CResourceManager* pManager = pApplication ? pApplication->GetResourceManager() : nullptr;
    // A missing application and an application without a manager both end in this check.
    ZK_CHECK(pManager != nullptr, "The SWF importer needs the application's resource manager");
    return *pManager;
}

void ParseFile(const Base::CFileName& _FileName, Swf::CSwfParser& _Parser)
{
    Base::CFile file;
    file.OpenForRead(_FileName);
    // The reader works on the open file, so the file is closed only after Parse returns; what was
    // read stays in the parser.
    Swf::CSwfStreamReader reader(file);
    _Parser.Parse(reader);
    file.Close();
}

Base::CFileName MakeOutputName(const Base::CDirName& _Directory, const Base::CFileName& _Source,
                               const Base::CExtension& _Extension)
{
    // The source's own directory is dropped and the dot is added here: "a/hero.swf" with extension
    // "png" gives "hero.png" in the given directory.
    return _Directory + Base::CFileName(_Source.GetFileNameNoExt() + "." + _Extension.GetString());
}

CHierarchyTrees::~CHierarchyTrees()
{
    // The roots are members and go with the object; only the nodes below them need deleting.
    m_Names.DeleteAllChildren();
    m_Transformations.DeleteAllChildren();
}
} // namespace SwfImport

CResourceHandle CSwfImporter::Import(CResourceImporterOptions& _Options)
{
    return Import(&_Options);
}

CResourceHandle CSwfImporter::Import(CResourceImporterOptions* _pOptions)
{
    // Null options and options of another importer both give a null pointer here, which the next
    // check turns into a failure.
    CSwfImporterOptions* pOptions = Base::DynamicCast<CSwfImporterOptions>(_pOptions, false);
    ZK_CHECK_AS(pOptions, "pOptions", "Cannot import resource, resource option given is not a swf one");
    // No options class carries the mesh or the model kind.
    if (auto* pSkin = Base::DynamicCast<CSwfSkinImporterOptions>(pOptions, false))
        return ImportSkin(*pSkin);
    if (auto* pAnimation = Base::DynamicCast<CSwfAnimationImporterOptions>(pOptions, false))
        return ImportAnimation(*pAnimation);
    if (auto* pSkeleton = Base::DynamicCast<CSwfSkeletonImporterOptions>(pOptions, false))
        return ImportSkeleton(*pSkeleton);
    // Reached by options that are only of a base class, such as CSwfTexturedImporterOptions. No
    // return follows, so FailCheck must not come back.
    Base::FailCheck("0", "Unkown swf resource type");
}

const std::vector<Base::CString>& CSwfImporter::SpecialPartMarkers()
{
    static const std::vector<Base::CString> s_Markers = {"Pivot", "COL_BOX", "DUMMY_"};
    return s_Markers;
}

bool CSwfImporter::IsSpecialPart(const Base::CHierarchicalName& _Name)
{
    for (const Base::CString& strMarker : SpecialPartMarkers())
    {
        // The marker may stand anywhere in the name, so a clip whose path runs through a marked
        // clip is special as well.
        if (_Name.GetString().find(strMarker) != std::string::npos)
            return true;
    }
    return false;
}

void CSwfImporter::CopyNamesToJoints(const Base::CDataNode<Base::CHierarchicalName>& _Root,
                                     CJoint& _RootJoint)
{
    CopyTreeToJoints(_Root, _RootJoint,
                     [](CJoint& _Joint, const Base::CHierarchicalName& _Name) { _Joint.SetName(_Name); });
}

void CSwfImporter::CopyTransformationsToJoints(const Base::CDataNode<Maths::CMatrix4x4>& _Root,
                                               CJoint& _RootJoint)
{
    CopyTreeToJoints(_Root, _RootJoint,
                     [](CJoint& _Joint, const Maths::CMatrix4x4& _Matrix)
                     { _Joint.SetTransformation(_Matrix); });
}

CTypedResourceHandle<CCompositeControllerData> CSwfImporter::ImportSkeleton(CSwfImporterOptions& _Options)
{
    Swf::CSwfMeshParser parser;
    SwfImport::ParseFile(_Options.m_FileName, parser);
    // Requested after the parse, so a file that fails to parse does not get as far as the
    // resource.
    CTypedResourceHandle<CCompositeControllerData> data =
        SwfImport::GetManager().GetResource<CCompositeControllerData>(_Options.m_FileName.GetFullFileName());

    SwfImport::CHierarchyTrees trees;
    parser.BuildHierarchy(trees.m_Names, trees.m_Transformations);
    CJoint& root = *data->GetSkeleton()->GetRoot();
    // The first copy appends missing joints and the second finds them again by position, so both
    // trees must have the same shape for a name and its matrix to meet on one joint.
    CopyNamesToJoints(trees.m_Names, root);
    CopyTransformationsToJoints(trees.m_Transformations, root);
    return data;
}
} // namespace Engine
