/*
 * Packs rectangles into bins, each a binary tree of cells in which a cell is free, holds one
 * element or is cut in two. The packer offers an element to its bins in turn, then grows the
 * newest bin, then opens another. A bin keeps its layout twice: the tree decides where space is
 * left, and a map from id to rectangle answers queries, so both have to be changed, reset and
 * restored together. The fit test, the cuts and the packer's check in advance all take their cell
 * sizes from one padding function and so agree with each other.
 */
#include "foundation/2DBinPacker.h"

#include "foundation/Assert.h"

#include <iterator>
#include <utility>

namespace Base
{
namespace
{
// A cell size in 64 bits, so that large elements plus padding cannot wrap.
struct SNeed
{
    uint64_t m_uWidth;
    uint64_t m_uHeight;
};

// The size of a cell holding a _uWidth x _uHeight element, given the cell's
// edge flags, the padding and the mode.
SNeed PaddedSize(uint32_t _uWidth, uint32_t _uHeight, int _iEdges, const C2DBinSize& _Padding,
                 BinPadding::Type _eMode)
{
    const uint64_t uPadX = _Padding.m_uWidth;
    const uint64_t uPadY = _Padding.m_uHeight;
    SNeed need{_uWidth, _uHeight};
    // For an element 10 wide with padding 1, a cell touching both side edges needs 12 in Edges, 10
    // in Between and 12 in Everywhere. A cell touching neither needs 10, 11 and 11.
    switch (_eMode)
    {
    case BinPadding::Edges:
        need.m_uWidth += ((_iEdges & BinEdge::Left) ? uPadX : 0) + ((_iEdges & BinEdge::Right) ? uPadX : 0);
        need.m_uHeight += ((_iEdges & BinEdge::Top) ? uPadY : 0) + ((_iEdges & BinEdge::Bottom) ? uPadY : 0);
        break;
    case BinPadding::Between:
        need.m_uWidth += (_iEdges & BinEdge::Right) ? 0 : uPadX;
        need.m_uHeight += (_iEdges & BinEdge::Bottom) ? 0 : uPadY;
        break;
    case BinPadding::Everywhere:
        need.m_uWidth += uPadX + ((_iEdges & BinEdge::Left) ? uPadX : 0);
        need.m_uHeight += uPadY + ((_iEdges & BinEdge::Top) ? uPadY : 0);
        break;
    case BinPadding::None:
        break;
    }
    return need;
}

uint32_t Doubled(uint32_t _uValue)
{
    // Stops at UINT32_MAX instead of wrapping. A size that no longer changes is how the growth
    // loops notice that they are at the end.
    return _uValue > UINT32_MAX / 2 ? UINT32_MAX : _uValue * 2;
}

bool Within(const C2DBinSize& _Size, const C2DBinSize& _Max)
{
    return _Size.m_uWidth <= _Max.m_uWidth && _Size.m_uHeight <= _Max.m_uHeight;
}
} // namespace

// The two children are created together, so testing m_pFirst is enough to tell a cut cell from a
// leaf. Only leaves hold elements.
struct C2DBin::CNode
{
    C2DBinRect m_Rect; // the cell, padding included
    // An element must not use -1 as its id, or its cell would still count as free.
    int m_iId = -1;    // -1 for a free cell
    int m_iEdges = BinEdge::All;
    // Kept apart from the cell, whose size includes padding and sometimes unused space. Growing
    // the bin inserts the element again with this size.
    uint32_t m_uWidth = 0; // the element's own size, when the cell holds one
    uint32_t m_uHeight = 0;
    std::unique_ptr<CNode> m_pFirst;
    std::unique_ptr<CNode> m_pSecond;

