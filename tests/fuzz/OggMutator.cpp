// The custom mutator of the sound files target.
//
// Every Ogg page carries a CRC of itself, and the Ogg layer drops a page whose
// CRC is wrong: byte changes to an Ogg Vorbis file almost never reach the
// Vorbis decoder behind it. This mutator makes libFuzzer's changes, then
// writes the CRC of every page again (as far as its header says it goes, cut
// at the input's end), the last page first, so that a page that holds the
// start of another (changed lengths) is summed after it. Now and then it keeps
// the pages whole and changes the body of one of them only, so the packets
// change and the framing stays. Inputs without a page (the WAV files) only
// get libFuzzer's changes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// libFuzzer's own byte mutator; absent from the replay build, which never
// mutates.
extern "C" size_t LLVMFuzzerMutate(uint8_t* _pData, size_t _uSize, size_t _uMaxSize) __attribute__((weak));

namespace
{
constexpr size_t HeaderSize = 27;
constexpr size_t CrcOffset = 22;
constexpr size_t SegmentCountOffset = 26;

// The Ogg CRC: polynomial 0x04C11DB7, most significant bit first, no
// reflection, starting at 0, nothing XORed at the end.
const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> s_Table = []
    {
        std::array<uint32_t, 256> table{};
        for (uint32_t uByte = 0; uByte < 256; ++uByte)
        {
            uint32_t uCrc = uByte << 24;
            for (int iBit = 0; iBit < 8; ++iBit)
                uCrc = uCrc & 0x80000000u ? (uCrc << 1) ^ 0x04C11DB7u : uCrc << 1;
            table[uByte] = uCrc;
        }
        return table;
    }();
    return s_Table;
}

bool IsPageStart(const uint8_t* _pData, size_t _uSize, size_t _uAt)
{
    return _uAt + HeaderSize <= _uSize && std::memcmp(_pData + _uAt, "OggS", 4) == 0;
}

struct SPage
{
    size_t m_uStart = 0;
    // The header with its segment table.
    size_t m_uHeaderEnd = 0;
    // Where the page ends as its header says, cut at the input's end.
    size_t m_uEnd = 0;
};

SPage Measure(const uint8_t* _pData, size_t _uSize, size_t _uStart)
{
    SPage page;
    page.m_uStart = _uStart;
    const size_t uSegments = _pData[_uStart + SegmentCountOffset];
    page.m_uHeaderEnd = std::min(_uSize, _uStart + HeaderSize + uSegments);
    size_t uBody = 0;
    for (size_t uAt = _uStart + HeaderSize; uAt < page.m_uHeaderEnd; ++uAt)
        uBody += _pData[uAt];
    page.m_uEnd = std::min(_uSize, page.m_uHeaderEnd + uBody);
    return page;
}

// Every place where a page starts, in order.
std::vector<SPage> FindPages(const uint8_t* _pData, size_t _uSize)
{
    std::vector<SPage> pages;
    for (size_t uAt = 0; uAt + HeaderSize <= _uSize; ++uAt)
        if (IsPageStart(_pData, _uSize, uAt))
            pages.push_back(Measure(_pData, _uSize, uAt));
    return pages;
}

void WriteCrc(uint8_t* _pData, const SPage& _Page)
{
    std::memset(_pData + _Page.m_uStart + CrcOffset, 0, 4);
    const std::array<uint32_t, 256>& table = CrcTable();
    uint32_t uCrc = 0;
    for (size_t uAt = _Page.m_uStart; uAt < _Page.m_uEnd; ++uAt)
        uCrc = (uCrc << 8) ^ table[((uCrc >> 24) ^ _pData[uAt]) & 0xFF];
    for (int iByte = 0; iByte < 4; ++iByte)
        _pData[_Page.m_uStart + CrcOffset + size_t(iByte)] = uint8_t(uCrc >> (8 * iByte));
}

// libFuzzer's changes to the body of one page, its length kept.
bool MutateOneBody(uint8_t* _pData, size_t _uSize, std::mt19937& _Random)
{
    std::vector<SPage> pages = FindPages(_pData, _uSize);
    pages.erase(std::remove_if(pages.begin(), pages.end(),
                               [](const SPage& _Page) { return _Page.m_uEnd <= _Page.m_uHeaderEnd; }),
                pages.end());
    if (pages.empty())
        return false;
    const SPage& page = pages[_Random() % pages.size()];
    std::vector<uint8_t> body(_pData + page.m_uHeaderEnd, _pData + page.m_uEnd);
    const size_t uLength = body.size();
    const size_t uChanged = LLVMFuzzerMutate(body.data(), uLength, uLength);
    // A shorter body keeps the rest of the old one.
    std::memcpy(_pData + page.m_uHeaderEnd, body.data(), std::min(uChanged, uLength));
    return true;
}
} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* _pData, size_t _uSize, size_t _uMaxSize,
                                          unsigned int _uSeed)
{
    if (!LLVMFuzzerMutate)
        return _uSize;
    std::mt19937 random(_uSeed);
    if (random() % 3 != 0 || !MutateOneBody(_pData, _uSize, random))
        _uSize = LLVMFuzzerMutate(_pData, _uSize, _uMaxSize);
    // Mostly every page is summed again; now and then none, so that a wrong
    // CRC is tried too.
    if (random() % 16 != 0)
    {
        const std::vector<SPage> pages = FindPages(_pData, _uSize);
        for (auto it = pages.rbegin(); it != pages.rend(); ++it)
            WriteCrc(_pData, *it);
    }
    return _uSize;
}
