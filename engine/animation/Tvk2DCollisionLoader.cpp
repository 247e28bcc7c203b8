/*
 * Reads and writes a set of collision rectangles and disks as a text tree. The loader walks the
 * direct children of the root, picks the shape by key and hands each finished shape to the
 * resource; the saver builds the same tree from the resource and writes it in one go at the end.
 * Both take the resource out of an untyped handle, so both check its type first.
 */
#include "engine/animation/Tvk2DCollisionLoader.h"

#include "engine/animation/2DCollisionData.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TvkDocument.h"
#include "foundation/Conversions.h"
#include "foundation/MathsConversions.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace Engine
{
// Asks for the same type that Load casts the handle back to; the two must be changed together.
CResourceHandle CTvk2DCollisionLoader::CreateHandle(const Base::CString& _strName)
{
    return GetResourceManager().GetResource<C2DCollisionData>(_strName);
}

void CTvk2DCollisionLoader::Load(const CResourceHandle& _Handle, Base::CStreamReader& _Reader,
                                 uint32_t /*_uSize*/)
{
    C2DCollisionData* pData = Base::DynamicCast<C2DCollisionData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "A collision set is loaded into no resource");
    CTvkDocument Document;
    Document.Read(_Reader);
    // Static, so the keys are built on the first load only and later loads compare against the
    // stored ones.
    static const Base::CCRCString s_DiskKey("Disk");
    static const Base::CCRCString s_RectKey("Rect");
    // Shapes are added to what the resource already holds, as nothing is cleared here.
    for (const CTvkNode* pShape = Document.GetRoot()->GetFirstChild(); pShape;
         pShape = pShape->GetNextSibling())
    {
        if (pShape->GetKey() == s_DiskKey)
        {
            CCollisionDisk Disk;
            if (const CTvkNode* pNode = pShape->FindNode("Center"))
                Disk.m_Center = pNode->GetValueFloat2();
            if (const CTvkNode* pNode = pShape->FindNode("Radius"))
                Disk.m_fRadius = Base::ConvertToFloat(pNode->GetValue());
            pData->AddDisk(Disk);
        }
        else if (pShape->GetKey() == s_RectKey)
        {
            // The corners are taken as they are given, without sorting: a node with only Max 4 2
            // gives the rectangle from (0, 0) to (4, 2).
            CCollisionRect Rect(0.0f, 0.0f, 0.0f, 0.0f);
            if (const CTvkNode* pNode = pShape->FindNode("Min"))
                Rect.m_Min = pNode->GetValueFloat2();
            if (const CTvkNode* pNode = pShape->FindNode("Max"))
                Rect.m_Max = pNode->GetValueFloat2();
            pData->AddRect(Rect);
        }
    }
}

void CTvk2DCollisionSaver::Save(const CResourceHandle& _Handle, Base::CStreamWriter& _Writer)
{
    const C2DCollisionData* pData = Base::DynamicCast<C2DCollisionData>(_Handle.Get(), true);
    ZK_CHECK(pData != nullptr, "Cannot save an empty collision set handle");
    CTvkDocument Document;
    CTvkNode* pRoot = Document.GetRoot();
    // Grouping by kind loses the order between kinds: a file with Disk, Rect, Disk is saved as
    // Rect, Disk, Disk. The order within each kind stays.
    for (uint32_t i = 0; i < pData->GetRectCount(); ++i)
    {
        const CCollisionRect& Rect = pData->GetRect(i);
        CTvkNode* pRect = pRoot->AddChild("Rect");
        pRect->AddChild("Min", Maths::ToString(Rect.m_Min));
        pRect->AddChild("Max", Maths::ToString(Rect.m_Max));
    }
    for (uint32_t i = 0; i < pData->GetDiskCount(); ++i)
    {
        const CCollisionDisk& Disk = pData->GetDisk(i);
        CTvkNode* pDisk = pRoot->AddChild("Disk");
        // The key names here have to match the ones Load searches for, since a misspelt key would
        // be read back as a missing value and become 0.
        pDisk->AddChild("Center", Maths::ToString(Disk.m_Center));
        pDisk->AddChild("Radius")->SetValueFloat(Disk.m_fRadius);
    }
    Document.Write(_Writer);
}
} // namespace Engine