    uint32_t GetWidth() const { return m_Rect.m_uX1 - m_Rect.m_uX0; }
    uint32_t GetHeight() const { return m_Rect.m_uY1 - m_Rect.m_uY0; }
};

namespace
{
struct SPlaced
{
    int m_iId;
    uint32_t m_uWidth;
    uint32_t m_uHeight;
};

// A template because CNode is a private type of C2DBin, which a free function cannot name but can
// deduce.
template <class Node> void CollectInTreeOrder(const Node& _Node, std::vector<SPlaced>& _Placed)
{
    // Iterative depth-first walk (first child first): trees of many elements
    // can be deep.
    std::vector<const Node*> stack{&_Node};
    while (!stack.empty())
    {
        const Node* pNode = stack.back();
        stack.pop_back();
        if (pNode->m_pFirst)
        {
            // The second child is pushed first so that the first one is popped, and visited,
            // before it.
            stack.push_back(pNode->m_pSecond.get());
            stack.push_back(pNode->m_pFirst.get());
        }
        else if (pNode->m_iId != -1)
        {
            _Placed.push_back({pNode->m_iId, pNode->m_uWidth, pNode->m_uHeight});
        }
    }
}
} // namespace

C2DBin::C2DBin(const C2DBinSize& _Size, const C2DBinSize& _Padding, BinPadding::Type _eMode)
    : m_Size(_Size), m_Padding(_Padding), m_InitialSize(_Size), m_eMode(_eMode)
{
    ResetLayout();
}

// Defined here, where CNode is complete; the unique_ptr to the root needs that to delete the tree.
C2DBin::~C2DBin() = default;

// The new root takes its size from m_Size, so a caller that changes the size must do so before
// this call. The old tree is deleted unless it was moved away first.
void C2DBin::ResetLayout()
{
    m_Items.clear();
    m_pRoot = std::make_unique<CNode>();
    m_pRoot->m_Rect = {0, 0, m_Size.m_uWidth, m_Size.m_uHeight};
    m_pRoot->m_iEdges = BinEdge::All;
}

bool C2DBin::Insert(int _iId, uint32_t _uWidth, uint32_t _uHeight)
{
    return InsertInto(*m_pRoot, _iId, _uWidth, _uHeight);
}

// A cell is cut only once the element is known to fit, so a call that returns false leaves the
// tree as it was.
bool C2DBin::InsertInto(CNode& _Node, int _iId, uint32_t _uWidth, uint32_t _uHeight)
{
    // Descend iteratively along first children; recurse only into second
    // children after a first child failed.
    CNode* pNode = &_Node;
    while (pNode->m_pFirst)
    {
        if (InsertInto(*pNode->m_pFirst, _iId, _uWidth, _uHeight))
            return true;
        pNode = pNode->m_pSecond.get();
    }
    if (pNode->m_iId != -1)
        return false;

    const uint32_t uNodeWidth = pNode->GetWidth();
    const uint32_t uNodeHeight = pNode->GetHeight();
    const SNeed need = PaddedSize(_uWidth, _uHeight, pNode->m_iEdges, m_Padding, m_eMode);
    // Passing this test also guarantees that the unsigned subtractions below cannot wrap.
    if (need.m_uWidth > uNodeWidth || need.m_uHeight > uNodeHeight)
        return false;
    if (need.m_uWidth == uNodeWidth && need.m_uHeight == uNodeHeight)
    {
        PlaceIn(*pNode, _iId, _uWidth, _uHeight);
        return true;
    }

    // The leftovers choose the first cut. An element of 30 x 20 in a free cell of 100 x 100
    // without padding leaves 70 and 80, so the cell is cut horizontally into 100 x 20 and 100 x
    // 80. The upper part is then cut vertically into 30 x 20, which fits exactly, and 70 x 20,
    // which stays free.
    const uint64_t uDw = uNodeWidth - need.m_uWidth;
    const uint64_t uDh = uNodeHeight - need.m_uHeight;
    const C2DBinRect& rect = pNode->m_Rect;

    // A cut leaves the first child off the edge it was cut from; in the mode
    // "Between" that adds padding, and a first child that would then reach
    // past the cell is not made (the cell is cut the other way, or taken whole).
    auto CutVertically = [&]()
    {
        const int iEdges = pNode->m_iEdges & ~BinEdge::Right;
        const uint64_t uWidth = PaddedSize(_uWidth, _uHeight, iEdges, m_Padding, m_eMode).m_uWidth;
        // Tested before any child is made, so a refused cut leaves the cell a leaf and the other
        // direction can still be tried. It also ensures that the second child is at least one
        // pixel wide and that the cast below loses nothing.
        if (uWidth >= uNodeWidth)
            return false;
        const uint32_t uCut = rect.m_uX0 + uint32_t(uWidth);
        pNode->m_pFirst = std::make_unique<CNode>();
        pNode->m_pFirst->m_Rect = {rect.m_uX0, rect.m_uY0, uCut, rect.m_uY1};
        pNode->m_pFirst->m_iEdges = iEdges;
        pNode->m_pSecond = std::make_unique<CNode>();
        pNode->m_pSecond->m_Rect = {uCut, rect.m_uY0, rect.m_uX1, rect.m_uY1};
        // The second child no longer touches the left edge but keeps the cell's other flags,
        // including the right edge if the cell had it.
        pNode->m_pSecond->m_iEdges = pNode->m_iEdges & ~BinEdge::Left;
        return true;
    };
    auto CutHorizontally = [&]()
    {
        const int iEdges = pNode->m_iEdges & ~BinEdge::Bottom;
        const uint64_t uHeight = PaddedSize(_uWidth, _uHeight, iEdges, m_Padding, m_eMode).m_uHeight;
        if (uHeight >= uNodeHeight)
            return false;
        const uint32_t uCut = rect.m_uY0 + uint32_t(uHeight);
        pNode->m_pFirst = std::make_unique<CNode>();
        pNode->m_pFirst->m_Rect = {rect.m_uX0, rect.m_uY0, rect.m_uX1, uCut};
        pNode->m_pFirst->m_iEdges = iEdges;
        pNode->m_pSecond = std::make_unique<CNode>();
        pNode->m_pSecond->m_Rect = {rect.m_uX0, uCut, rect.m_uX1, rect.m_uY1};
        pNode->m_pSecond->m_iEdges = pNode->m_iEdges & ~BinEdge::Top;
        return true;
    };

    const bool bCut =
        uDw > uDh ? (CutVertically() || CutHorizontally()) : (CutHorizontally() || CutVertically());
    // Neither cut is possible, for instance in the mode Between with padding 1 for an element of
    // 20 x 20 in a corner cell of 21 x 21: off the edge it would need 21 either way. The spare
    // pixels stay part of the occupied cell.
    if (!bCut)
    {
        PlaceIn(*pNode, _iId, _uWidth, _uHeight);
        return true;
    }
    return InsertInto(*pNode->m_pFirst, _iId, _uWidth, _uHeight);
}

void C2DBin::PlaceIn(CNode& _Node, int _iId, uint32_t _uWidth, uint32_t _uHeight)
{
    _Node.m_iId = _iId;
    _Node.m_uWidth = _uWidth;
    _Node.m_uHeight = _uHeight;
    // The element sits after the padding that precedes it in the cell.
    uint32_t uX0 = _Node.m_Rect.m_uX0;
    uint32_t uY0 = _Node.m_Rect.m_uY0;
    // With Everywhere and padding 1, a 10 x 10 element in the bin's corner is recorded from 1 to
    // 11 and its cell ends at 12. The neighbour on its right starts at 12 without padding of its
    // own in front, which leaves pixel 11 free between them.
    if (m_eMode == BinPadding::Edges || m_eMode == BinPadding::Everywhere)
    {
        if (_Node.m_iEdges & BinEdge::Left)
            uX0 += m_Padding.m_uWidth;
        if (_Node.m_iEdges & BinEdge::Top)
            uY0 += m_Padding.m_uHeight;
    }
    // The map holds one rectangle per id. Inserting an id again replaces its rectangle while the
    // earlier cell stays occupied, so ids should be unique within a bin.
    m_Items[_iId] = C2DBinRect{uX0, uY0, uX0 + _uWidth, uY0 + _uHeight};
}

C2DBinSize C2DBin::GetNextGrowSize() const
{
    return m_bWidenNext ? C2DBinSize{Doubled(m_Size.m_uWidth), m_Size.m_uHeight}
                        : C2DBinSize{m_Size.m_uWidth, Doubled(m_Size.m_uHeight)};
}

// From 256 x 256 the sizes run 512 x 256, 512 x 512, 1024 x 512, 1024 x 1024. The height goes on
// doubling until it equals the width exactly, and only then is the width due again. An empty bin
// of 512 x 512 that began at 256 x 256 widens to 1024 x 256.
void C2DBin::AdvanceGrowth(C2DBinSize& _Size, bool& _bWidenNext, bool _bEmpty, uint32_t _uInitialHeight)
{
    if (_bWidenNext)
    {
        _Size.m_uWidth = Doubled(_Size.m_uWidth);
        if (_bEmpty)
            _Size.m_uHeight = _uInitialHeight;
        _bWidenNext = false;
    }
    else
    {
        _Size.m_uHeight = Doubled(_Size.m_uHeight);
        _bWidenNext = _Size.m_uHeight == _Size.m_uWidth;
    }
}

bool C2DBin::Grow(uint32_t _uMaxWidth, uint32_t _uMaxHeight)
{
    const C2DBinSize maxSize{_uMaxWidth, _uMaxHeight};
    C2DBinSize next = GetNextGrowSize();
    if (!Within(next, maxSize) || (next.m_uWidth == m_Size.m_uWidth && next.m_uHeight == m_Size.m_uHeight))
        return false;

    // The former layout, kept until every element has a place again.
    std::vector<SPlaced> placed;
    CollectInTreeOrder(*m_pRoot, placed);
    // Read before m_Items is moved from below.
    const bool bEmpty = m_Items.empty();
    const C2DBinSize oldSize = m_Size;
    const bool bOldWidenNext = m_bWidenNext;
    std::unique_ptr<CNode> pOldRoot = std::move(m_pRoot);
    std::map<int, C2DBinRect> oldItems = std::move(m_Items);

    for (;;)
    {
        AdvanceGrowth(m_Size, m_bWidenNext, bEmpty, m_InitialSize.m_uHeight);
        ResetLayout();
        bool bAllPlaced = true;
        for (const SPlaced& element : placed)
        {
            // A larger bin can still fail here, because other leftovers lead to other cuts and the
            // elements arrive in tree order, not in the order they were added.
            if (!Insert(element.m_iId, element.m_uWidth, element.m_uHeight))
            {
                bAllPlaced = false;
                break;
            }
        }
        if (bAllPlaced)
            return true;
        next = GetNextGrowSize();
        if (!Within(next, maxSize) ||
            (next.m_uWidth == m_Size.m_uWidth && next.m_uHeight == m_Size.m_uHeight))
            break;
    }

    // Size, growth direction, tree and map describe one layout, so all four go back together.
    m_Size = oldSize;
    m_bWidenNext = bOldWidenNext;
    m_pRoot = std::move(pOldRoot);
    m_Items = std::move(oldItems);
    return false;
}

bool C2DBin::GetItemRect(int _iId, C2DBinRect* _pRect) const
{
    const auto it = m_Items.find(_iId);
    if (it == m_Items.end())
        return false;
    if (_pRect)
        *_pRect = it->second;
    return true;
}

bool C2DBin::GetItemPosition(int _iId, uint32_t* _pX0, uint32_t* _pY0) const
{
    const auto it = m_Items.find(_iId);
    if (it == m_Items.end())
        return false;
    if (_pX0)
        *_pX0 = it->second.m_uX0;
    if (_pY0)
        *_pY0 = it->second.m_uY0;
    return true;
}

int C2DBin::GetItemId(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Items.size(), "Bin item index out of range");
    // Map iterators move one step at a time, so the cost grows with the index.
    auto it = m_Items.begin();
    std::advance(it, _uIndex);
    return it->first;
}

