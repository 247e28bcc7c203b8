/*
 * Converts skins between their text tree and the resource. Load gathers joint names, indices and
 * vertices in local lists, reads the skeleton into the resource, and only then can turn each
 * vertex's joint name into a pointer into that skeleton. Vertices and indices reach the resource
 * at the very end, after the checks and the removal of bad triangles, while the material and
 * skeleton are set on the way. Save writes the same lists from the resource, and its separators
 * and field order must stay in step with Load.
 */
#include "engine/animation/TvkSkinDataLoader.h"

#include "engine/animation/Joint.h"
#include "engine/animation/SkeletonSection.h"
#include "engine/animation/SkinData.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"

#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

#include <vector>

namespace Engine
{
namespace
{
// The file name serves only the error text. The result points into the document, so it must not be
// used after the document is gone.
const CTvkNode* FindRequired(const CTvkNode* _pRoot, const char* _pName, const Base::CString& _strFile)
{
    const CTvkNode* pNode = _pRoot->FindNode(_pName);
    ZK_CHECK_AS(pNode, "pNode", Base::CString("Cannot Find ") + _pName + " node in skin " + _strFile);
    return pNode;
}

// Returning the pieces by value lets the range-for loops in Load iterate over the result directly,
// as the loop keeps the temporary list alive.
std::vector<Base::CString> Split(const Base::CString& _strText, const char* _pSeparator)
{
    std::vector<Base::CString> Pieces;
    _strText.Split(Pieces, _pSeparator);
    return Pieces;
}

// The order here is the index order Load uses for Fields[0] to Fields[4]. No piece may contain ";"
// or ",", since those separate fields and vertices.
Base::CString VertexText(const CSkinVertex& _Vertex)
{
    return Maths::ConvertToString(_Vertex.m_vPosition) + ";" + Maths::ConvertToString(_Vertex.m_vNormal) + ";" +
           Maths::ToString(_Vertex.m_vUV) + ";" + Base::ConvertToString(_Vertex.m_uColor) + ";" +
           Base::ConvertToString(_Vertex.m_fExtra);
}
} // namespace

CResourceHandle CTvkSkinDataLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<CSkinData>(_strName);
}

void CTvkSkinDataLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader, uint32_t /*_uSize*/)
{
    CSkinData* pData = Base::DynamicCast<CSkinData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A skin is loaded into no resource");
    const Base::CString strFile = pData->GetName();
    CTvkDocument Document;
    Document.Read(_Reader);
    const CTvkNode* pRoot = Document.GetRoot();

    // Names stay text for now: the joints they refer to exist only after the skeleton section has
    // been read.
    const std::vector<Base::CString> JointNames = Split(FindRequired(pRoot, "Joints", strFile)->GetValue(), ",");

    std::vector<uint32_t> Indices;
    for (const Base::CString& strIndex : Split(FindRequired(pRoot, "Indices", strFile)->GetValue(), ","))
        Indices.push_back(Base::ConvertToUInt(strIndex));

    std::vector<CSkinVertex> Vertices;
    for (const Base::CString& strVertex : Split(FindRequired(pRoot, "Vertices", strFile)->GetValue(), ","))
    {
        const std::vector<Base::CString> Fields = Split(strVertex, ";");
        // Guards the fixed indices 0 to 4 below; further fields are ignored. The vertex is
        // appended only at the end of the loop body, so the list's size is the zero-based number
        // of the vertex being read.
        ZK_CHECK_AS(Fields.size() >= 5, "Fields.size() >= 5",
                    "Vertex " + Base::ConvertToString(uint32_t(Vertices.size())) + " of skin " + strFile +
                        " needs five fields");
        CSkinVertex Vertex;
        Vertex.m_vPosition = Maths::ConvertToFloat3(Fields[0]);
        Vertex.m_vNormal = Maths::ConvertToFloat3(Fields[1]);
        Vertex.m_vUV = Maths::FromString<Maths::CFloat2>(Fields[2]);
        Vertex.m_uColor = Base::ConvertToUInt(Fields[3]);
        Vertex.m_fExtra = Base::ConvertToFloat(Fields[4]);
        Vertices.push_back(Vertex);
    }

    const CTvkNode* pDiffuse = FindRequired(pRoot, "Diffuse", strFile);
    // The node is required but its text may be empty, which is how Save writes a skin without
    // material.
    if (!pDiffuse->GetValue().IsEmpty())
        pData->SetMaterial(CTypedResourceHandle<CMaterial>(GetResourceManager().LoadResource(pDiffuse->GetValueString())));

    const CTvkNode* pSkeleton = FindRequired(pRoot, "Skeleton", strFile);
    const CTvkNode* pRootJoint = pSkeleton->GetFirstChild();
    ZK_CHECK_AS(pRootJoint, "pRootJoint", "Cannot Find root joint node in skin " + strFile);
    CJoint* pRootJointOfData = pData->GetSkeleton()->GetRoot();
    ReadSkeletonSection(pRootJoint, pRootJointOfData);

    // Names and vertices are paired by position, so too few names would make the loop below read
    // past the end of the list. Surplus names are ignored.
    ZK_CHECK_AS(JointNames.size() >= Vertices.size(), "JointNames.size() >= Vertices.size()",
                "Skin " + strFile + " names " + Base::ConvertToString(uint32_t(JointNames.size())) +
                    " joints for " + Base::ConvertToString(uint32_t(Vertices.size())) + " vertices");
    for (size_t i = 0; i < Vertices.size(); ++i)
        Vertices[i].m_pJoint = pRootJointOfData->FindDescendant(Base::CHierarchicalName(JointNames[i]));

    // These values hold when the file lacks the flag nodes; each node present replaces its own
    // flag only.
    bool bUsesVertexColor = true;
    bool bUsesUVs = true;
    bool bUsesNormals = false;
    if (const CTvkNode* pNode = pRoot->FindNode("UsesVertexColor"))
        bUsesVertexColor = Base::ConvertToBool(pNode->GetValue());
    if (const CTvkNode* pNode = pRoot->FindNode("UsesUVs"))
        bUsesUVs = Base::ConvertToBool(pNode->GetValue());
    if (const CTvkNode* pNode = pRoot->FindNode("UsesNormals"))
        bUsesNormals = Base::ConvertToBool(pNode->GetValue());

    uint32_t uDropped = 0;
    // With 4 vertices the valid indices are 0 to 3, so the list 0,1,2,2,3,4 keeps its first
    // triangle, loses the second because of the 4, and uDropped becomes 1.
    std::vector<uint32_t> Kept = CSkinData::KeepValidTriangles(Indices, Vertices.size(), uDropped);
    if (uDropped > 0)
        LogResource("Skin " + strFile + ": " + Base::ConvertToString(uDropped) +
                        " triangle(s) with an index beyond the " + Base::ConvertToString(uint32_t(Vertices.size())) +
                        " vertices, or incomplete, are dropped",
                    Base::LogLevel::Warning);

    pData->SetVertices(Vertices, bUsesVertexColor, bUsesUVs, bUsesNormals);
    pData->SetIndices(Kept);
}

void CTvkSkinDataSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const CSkinData* pData = Base::DynamicCast<CSkinData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Cannot save an empty skin handle");
    const std::vector<CSkinVertex>& Vertices = pData->GetVertices();
    const std::vector<uint32_t>& Indices = pData->GetIndices();

    CTvkDocument Document;
    CTvkNode* pRoot = Document.GetRoot();
    // Divided as floating point, so an index count that is no multiple of three gives a fraction:
    // 36 indices give 12, 37 give about 12.33.
    pRoot->AddChild("FaceCount")->SetValueFloat(float(double(Indices.size()) / 3.0));
    pRoot->AddChild("VertexCount")->SetValueUInt(uint32_t(Vertices.size()));

    Base::CString strJoints;
    for (size_t i = 0; i < Vertices.size(); ++i)
    {
        const Base::CString strName = Vertices[i].m_pJoint ? Vertices[i].m_pJoint->GetName().GetString() : "";
        // A comma would split one name in two and shift all later ones. Names "a,b" and "c" for
        // two vertices would read back as a, b, c, giving the second vertex joint b, and Load's
        // count check would still pass because 3 is at least 2.
        ZK_CHECK(strName.find(',') == Base::CString::npos, "Joint name '" + strName + "' of a skin holds a comma");
        strJoints += (i > 0 ? "," : "") + strName;
    }
    pRoot->AddChild("Joints", strJoints);

    // The unnamed child becomes the root joint's node, which Load fetches as the first child of
    // "Skeleton".
    WriteSkeletonSection(pData->GetSkeleton()->GetRoot(), pRoot->AddChild("Skeleton")->AddChild(""));

    Base::CString strIndices;
    for (size_t i = 0; i < Indices.size(); ++i)
        strIndices += (i > 0 ? "," : "") + Base::ConvertToString(Indices[i]);
    pRoot->AddChild("Indices", strIndices);

    Base::CString strVertices;
    for (size_t i = 0; i < Vertices.size(); ++i)
        strVertices += (i > 0 ? "," : "") + VertexText(Vertices[i]);
    pRoot->AddChild("Vertices", strVertices);

    pRoot->AddChild("UsesVertexColor")->SetValueBool(pData->UsesVertexColor());
    pRoot->AddChild("UsesUVs")->SetValueBool(pData->UsesUVs());
    pRoot->AddChild("UsesNormals")->SetValueBool(pData->UsesNormals());
    pRoot->AddChild("Diffuse", pData->GetMaterial().IsValid() ? pData->GetMaterial()->GetName() : Base::CString());
    Document.Write(_Writer);
}
} // namespace Engine
