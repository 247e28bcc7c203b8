#pragma once

// The rule that makes a sample a smoke test: its last frame against its
// reference picture. A reference is the frame reduced (ReducePicture): each
// ReductionStep x ReductionStep block becomes one pixel, the mean of its R,
// G, B bytes, rows top down.
//
// CompareFrame reduces the frame nine times, its grid of blocks moved by a
// frame pixel or none in each direction, and takes for each reduced pixel the
// reduction closest to the reference: a whole frame moved by one pixel (two
// OpenGL drivers place an edge a pixel apart at times) reduces to the
// reference again, while an element that is missing, added, moved further or
// recoloured stays different. A reduced pixel differs when a channel of the
// closest reduction is more than PixelTolerance apart. The frame matches
// unless
//   - more than ClusterLimit pixels differ within one ClusterSide x
//     ClusterSide window of reduced pixels (a glyph, a creep: a short line of
//     text differs by a few dozen pixels in one place), or
//   - more than DifferentShare of all pixels differ, or
//   - the mean difference over all bytes passes MeanTolerance (a tint).
// Rounding by a driver moves a byte by a few units, far below the tolerance.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Samples
{
struct SPicture
{
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    std::vector<uint8_t> m_Rgb;
};

inline constexpr uint32_t ReductionStep = 4;
inline constexpr int PixelTolerance = 40;
inline constexpr uint32_t ClusterSide = 8;
inline constexpr size_t ClusterLimit = 6;
inline constexpr double DifferentShare = 0.001;
inline constexpr float MeanTolerance = 1.0f;

struct SComparison
{
    bool m_bMatches = false;
    size_t m_uDifferentPixels = 0;
    // The most different pixels in one window, and where that window starts
    // (in reduced pixels).
    size_t m_uLargestCluster = 0;
    uint32_t m_uClusterX = 0;
    uint32_t m_uClusterY = 0;
    float m_fMeanDifference = 0.0f;
    int m_iLargestDifference = 0;
    // One line for the log: the figures and the verdict.
    std::string m_strSummary;
};

// _uWidth x _uHeight R, G, B, A bytes, rows top down, reduced with its grid
// of blocks moved by (_iShiftX, _iShiftY) frame pixels (a block reaching past
// an edge repeats the edge's pixels); a partial block at the right or bottom
// edge is left out.
SPicture ReducePicture(const uint8_t* _pRgba, uint32_t _uWidth, uint32_t _uHeight, int _iShiftX = 0,
                       int _iShiftY = 0);
// A frame whose reduction has another size than the reference never matches.
SComparison CompareFrame(const uint8_t* _pRgba, uint32_t _uWidth, uint32_t _uHeight, const SPicture& _Reference);
} // namespace Samples