C2DBinPacker::C2DBinPacker(uint32_t _uWidth, uint32_t _uHeight) : m_InitialSize{_uWidth, _uHeight}
{
    // Doubling a zero side would leave it zero, and the bin could never grow in that direction.
    ZK_CHECK(_uWidth > 0 && _uHeight > 0, "A bin must start with a size of at least 1 x 1");
}

C2DBinPacker::~C2DBinPacker() = default;

C2DBin* C2DBinPacker::CreateBin()
{
    return new C2DBin(m_InitialSize, m_Padding, m_eMode);
}

// Bins copy these values when they are created. Set them before the first Add, since existing bins
// keep the old padding while CanEverFit already uses the new one.
void C2DBinPacker::SetPadding(BinPadding::Type _eMode, uint32_t _uPaddingX, uint32_t _uPaddingY)
{
    ZK_CHECK(_eMode >= BinPadding::None && _eMode <= BinPadding::Everywhere, "Unknown bin padding mode");
    m_eMode = _eMode;
    m_Padding = {_uPaddingX, _uPaddingY};
}

void C2DBinPacker::SetMaxSize(uint32_t _uWidth, uint32_t _uHeight)
{
    // The limit applies to growth only; a bin still opens at the initial size even if that is
    // larger.
    m_MaxSize = {_uWidth, _uHeight};
}

