#include "engine/render/DisplayTree.h"

namespace Engine
{
CDisplayTree::CDisplayTree() : m_pRoot(new CDisplayNode()) {}

CDisplayTree::~CDisplayTree()
{
    // Attached nodes are not ours: the root's destructor only detaches them.
    delete m_pRoot;
}

void CDisplayTree::Render(CRenderer& _Renderer)
{
    RenderNode(*m_pRoot, _Renderer);
}

void CDisplayTree::RenderNode(CDisplayNode& _Node, CRenderer& _Renderer)
{
    if (IRenderable* pRenderable = _Node.GetValue())
        pRenderable->Render(_Renderer);
    for (CDisplayNode* pChild = _Node.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        RenderNode(*pChild, _Renderer);
}
} // namespace Engine
