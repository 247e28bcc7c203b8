/*
 * Inflates a zlib stream by table lookup, writing the bytes straight into the caller's output.
 * InflateInto makes one CInflate and calls Run, which checks the two header bytes and then takes
 * block after block until the output is full. Stored copies raw bytes, while Codes decodes symbols
 * through tables made by BuildTable: the shared fixed ones, or those ReadCodes has just read from
 * the head of a dynamic block. All these steps draw on one 64-bit bit buffer, so each must be sure
 * that Refill has left enough bits in it before taking any.
 */
#include "engine/render/Inflate.h"

#include <algorithm>
#include <cstring>

namespace Engine
{
namespace
{
// A table entry: the bits a code takes (bits 0-3), its kind (bits 4-7), the
// extra bits after it or, for a link, the index bits of its subtable (bits
// 8-15), and its value (bits 16-31: a literal, a length or distance base, a
// subtable's offset). A length or a distance has no kind bit set.
constexpr uint32_t KindLiteral = 0x10;
constexpr uint32_t KindLink = 0x20;
constexpr uint32_t KindEnd = 0x40;
constexpr uint32_t KindInvalid = 0x80;

// For example, length symbol 265 (base 11, one extra bit) gives 0x000B0100; BuildTable then adds
// the code's bit count at the bottom, so a 7-bit code makes it 0x000B0107.
constexpr uint32_t MakeEntry(uint32_t _uKind, uint32_t _uExtra, uint32_t _uValue)
{
    return _uKind | (_uExtra << 8) | (_uValue << 16);
}

constexpr uint32_t MaxCodeBits = 15;
// Codes of up to this many bits are found with one lookup, longer ones with a second lookup in a
// subtable.
constexpr uint32_t LitLenRootBits = 10;
constexpr uint32_t DistanceRootBits = 8;
// Code lengths of this code are sent in three bits, so none exceeds 7 and its table never needs a
// subtable.
constexpr uint32_t CodeLengthRootBits = 7;
constexpr uint32_t LitLenSymbols = 288;
constexpr uint32_t DistanceSymbols = 32;
constexpr uint32_t CodeLengthSymbols = 19;
// A complete code's subtables hold two codes or more each, so there are at
// most half as many as codes longer than the root, each at most as large as
// the longest code leaves room for.
constexpr uint32_t LitLenTableSize =
    (1u << LitLenRootBits) + (LitLenSymbols / 2) * (1u << (MaxCodeBits - LitLenRootBits));
constexpr uint32_t DistanceTableSize =
    (1u << DistanceRootBits) + (DistanceSymbols / 2) * (1u << (MaxCodeBits - DistanceRootBits));

// Indexed by symbol minus 257: symbol 266 has base 13 and one extra bit, so it stands for 13 or
// 14.
constexpr uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                       33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                       1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                       6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of its code-length code. A block may stop
// early; the symbols not reached keep length 0.
constexpr uint8_t CodeLengthOrder[CodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// The entries of each symbol, without the code's bits.
struct SSymbolEntries
{
    uint32_t m_LitLen[LitLenSymbols];
    uint32_t m_Distance[DistanceSymbols];
    uint32_t m_CodeLength[CodeLengthSymbols];
    constexpr SSymbolEntries() : m_LitLen(), m_Distance(), m_CodeLength()
    {
        for (uint32_t i = 0; i < 256; ++i)
            m_LitLen[i] = MakeEntry(KindLiteral, 0, i);
        m_LitLen[256] = MakeEntry(KindEnd, 0, 0);
        for (uint32_t i = 0; i < 29; ++i)
            m_LitLen[257 + i] = MakeEntry(0, LengthExtra[i], LengthBase[i]);
        // The fixed code gives these two symbols codes, so they need entries, but a stream that
        // uses one is refused.
        m_LitLen[286] = m_LitLen[287] = MakeEntry(KindInvalid, 0, 0);
        for (uint32_t i = 0; i < 30; ++i)
            m_Distance[i] = MakeEntry(0, DistanceExtra[i], DistanceBase[i]);
        m_Distance[30] = m_Distance[31] = MakeEntry(KindInvalid, 0, 0);
        for (uint32_t i = 0; i < CodeLengthSymbols; ++i)
            m_CodeLength[i] = MakeEntry(0, 0, i);
    }
};
constexpr SSymbolEntries SymbolEntries;

// Codes are numbered with their first bit highest, while the bit buffer holds the first bit
// lowest: the 3-bit code 110 is looked up as 011.
uint32_t Reverse(uint32_t _uCode, uint32_t _uBits)
{
    uint32_t uReversed = 0;
    for (uint32_t i = 0; i < _uBits; ++i, _uCode >>= 1)
        uReversed = (uReversed << 1) | (_uCode & 1);
    return uReversed;
}

// Builds the lookup table of a canonical prefix code from its code lengths:
// a root table indexed by the next _uRootBits bits of the stream (the first
// bit lowest), whose entries for longer codes link to subtables. False for a
// set of lengths zlib refuses: over-subscribed, or incomplete unless it is a
// single one-bit code of lengths or distances (_bCodeLengths false) or has no
// code at all (every entry is then an invalid symbol; a code-length code
// without codes is refused).
bool BuildTable(const uint8_t* _pLengths, uint32_t _uCount, const uint32_t* _pEntries, uint32_t _uRootBits,
                bool _bCodeLengths, uint32_t* _pTable, uint32_t _uTableSize)
{
    uint32_t counts[MaxCodeBits + 1] = {};
    for (uint32_t i = 0; i < _uCount; ++i)
        ++counts[_pLengths[i]];
    // Length 0 means an unused symbol. Left in, these would shift the first code of every length
    // computed below.
    counts[0] = 0;
    uint32_t uMax = MaxCodeBits;
    while (uMax > 0 && counts[uMax] == 0)
        --uMax;
    const uint32_t uRootSize = 1u << _uRootBits;
    if (uMax == 0)
    {
        if (_bCodeLengths)
            return false;
        // Lets a block without distance codes still decode its literals; it fails only when a
        // match asks for a distance.
        for (uint32_t i = 0; i < uRootSize; ++i)
            _pTable[i] = KindInvalid | 1;
        return true;
    }
    // Codes still free at each length. Lengths 1, 2, 2 leave 1 and then 0, a complete set; a third
    // 2-bit code would give -1, more codes than two bits can tell apart.
    int iLeft = 1;
    for (uint32_t uBits = 1; uBits <= MaxCodeBits; ++uBits)
    {
        iLeft = iLeft * 2 - int(counts[uBits]);
        if (iLeft < 0)
            return false;
    }
    if (iLeft > 0)
    {
        if (_bCodeLengths || uMax != 1)
            return false;
        // One code of one bit: the other bit is no symbol.
        for (uint32_t i = 0; i < uRootSize; ++i)
            _pTable[i] = KindInvalid | 1;
    }

    // The symbols in code order (by length, then by symbol) and the first
    // code of each length.
    uint32_t offsets[MaxCodeBits + 2] = {};
    for (uint32_t uBits = 1; uBits <= MaxCodeBits; ++uBits)
        offsets[uBits + 1] = offsets[uBits] + counts[uBits];
    // Sized for the largest alphabet, so _uCount must not exceed LitLenSymbols.
    uint16_t sorted[LitLenSymbols];
    for (uint32_t i = 0; i < _uCount; ++i)
        if (_pLengths[i] != 0)
            sorted[offsets[_pLengths[i]]++] = uint16_t(i);
    uint32_t nextCodes[MaxCodeBits + 1] = {};
    uint32_t uCode = 0;
    for (uint32_t uBits = 1; uBits <= MaxCodeBits; ++uBits)
    {
        // The first code of a length follows the last one of the length before, with a bit
        // appended. Lengths 1, 2, 2 start at 0 for one bit and at (0 + 1) << 1 = 2 for two bits,
        // giving the codes 0, 10 and 11.
        uCode = (uCode + counts[uBits - 1]) << 1;
        nextCodes[uBits] = uCode;
    }

    const uint32_t uRootMask = uRootSize - 1;
    // The sort advanced only the offsets of lengths 1 to 15, so this last one still holds the
    // number of codes.
    const uint32_t uCodes = offsets[MaxCodeBits + 1];
    uint32_t uNext = uRootSize;
    uint32_t uSubtable = 0;
    uint32_t uSubtableBits = 0;
    // No masked prefix can equal this value, so the first long code opens a subtable.
    uint32_t uPrefix = ~0u;
    // In this order, codes that share their first _uRootBits bits follow one another, so one
    // current subtable is enough.
    for (uint32_t i = 0; i < uCodes; ++i)
    {
        const uint32_t uSymbol = sorted[i];
        const uint32_t uBits = _pLengths[uSymbol];
        const uint32_t uReversed = Reverse(nextCodes[uBits]++, uBits);
        if (uBits <= _uRootBits)
        {
            const uint32_t uEntry = _pEntries[uSymbol] | uBits;
            // The bits above a short code belong to whatever comes next, so each of their values
            // needs the same entry. With a 10-bit root, the reversed 2-bit code 1 fills slots 1,
            // 5, 9 and so on to 1021.
            for (uint32_t j = uReversed; j < uRootSize; j += 1u << uBits)
                _pTable[j] = uEntry;
        }
        else
        {
            if ((uReversed & uRootMask) != uPrefix)
            {
                // A new subtable, as large as the codes that share its
                // prefix need (the codes left, counted from this one on).
                uPrefix = uReversed & uRootMask;
                uSubtableBits = uBits - _uRootBits;
                int iRoom = 1 << uSubtableBits;
                while (uSubtableBits + _uRootBits < uMax)
                {
                    // With a 10-bit root, an 11-bit code starts with room for 2. If it is the last
                    // of its length, 1 place is left, which becomes 2 at 12 bits; two 12-bit codes
                    // then fill it, and the subtable gets 4 entries.
                    iRoom -= int(counts[uSubtableBits + _uRootBits]);
                    if (iRoom <= 0)
                        break;
                    ++uSubtableBits;
                    iRoom <<= 1;
                }
                if (uNext + (1u << uSubtableBits) > _uTableSize)
                    return false;
                uSubtable = uNext;
                uNext += 1u << uSubtableBits;
                _pTable[uPrefix] = MakeEntry(KindLink, uSubtableBits, uSubtable) | _uRootBits;
            }
            // The decoder drops the root bits when it follows a link, so the entry counts only the
            // bits after them: 2 for a 12-bit code under a 10-bit root.
            const uint32_t uEntry = _pEntries[uSymbol] | (uBits - _uRootBits);
            for (uint32_t j = uReversed >> _uRootBits; j < (1u << uSubtableBits);
                 j += 1u << (uBits - _uRootBits))
                _pTable[uSubtable + j] = uEntry;
        }
        // Keeps the counts at the codes not yet placed, which the sizing of the next subtable
        // relies on.
        --counts[uBits];
    }
    return true;
}

// The fixed code's tables, built once.
struct SFixedTables
{
    uint32_t m_LitLen[LitLenTableSize];
    uint32_t m_Distance[DistanceTableSize];
    SFixedTables()
    {
        // Both sets of lengths are complete, and none is longer than its root, so these tables
        // hold no links.
        uint8_t lengths[LitLenSymbols];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        BuildTable(lengths, LitLenSymbols, SymbolEntries.m_LitLen, LitLenRootBits, false, m_LitLen,
                   LitLenTableSize);
        std::memset(lengths, 5, DistanceSymbols);
        BuildTable(lengths, DistanceSymbols, SymbolEntries.m_Distance, DistanceRootBits, false, m_Distance,
                   DistanceTableSize);
    }
};

// Copies the bytes because the address need not be aligned. The stream's first byte must end up
// lowest, hence the swap on big-endian machines.
uint64_t Load64(const uint8_t* _pBytes)
{
    uint64_t uValue;
    std::memcpy(&uValue, _pBytes, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    uValue = __builtin_bswap64(uValue);
#endif
    return uValue;
}

// Decodes one stream, once: the pointers and the bit buffer move on and are never rewound to the
// start. The input and output stay the caller's and must outlive the object, which holds about 31
// KB of tables.
class CInflate
{
public:
    CInflate(const uint8_t* _pStream, size_t _uStreamSize, uint8_t* _pOut, size_t _uOutSize)
        : m_pIn(_pStream), m_pInEnd(_pStream + _uStreamSize), m_pOutStart(_pOut), m_pOut(_pOut),
          m_pOutEnd(_pOut + _uOutSize)
    {
    }

    bool Run()
    {
        // An empty output counts as full at once, so not even the header is looked at.
        if (m_pOut == m_pOutEnd)
            return true;
        if (m_pInEnd - m_pIn < 2)
            return false;
        const uint32_t uMethod = m_pIn[0];
        const uint32_t uFlags = m_pIn[1];
        // For the common header 0x78 0x9C, 0x789C is 30876 = 31 x 996, the method is 8 and the
        // window field is 7, so it passes.
        if ((uMethod * 256 + uFlags) % 31 != 0 || (uMethod & 0x0F) != 8 || (uMethod >> 4) > 7 ||
            (uFlags & 0x20))
            return false;
        m_pIn += 2;
        static const SFixedTables fixedTables;
        for (;;)
        {
            Refill();
            if (m_bOverrun)
                return false;
            // The lowest bit marks the last block and the two above it give the type: 5 is a last
            // block with dynamic codes.
            const uint32_t uHeader = Take(3);
            bool bFull = false;
            switch (uHeader >> 1)
            {
            case 0:
                if (!Stored(bFull))
                    return false;
                break;
            case 1:
                if (!Codes(fixedTables.m_LitLen, fixedTables.m_Distance, bFull))
                    return false;
                break;
            case 2:
                // ReadCodes must come first, as it fills the two tables that Codes is given.
                if (!ReadCodes() || !Codes(m_LitLen, m_Distance, bFull))
                    return false;
                break;
            default:
                return false;
            }
            // Tested before the last-block bit: a full output is a success whichever block filled
            // it, while a last block that ends short of it is a failure.
            if (bFull)
                return true;
            if (uHeader & 1)
                return false;
        }
    }

private:
    // At least 56 bits in the buffer. The bits above the count are the
    // stream's next ones or zeros, so loading them again changes nothing.
    void Refill()
    {
        // Reads eight bytes at once only while that many remain; nearer the end, bytes are added
        // singly. With 13 bits buffered, (63 - 13) >> 3 = 6 bytes are taken, and 13 | 56 = 61 is
        // the new count.
        if (m_pInEnd - m_pIn >= 8)
        {
            m_uBits |= Load64(m_pIn) << m_uBitCount;
            m_pIn += (63 - m_uBitCount) >> 3;
            m_uBitCount |= 56;
            return;
        }
        while (m_uBitCount < 56)
        {
            if (m_pIn < m_pInEnd)
            {
                m_uBits |= uint64_t(*m_pIn++) << m_uBitCount;
            }
            else
            {
                // Zeros past the end: a stream that takes any of them fails
                // (checked where a block ends or the output fills up); more
                // than the buffer holds were surely taken.
                ++m_uPadding;
                if (m_uPadding > 8)
                    m_bOverrun = true;
            }
            m_uBitCount += 8;
        }
    }

    // Does not check that the buffer holds _uCount bits; with fewer, the count would wrap round.
    // Callers refill first.
    uint32_t Take(uint32_t _uCount)
    {
        const uint32_t uValue = uint32_t(m_uBits & ((1ull << _uCount) - 1));
        m_uBits >>= _uCount;
        m_uBitCount -= _uCount;
        return uValue;
    }

    // Padding lies above the real bits. With two padding bytes, 16 bits left means none was used,
    // while 15 means that one was.
    bool PaddingTaken() const { return uint64_t(m_uPadding) * 8 > m_uBitCount; }

    bool Stored(bool& _bFull)
    {
        // A stored block's length starts on a byte boundary. Bytes enter the buffer whole, so the
        // count modulo 8 is what remains of the current one.
        Take(m_uBitCount & 7);
        if (m_uBitCount < 32)
            Refill();
        const uint32_t uLength = Take(16);
        const uint32_t uComplement = Take(16);
        // A length of 5 must come with 0xFFFA. Ruling out used padding here also keeps the
        // subtraction below from wrapping.
        if (PaddingTaken() || uLength != (~uComplement & 0xFFFF))
            return false;
        // The whole bytes left in the buffer go back to the stream.
        const uint32_t uBuffered = m_uBitCount / 8 - m_uPadding;
        m_pIn -= uBuffered;
        m_uBits = 0;
        m_uBitCount = 0;
        m_uPadding = 0;
        // A block longer than the room left is cut, and only the bytes needed must be present in
        // the stream.
        const size_t uCount = std::min<size_t>(uLength, size_t(m_pOutEnd - m_pOut));
        if (size_t(m_pInEnd - m_pIn) < uCount)
            return false;
        std::memcpy(m_pOut, m_pIn, uCount);
        m_pOut += uCount;
        m_pIn += uCount;
        if (m_pOut == m_pOutEnd)
            _bFull = true;
        return true;
    }

    bool ReadCodes()
    {
        Refill();
        const uint32_t uLitLenCount = Take(5) + 257;
        const uint32_t uDistanceCount = Take(5) + 1;
        const uint32_t uCodeLengthCount = Take(4) + 4;
        // The fields could give up to 288 and 32, which include symbols no stream may use.
        if (uLitLenCount > 286 || uDistanceCount > 30)
            return false;
        uint8_t codeLengthLengths[CodeLengthSymbols] = {};
        for (uint32_t i = 0; i < uCodeLengthCount; ++i)
        {
            if (m_uBitCount < 3)
                Refill();
            codeLengthLengths[CodeLengthOrder[i]] = uint8_t(Take(3));
        }
        uint32_t codeLengthTable[1u << CodeLengthRootBits];
        if (!BuildTable(codeLengthLengths, CodeLengthSymbols, SymbolEntries.m_CodeLength, CodeLengthRootBits,
                        true, codeLengthTable, 1u << CodeLengthRootBits))
            return false;
        // Both sets of lengths are read as one run, since a repeat may cross from the first into
        // the second.
        uint8_t lengths[LitLenSymbols + DistanceSymbols];
        const uint32_t uTotal = uLitLenCount + uDistanceCount;
        for (uint32_t i = 0; i < uTotal;)
        {
            // A symbol takes at most 7 bits and its repeat count at most 7 more.
            if (m_uBitCount < 16)
                Refill();
            if (m_bOverrun)
                return false;
            const uint32_t uEntry = codeLengthTable[m_uBits & ((1u << CodeLengthRootBits) - 1)];
            Take(uEntry & 15);
            const uint32_t uSymbol = uEntry >> 16;
            if (uSymbol < 16)
            {
                lengths[i++] = uint8_t(uSymbol);
                continue;
            }
            uint8_t uRepeated = 0;
            uint32_t uRepeat = 0;
            if (uSymbol == 16)
            {
                // Symbol 16 repeats the length before it, and the first position has none.
                if (i == 0)
                    return false;
                uRepeated = lengths[i - 1];
                uRepeat = 3 + Take(2);
            }
            else if (uSymbol == 17)
            {
                // Symbol 17 stands for 3 to 10 zero lengths, the remaining symbol 18 for 11 to
                // 138.
                uRepeat = 3 + Take(3);
            }
            else
            {
                uRepeat = 11 + Take(7);
            }
            if (uRepeat > uTotal - i)
                return false;
            std::memset(lengths + i, uRepeated, uRepeat);
            i += uRepeat;
        }
        // Without a code for symbol 256 the block could not end. At least 257 lengths were read,
        // so that one is set.
        if (PaddingTaken() || lengths[256] == 0)
            return false;
        return BuildTable(lengths, uLitLenCount, SymbolEntries.m_LitLen, LitLenRootBits, false, m_LitLen,
                          LitLenTableSize) &&
               BuildTable(lengths + uLitLenCount, uDistanceCount, SymbolEntries.m_Distance, DistanceRootBits,
                          false, m_Distance, DistanceTableSize);
    }

    // The symbols of a block up to its end, or until the output is full.
    bool Codes(const uint32_t* _pLitLen, const uint32_t* _pDistance, bool& _bFull)
    {
        constexpr uint64_t LitLenMask = (1u << LitLenRootBits) - 1;
        constexpr uint64_t DistanceMask = (1u << DistanceRootBits) - 1;
        // The loop works on copies of the stream state. They must be stored back before Refill and
        // at the end, since the members are stale in between.
        uint64_t uBits = m_uBits;
        uint32_t uBitCount = m_uBitCount;
        const uint8_t* pIn = m_pIn;
        uint8_t* pOut = m_pOut;
        bool bResult = false;
        for (;;)
        {
            // One refill serves a whole match: at most 15 bits of length code, 5 extra, 15 of
            // distance code and 13 extra, 48 of the 56 available.
            if (m_pInEnd - pIn >= 8)
            {
                uBits |= Load64(pIn) << uBitCount;
                pIn += (63 - uBitCount) >> 3;
                uBitCount |= 56;
            }
            else
            {
                m_uBits = uBits;
                m_uBitCount = uBitCount;
                m_pIn = pIn;
                Refill();
                uBits = m_uBits;
                uBitCount = m_uBitCount;
                pIn = m_pIn;
                if (m_bOverrun)
                    break;
            }
            uint32_t uEntry = _pLitLen[uBits & LitLenMask];
            if (uEntry & KindLink)
            {
                uBits >>= LitLenRootBits;
                uBitCount -= LitLenRootBits;
                // The root bits are gone, so the next bits index the subtable directly.
                uEntry = _pLitLen[(uEntry >> 16) + (uBits & ((1u << ((uEntry >> 8) & 0xFF)) - 1))];
            }
            uBits >>= uEntry & 15;
            uBitCount -= uEntry & 15;
            if (uEntry & KindLiteral)
            {
                *pOut++ = uint8_t(uEntry >> 16);
                if (pOut == m_pOutEnd)
                {
                    _bFull = true;
                    bResult = true;
                    break;
                }
                // A second literal while the buffer holds a whole code.
                uEntry = _pLitLen[uBits & LitLenMask];
                // Another kind of entry, a link included, has used no bits yet; it is looked up
                // again after the next refill.
                if ((uEntry & KindLiteral) && uBitCount >= MaxCodeBits)
                {
                    uBits >>= uEntry & 15;
                    uBitCount -= uEntry & 15;
                    *pOut++ = uint8_t(uEntry >> 16);
                    if (pOut == m_pOutEnd)
                    {
                        _bFull = true;
                        bResult = true;
                        break;
                    }
                }
                continue;
            }
            if (uEntry & (KindEnd | KindInvalid))
            {
                bResult = (uEntry & KindEnd) != 0;
                break;
            }
            const uint32_t uLengthExtra = (uEntry >> 8) & 0xFF;
            const uint32_t uLength = (uEntry >> 16) + uint32_t(uBits & ((1u << uLengthExtra) - 1));
            uBits >>= uLengthExtra;
            uBitCount -= uLengthExtra;
            uEntry = _pDistance[uBits & DistanceMask];
            if (uEntry & KindLink)
            {
                uBits >>= DistanceRootBits;
                uBitCount -= DistanceRootBits;
                uEntry = _pDistance[(uEntry >> 16) + (uBits & ((1u << ((uEntry >> 8) & 0xFF)) - 1))];
            }
            uBits >>= uEntry & 15;
            uBitCount -= uEntry & 15;
            if (uEntry & KindInvalid)
                break;
            const uint32_t uDistanceExtra = (uEntry >> 8) & 0xFF;
            // Distance symbol 10 has base 33 and four extra bits; if these hold 5, the distance is
            // 38. No base is 0, so the source lies before pOut.
            const size_t uDistance = (uEntry >> 16) + uint32_t(uBits & ((1u << uDistanceExtra) - 1));
            uBits >>= uDistanceExtra;
            uBitCount -= uDistanceExtra;
            // Would read from before the first output byte.
            if (uDistance > size_t(pOut - m_pOutStart))
                break;
            const size_t uRoom = size_t(m_pOutEnd - pOut);
            const uint8_t* pFrom = pOut - uDistance;
            if (uRoom >= uLength + 16)
            {
                // Eight bytes at a time, up to 15 bytes past the match's end
                // (written again by what follows).
                uint8_t* pTo = pOut;
                uint8_t* const pEnd = pOut + uLength;
                if (uDistance < 8)
                {
                    // Must go byte by byte, as the source overlaps what is being written: at
                    // distance 3, abc becomes abcabcab.
                    for (uint32_t i = 0; i < 8; ++i)
                        pTo[i] = pFrom[i];
                    // A multiple of the distance, at least 8.
                    static constexpr uint8_t Periods[8] = {0, 8, 8, 9, 8, 10, 12, 14};
                    pTo += 8;
                    // At distance 3 the source is now 9 bytes back, three whole periods. It shows
                    // the same bytes as 3 back would, but no longer overlaps an eight-byte copy.
                    pFrom = pTo - Periods[uDistance];
                }
                while (pTo < pEnd)
                {
                    std::memcpy(pTo, pFrom, 8);
                    pTo += 8;
                    pFrom += 8;
                }
                // At least 16 bytes of room remain here, so the output cannot be full and needs no
                // test.
                pOut = pEnd;
            }
            else
            {
                // Near the end of the output nothing may be written past the match, and a match
                // longer than the room is cut. Going forward byte by byte also handles overlap.
                const size_t uCount = uLength < uRoom ? uLength : uRoom;
                for (size_t i = 0; i < uCount; ++i)
                    pOut[i] = pFrom[i];
                pOut += uCount;
                if (pOut == m_pOutEnd)
                {
                    _bFull = true;
                    bResult = true;
                    break;
                }
            }
        }
        m_uBits = uBits;
        m_uBitCount = uBitCount;
        m_pIn = pIn;
        m_pOut = pOut;
        // Needs the bit count stored just above. Even a full output fails if its last symbols were
        // decoded from padding.
        return bResult && !PaddingTaken();
    }

    const uint8_t* m_pIn;
    const uint8_t* const m_pInEnd;
    uint8_t* const m_pOutStart;
    uint8_t* m_pOut;
    uint8_t* const m_pOutEnd;
    // The next bit of the stream is the lowest.
    uint64_t m_uBits = 0;
    uint32_t m_uBitCount = 0;
    // Zero bytes read past the end of the stream.
    uint32_t m_uPadding = 0;
    // Set by Refill and never cleared; the decoding loops test it so that a stream that has run
    // out cannot keep them going on zeros.
    bool m_bOverrun = false;
    // The codes of the current dynamic block, unset until ReadCodes builds them and overwritten by
    // the next such block.
    uint32_t m_LitLen[LitLenTableSize];
    uint32_t m_Distance[DistanceTableSize];
};
} // namespace

// Each call has its own decoder, so calls share nothing but the constant tables.
bool InflateInto(const uint8_t* _pStream, size_t _uStreamSize, uint8_t* _pOut, size_t _uOutSize)
{
    CInflate inflate(_pStream, _uStreamSize, _pOut, _uOutSize);
    return inflate.Run();
}
} // namespace Engine
