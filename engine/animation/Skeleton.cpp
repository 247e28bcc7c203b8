/*
 * Owns a joint tree through a root that lives as long as the skeleton, and copies names and local
 * transformations from another tree onto it in place.
 */
#include "engine/animation/Skeleton.h"

#include <cstddef>
#include <vector>

namespace Engine
{
CSkeleton::CSkeleton() : m_pRoot(new CJoint(Base::CHierarchicalName("ROOT")))
{
    m_pRoot->SetPosition(Maths::CFloat3(0.0f, 0.0f, 0.0f));
}

CSkeleton::~CSkeleton()
{
    delete m_pRoot;
    m_pRoot = nullptr;
}

CSkeleton& CSkeleton::operator=(const CSkeleton& _Other)
{
    if (&_Other == this)
        return *this;
    std::vector<const CJoint*> Sources{_Other.m_pRoot};
    std::vector<CJoint*> Destinations{m_pRoot};
    m_pRoot->SetName(_Other.m_pRoot->GetName());
    m_pRoot->SetTransformation(_Other.m_pRoot->GetTransformation());
    // Breadth-first copy: entries with the same index correspond. The lists grow inside the loop,
    // so it goes by index, which survives reallocation.
    for (size_t i = 0; i < Sources.size(); ++i)
    {
        CJoint* pDestination = Destinations[i]->GetFirstChild();
        for (const CJoint* pSource = Sources[i]->GetFirstChild(); pSource;
             pSource = pSource->GetNextSibling())
        {
            // Existing children are reused in order: with one here and three in the source, the
            // first is overwritten and two are added.
            if (!pDestination)
                pDestination = Destinations[i]->AddNewChild();
            pDestination->SetName(pSource->GetName());
            pDestination->SetTransformation(pSource->GetTransformation());
            Sources.push_back(pSource);
            Destinations.push_back(pDestination);
            pDestination = pDestination->GetNextSibling();
        }
    }
    return *this;
}
} // namespace Engine