bool C2DBinPacker::CanEverFit(uint32_t _uWidth, uint32_t _uHeight) const
{
    const SNeed need = PaddedSize(_uWidth, _uHeight, BinEdge::All, m_Padding, m_eMode);
    C2DBinSize size = m_InitialSize;
    bool bWidenNext = true;
    for (;;)
    {
        // Plays through the growth of an empty bin without making one. A need of 1002 x 302 from a
        // start of 256 x 256 fails at 512 x 256, 512 x 512 and 1024 x 256 and fits at 1024 x 512.
        if (need.m_uWidth <= size.m_uWidth && need.m_uHeight <= size.m_uHeight)
            return true;
        if (!m_bMayGrow)
            return false;
        C2DBinSize next = size;
        bool bNextWiden = bWidenNext;
        // The limit is tested on the plain doubled size, as Add does through GetNextGrowSize. The
        // step actually taken below uses the rule for an empty bin, as Grow does.
        C2DBin::AdvanceGrowth(next, bNextWiden, false, m_InitialSize.m_uHeight);
        if (!Within(next, m_MaxSize) || (next.m_uWidth == size.m_uWidth && next.m_uHeight == size.m_uHeight))
            return false;
        C2DBin::AdvanceGrowth(size, bWidenNext, true, m_InitialSize.m_uHeight);
    }
}

