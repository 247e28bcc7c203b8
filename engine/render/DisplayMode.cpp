/*
 * Works out the back-buffer size first and then fits the reference aspect ratio into it as a
 * centred viewport. Ratios are compared and scaled by multiplying before dividing, in 64 bits so
 * that products of two 32-bit sizes cannot overflow.
 */
#include "engine/render/DisplayMode.h"

namespace Engine
{
CDisplayMode ComputeDisplayMode(const CDisplayModeInput& _Input)
{
    CDisplayMode Mode;
    // Both reference sizes are divisors below, so zero becomes 1.
    const uint64_t uRefW = _Input.m_uReferenceWidth ? _Input.m_uReferenceWidth : 1;
    const uint64_t uRefH = _Input.m_uReferenceHeight ? _Input.m_uReferenceHeight : 1;

    uint64_t uBackW = 0;
    uint64_t uBackH = 0;
    if (_Input.m_bFullscreen)
    {
        uBackW = _Input.m_uDesktopWidth;
        uBackH = _Input.m_uDesktopHeight;
    }
    else
    {
        uBackW = uRefW;
        uBackH = uRefH;
        const uint64_t uAreaW = _Input.m_uUsableWidth ? _Input.m_uUsableWidth : _Input.m_uDesktopWidth;
        const uint64_t uAreaH = _Input.m_uUsableHeight ? _Input.m_uUsableHeight : _Input.m_uDesktopHeight;
        const uint64_t uWindowW = uBackW + _Input.m_uFrameWidth;
        const uint64_t uWindowH = uBackH + _Input.m_uFrameHeight;
        if (uWindowH > uAreaH)
        {
            // With a 1024 x 768 reference, a 28-row frame and 728 usable rows, the excess is 68:
            // the height becomes 700 and the width 700 * 1024 / 768 = 933.
            const uint64_t uExcess = uWindowH - uAreaH;
            uBackH = uExcess < uBackH ? uBackH - uExcess : 0;
            uBackW = uBackH * uRefW / uRefH;
        }
        else if (uWindowW > uAreaW)
        {
            const uint64_t uExcess = uWindowW - uAreaW;
            uBackW = uExcess < uBackW ? uBackW - uExcess : 0;
            uBackH = uBackW * uRefH / uRefW;
        }
    }

    // sy < sx  <=>  backH / refH < backW / refW  <=>  backH * refW < backW * refH.
    uint64_t uViewW = 0;
    uint64_t uViewH = 0;
    // A 1920 x 1080 back buffer with a 1024 x 768 reference is limited by height: the viewport is
    // 1440 x 1080 at x = 240.
    if (uBackH * uRefW < uBackW * uRefH)
    {
        uViewH = uBackH;
        uViewW = uBackH * uRefW / uRefH;
    }
    else
    {
        uViewW = uBackW;
        uViewH = uBackW * uRefH / uRefW;
    }
    Mode.m_uBackBufferWidth = uint32_t(uBackW);
    Mode.m_uBackBufferHeight = uint32_t(uBackH);
    Mode.m_Viewport = CViewport(int32_t((uBackW - uViewW) / 2), int32_t((uBackH - uViewH) / 2),
                                int32_t(uViewW), int32_t(uViewH));
    return Mode;
}
} // namespace Engine
