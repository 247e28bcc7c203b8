#pragma once

// Engine::CDisplayTree: the scene, a tree of nodes each holding at most one
// renderable. Render draws depth-first in pre-order: a node's renderable, then
// its children first to last, so later siblings cover earlier ones. The tree
// owns its root only; nodes attached below it belong to whoever attached them.

#include "engine/render/Renderable.h"
#include "foundation/DataNode.h"

namespace Engine
{
using CDisplayNode = Base::CDataNode<IRenderable*>;

class CDisplayTree : public IRenderable
{
    ZK_DECLARE_TYPE(CDisplayTree, IRenderable)

    CDisplayTree();
    void Render(CRenderer& _Renderer) override;
    ~CDisplayTree() override;

    CDisplayNode* GetRoot() { return m_pRoot; }

private:
    static void RenderNode(CDisplayNode& _Node, CRenderer& _Renderer);

    CDisplayNode* m_pRoot;
};
} // namespace Engine
