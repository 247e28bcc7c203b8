#pragma once

// Base::C2DBinPacker places rectangles of whole pixels into bins (texture
// atlases). Each bin is a binary tree of guillotine cuts: an element takes the
// first free cell (depth first, first child first) that can hold it with its
// padding, cutting the cell across its longer leftover. A bin that is full
// grows, doubling its width and then its height in turn up to the packer's
// maximum, and lays out its elements again; a bin that can grow no more is
// followed by a new bin. The result depends only on the order of the additions
// and the sizes.
//
// Padding modes (BinPadding::Type), per axis, with the cell's edge flags
// telling which of its sides lie on the bin's edges:
//   None       no padding;
//   Edges      padding on each side that lies on the bin's edge;
//   Between    padding after the element (right, bottom) unless that side lies
//              on the bin's edge;
//   Everywhere padding after the element, and before it too on the bin's edge.

#include "foundation/TypeId.h"
#include "foundation/Uncopyable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Base
{
namespace BinPadding
{
enum Type
{
    None = 0,
    Edges = 1,
    Between = 2,
    Everywhere = 3,
};
}

// Edge flags of a cell: which of its sides lie on the bin's edges.
namespace BinEdge
{
enum Type
{
    Left = 1,
    Top = 2,
    Right = 4,
    Bottom = 8,
    All = 15,
};
}

// A width and a height in pixels.
struct C2DBinSize
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};

// A placed element's pixels: x0 and y0 included, x1 and y1 excluded.
struct C2DBinRect
{
    uint32_t m_uX0 = 0;
    uint32_t m_uY0 = 0;
    uint32_t m_uX1 = 0;
    uint32_t m_uY1 = 0;
};

class C2DBin : public IUncopyable
{
    ZK_DECLARE_TYPE(C2DBin, IUncopyable)

    C2DBin(const C2DBinSize& _Size, const C2DBinSize& _Padding, BinPadding::Type _eMode);
    ~C2DBin() override;

    // Places the element in a free cell and records its rectangle (without the
    // padding). False when no free cell takes it.
    bool Insert(int _iId, uint32_t _uWidth, uint32_t _uHeight);

    const C2DBinSize& GetSize() const { return m_Size; }
    // The size the next Grow gives: the width doubled when the width grows
    // next, else the height doubled.
    C2DBinSize GetNextGrowSize() const;
    // Grows to the next size and lays the elements out again in their tree
    // order. When an element does not find a place again, the bin grows on
    // while the size stays within _uMaxWidth x _uMaxHeight; when no such size
    // holds them all, the bin keeps its former size and layout and the result
    // is false. An element is never dropped.
    bool Grow(uint32_t _uMaxWidth = UINT32_MAX, uint32_t _uMaxHeight = UINT32_MAX);

    uint32_t GetItemCount() const { return uint32_t(m_Items.size()); }
    // False when _iId is not placed; a null output only tests presence.
    bool GetItemRect(int _iId, C2DBinRect* _pRect) const;
    bool GetItemPosition(int _iId, uint32_t* _pX0, uint32_t* _pY0) const;
    // The identifier of the _uIndex-th element in identifier order.
    int GetItemId(uint32_t _uIndex) const;

private:
    friend class C2DBinPacker;
    struct CNode;

    // The next size of a bin of _Size (width doubled when _bWidenNext, else the
    // height), and the widen flag after that growth. A bin that holds nothing
    // goes back to its initial height when it widens.
    static void AdvanceGrowth(C2DBinSize& _Size, bool& _bWidenNext, bool _bEmpty, uint32_t _uInitialHeight);

    bool InsertInto(CNode& _Node, int _iId, uint32_t _uWidth, uint32_t _uHeight);
    void PlaceIn(CNode& _Node, int _iId, uint32_t _uWidth, uint32_t _uHeight);
    void ResetLayout();

    std::map<int, C2DBinRect> m_Items;
    C2DBinSize m_Size;
    C2DBinSize m_Padding;
    C2DBinSize m_InitialSize;
    BinPadding::Type m_eMode;
    std::unique_ptr<CNode> m_pRoot;
    bool m_bWidenNext = true;
};

class C2DBinPacker
{
    ZK_DECLARE_ROOT_TYPE(C2DBinPacker)

    // Bins start at _uWidth x _uHeight and may grow up to 1024 x 1024.
    C2DBinPacker(uint32_t _uWidth, uint32_t _uHeight);
    virtual ~C2DBinPacker();

    // A new bin with the initial size, the padding and the mode.
    virtual C2DBin* CreateBin();

    C2DBinPacker(const C2DBinPacker&) = delete;
    C2DBinPacker& operator=(const C2DBinPacker&) = delete;

    void SetPadding(BinPadding::Type _eMode, uint32_t _uPaddingX, uint32_t _uPaddingY);
    void SetMaxSize(uint32_t _uWidth, uint32_t _uHeight);
    void DisableGrowth() { m_bMayGrow = false; }
    bool CanGrow() const { return m_bMayGrow; }

    // Places the element: in the first bin (in creation order) that takes it,
    // else in the current (last) bin after growing it, else in a new bin.
    // *_pNewBin (when given) tells whether this call made a bin. An element
    // that cannot fit even the largest bin the packer may make fails the check
    // "Bin's maximum size is smaller than element, we will never be able to fit
    // this in" before any bin is touched.
    void Add(int _iId, uint32_t _uWidth, uint32_t _uHeight, bool* _pNewBin = nullptr);

    bool IsEmpty() const { return m_Bins.empty() && !m_pCurrentBin; }
    uint32_t GetBinCount() const { return uint32_t(m_Bins.size()); }
    C2DBin* GetBin(uint32_t _uIndex);
    const C2DBin* GetBin(uint32_t _uIndex) const;
    // The size of bin _uIndex; an index at or beyond the count gives the
    // current bin's size (0 x 0 when there is no bin).
    C2DBinSize GetBinSize(uint32_t _uIndex) const;

    // Deletes every bin.
    void Clear();

private:
    // True when an empty bin, grown as far as the packer allows, can hold the
    // element with the padding of an empty bin's root.
    bool CanEverFit(uint32_t _uWidth, uint32_t _uHeight) const;
    C2DBin* OpenBin(bool* _pNewBin);

    C2DBinSize m_InitialSize;
    C2DBinSize m_Padding;
    BinPadding::Type m_eMode = BinPadding::None;
    C2DBinSize m_MaxSize{1024, 1024};
    std::vector<std::unique_ptr<C2DBin>> m_Bins;
    C2DBin* m_pCurrentBin = nullptr;
    bool m_bMayGrow = true;
};
} // namespace Base
