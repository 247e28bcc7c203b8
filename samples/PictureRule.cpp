/*
 * Shrinks an RGBA frame to a small RGB picture and judges it against a reference of the same kind.
 * CompareFrame calls ReducePicture once for each of nine grid shifts, keeps the closest result per
 * reduced pixel, and condenses what is left into three figures: the fullest window, the share of
 * differing pixels and the mean difference. All three must stay within their limits for a match.
 * Nothing is kept between calls, and the caller's pixels are only read.
 */
#include "samples/PictureRule.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Samples
{
// _pRgba must hold _uWidth * _uHeight * 4 bytes without padding between rows; the alpha byte is
// not read.
SPicture ReducePicture(const uint8_t* _pRgba, uint32_t _uWidth, uint32_t _uHeight, int _iShiftX, int _iShiftY)
{
    SPicture picture;
    picture.m_uWidth = _uWidth / ReductionStep;
    picture.m_uHeight = _uHeight / ReductionStep;
    picture.m_Rgb.resize(size_t(picture.m_uWidth) * picture.m_uHeight * 3);
    // A size of 0 would wrap in _uSize - 1, but it never gets here: the reduced picture then has
    // no pixels and the loops do not run.
    const auto clamp = [](int64_t _iValue, uint32_t _uSize) { return size_t(std::clamp<int64_t>(_iValue, 0, _uSize - 1)); };
    for (uint32_t y = 0; y < picture.m_uHeight; ++y)
        for (uint32_t x = 0; x < picture.m_uWidth; ++x)
        {
            uint32_t sum[3] = {0, 0, 0};
            for (uint32_t dy = 0; dy < ReductionStep; ++dy)
            {
                // The sum is signed 64-bit so that a shift of -1 at row 0 gives -1 and clamps to
                // row 0, instead of wrapping to a huge unsigned row. In a frame 768 high, the last
                // block shifted by 1 asks for 764 + 3 + 1 = 768 and gets row 767 again.
                const size_t uRow = clamp(int64_t(y) * ReductionStep + dy + _iShiftY, _uHeight);
                for (uint32_t dx = 0; dx < ReductionStep; ++dx)
                {
                    const uint8_t* pPixel = _pRgba + (uRow * _uWidth + clamp(int64_t(x) * ReductionStep + dx + _iShiftX, _uWidth)) * 4;
                    for (uint32_t c = 0; c < 3; ++c)
                        sum[c] += pPixel[c];
                }
            }
            // Adding half the divisor rounds to nearest: a sum of 24 over 16 pixels gives (24 + 8)
            // / 16 = 2, a sum of 23 gives 1. The largest sum, 16 * 255 = 4080, still gives 255, so
            // the byte cannot overflow.
            for (uint32_t c = 0; c < 3; ++c)
                picture.m_Rgb[(size_t(y) * picture.m_uWidth + x) * 3 + c] =
                    uint8_t((sum[c] + ReductionStep * ReductionStep / 2) / (ReductionStep * ReductionStep));
        }
    return picture;
}

SComparison CompareFrame(const uint8_t* _pRgba, uint32_t _uWidth, uint32_t _uHeight, const SPicture& _Reference)
{
    SComparison comparison;
    const uint32_t uWidth = _uWidth / ReductionStep;
    const uint32_t uHeight = _uHeight / ReductionStep;
    // This also keeps the code below within the reference's bytes and rules out a division by zero
    // pixels. The result returned here still has m_bMatches at its default, false.
    if (uWidth != _Reference.m_uWidth || uHeight != _Reference.m_uHeight ||
        _Reference.m_Rgb.size() != size_t(uWidth) * uHeight * 3 || _Reference.m_Rgb.empty())
    {
        comparison.m_strSummary = "the sizes differ (" + std::to_string(uWidth) + "x" + std::to_string(uHeight) +
                                  " against " + std::to_string(_Reference.m_uWidth) + "x" +
                                  std::to_string(_Reference.m_uHeight) + ")";
        return comparison;
    }
    const size_t uPixels = size_t(uWidth) * uHeight;
    // Per reduced pixel, the closest of the nine reductions: its largest
    // channel difference and its sum of differences.
    std::vector<int> worst(uPixels, 256);
    // Above the largest possible sum, 3 * 255 = 765, so the first reduction always replaces both
    // start values.
    std::vector<int> total(uPixels, 3 * 256);
    for (int iShiftY = -1; iShiftY <= 1; ++iShiftY)
        for (int iShiftX = -1; iShiftX <= 1; ++iShiftX)
        {
            const SPicture shifted = ReducePicture(_pRgba, _uWidth, _uHeight, iShiftX, iShiftY);
            for (size_t i = 0; i < uPixels; ++i)
            {
                int iWorst = 0;
                int iTotal = 0;
                for (size_t c = 0; c < 3; ++c)
                {
                    const int iDifference = std::abs(int(shifted.m_Rgb[i * 3 + c]) - int(_Reference.m_Rgb[i * 3 + c]));
                    iWorst = std::max(iWorst, iDifference);
                    iTotal += iDifference;
                }
                // Closest means the smallest sum over the three channels, and each pixel chooses
                // its shift independently of its neighbours. worst must change together with
                // total, so that both describe the same reduction.
                if (iTotal < total[i])
                {
                    total[i] = iTotal;
                    worst[i] = iWorst;
                }
            }
        }
    uint64_t uTotal = 0;
    std::vector<uint8_t> different(uPixels, 0);
    for (size_t i = 0; i < uPixels; ++i)
    {
        uTotal += uint64_t(total[i]);
        comparison.m_iLargestDifference = std::max(comparison.m_iLargestDifference, worst[i]);
        if (worst[i] > PixelTolerance)
        {
            different[i] = 1;
            ++comparison.m_uDifferentPixels;
        }
    }
    // Windows of ClusterSide x ClusterSide pixels, half a window apart.
    const uint32_t uStep = ClusterSide / 2;
    // The overlap catches a patch lying across a window border: columns 6 to 9 are split between
    // the windows at 0 and 8, but lie whole in the one at 4. Windows at the right and bottom edges
    // are cut short.
    for (uint32_t y = 0; y < uHeight; y += uStep)
        for (uint32_t x = 0; x < uWidth; x += uStep)
        {
            size_t uCount = 0;
            for (uint32_t wy = y; wy < std::min(y + ClusterSide, uHeight); ++wy)
                for (uint32_t wx = x; wx < std::min(x + ClusterSide, uWidth); ++wx)
                    uCount += different[size_t(wy) * uWidth + wx];
            // Strictly greater, so among equal windows the topmost, then leftmost, is reported.
            if (uCount > comparison.m_uLargestCluster)
            {
                comparison.m_uLargestCluster = uCount;
                comparison.m_uClusterX = x;
                comparison.m_uClusterY = y;
            }
        }
    comparison.m_fMeanDifference = float(double(uTotal) / double(uPixels * 3));
    // A 1024 x 768 frame reduces to 256 x 192 = 49152 pixels, so 49 differing pixels pass the
    // share limit and 50 fail, however far apart they lie.
    const double fShare = double(comparison.m_uDifferentPixels) / double(uPixels);
    comparison.m_bMatches = comparison.m_uLargestCluster <= ClusterLimit && fShare <= DifferentShare &&
                            comparison.m_fMeanDifference <= MeanTolerance;
    char summary[320];
    std::snprintf(summary, sizeof(summary),
                  "%s: %zu of %zu pixels differ by more than %d (at most %.1f%%), at most %zu in one %ux%u window "
                  "(%zu at %u, %u), mean difference %.2f (at most %.1f), largest %d",
                  comparison.m_bMatches ? "matches" : "DIFFERS", comparison.m_uDifferentPixels, uPixels,
                  PixelTolerance, DifferentShare * 100.0, ClusterLimit, ClusterSide, ClusterSide,
                  comparison.m_uLargestCluster, comparison.m_uClusterX, comparison.m_uClusterY,
                  double(comparison.m_fMeanDifference), double(MeanTolerance), comparison.m_iLargestDifference);
    comparison.m_strSummary = summary;
    return comparison;
}
} // namespace Samples
