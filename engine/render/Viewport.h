#pragma once

// Engine::CViewport: a pixel rectangle (x, y, width, height) of the back
// buffer or of the reference area. A default viewport is all zeros.

#include "foundation/TypeId.h"

#include <cstdint>

namespace Engine
{
class CViewport
{
    ZK_DECLARE_ROOT_TYPE(CViewport)

    CViewport() = default;
    CViewport(int32_t _iX, int32_t _iY, int32_t _iWidth, int32_t _iHeight)
        : m_iX(_iX), m_iY(_iY), m_iWidth(_iWidth), m_iHeight(_iHeight)
    {
    }
    CViewport(const CViewport&) = default;
    CViewport& operator=(const CViewport&) = default;
    virtual ~CViewport() = default;

    int32_t GetX() const { return m_iX; }
    int32_t GetY() const { return m_iY; }
    int32_t GetWidth() const { return m_iWidth; }
    int32_t GetHeight() const { return m_iHeight; }

    bool operator==(const CViewport& _Other) const
    {
        return m_iX == _Other.m_iX && m_iY == _Other.m_iY && m_iWidth == _Other.m_iWidth &&
               m_iHeight == _Other.m_iHeight;
    }

private:
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
};
} // namespace Engine