C2DBin* C2DBinPacker::OpenBin(bool* _pNewBin)
{
    m_Bins.emplace_back(CreateBin());
    // Does not own the bin. The vector may move its unique_ptrs, but the bin itself stays at its
    // address.
    m_pCurrentBin = m_Bins.back().get();
    if (_pNewBin)
        *_pNewBin = true;
    return m_pCurrentBin;
}

void C2DBinPacker::Add(int _iId, uint32_t _uWidth, uint32_t _uHeight, bool* _pNewBin)
{
    if (_pNewBin)
        *_pNewBin = false;
    if (!CanEverFit(_uWidth, _uHeight))
        FailCheck("0", "Bin's maximum size is smaller than element, we will never be able to fit this in");
    if (!m_pCurrentBin)
        OpenBin(_pNewBin);

    // Older bins are offered the element too, so small elements can fill their gaps, although only
    // the current bin still grows.
    for (const std::unique_ptr<C2DBin>& pBin : m_Bins)
    {
        if (pBin->Insert(_iId, _uWidth, _uHeight))
            return;
    }

    // An empty bin grown as far as allowed holds the element (checked above),
    // so this ends at the latest in a new bin.
    for (;;)
    {
        // Growth is followed by a new attempt to insert, so the bin grows no further than the
        // element requires. Once a new bin has been opened, later passes grow that one.
        const bool bGrown = m_bMayGrow && Within(m_pCurrentBin->GetNextGrowSize(), m_MaxSize) &&
                            m_pCurrentBin->Grow(m_MaxSize.m_uWidth, m_MaxSize.m_uHeight);
        if (!bGrown)
            OpenBin(_pNewBin);
        if (m_pCurrentBin->Insert(_iId, _uWidth, _uHeight))
            return;
    }
}

C2DBin* C2DBinPacker::GetBin(uint32_t _uIndex)
{
    ZK_CHECK(_uIndex < m_Bins.size(), "Bin index out of range");
    return m_Bins[_uIndex].get();
}

const C2DBin* C2DBinPacker::GetBin(uint32_t _uIndex) const
{
    ZK_CHECK(_uIndex < m_Bins.size(), "Bin index out of range");
    return m_Bins[_uIndex].get();
}

C2DBinSize C2DBinPacker::GetBinSize(uint32_t _uIndex) const
{
    if (_uIndex < m_Bins.size())
        return m_Bins[_uIndex]->GetSize();
    return m_pCurrentBin ? m_pCurrentBin->GetSize() : C2DBinSize{};
}

void C2DBinPacker::Clear()
{
    m_Bins.clear();
    // The pointer would otherwise refer to a deleted bin. Padding, limits and the growth setting
    // stay, so the next Add starts again with a fresh bin.
    m_pCurrentBin = nullptr;
}
} // namespace Base
