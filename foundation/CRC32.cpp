#include "foundation/CRC32.h"

#include "foundation/Buffer.h"
#include "foundation/String.h"

#include <array>
#include <climits>

#include <zlib.h>

namespace Base
{
namespace
{
constexpr uint32_t Reflect(uint32_t _uValue, int _iBits)
{
    uint32_t uResult = 0;
    for (int i = 0; i < _iBits; ++i)
    {
        if (_uValue & (1u << i))
            uResult |= 1u << (_iBits - 1 - i);
    }
    return uResult;
}

// Entry i: the bit-reversed index at the top of the register, eight steps of
// the polynomial 0x04C11DB7, then the whole register reversed.
constexpr std::array<uint32_t, 256> BuildTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t uRegister = Reflect(i, 8) << 24;
        for (int iStep = 0; iStep < 8; ++iStep)
            uRegister = (uRegister & 0x80000000u) ? (uRegister << 1) ^ 0x04C11DB7u : uRegister << 1;
        table[i] = Reflect(uRegister, 32);
    }
    return table;
}

constexpr std::array<uint32_t, 256> g_Table = BuildTable();
static_assert(g_Table[1] == 0x77073096u && g_Table[128] == 0xEDB88320u);
} // namespace

CCRC32::CCRC32() : m_uValue(0) {}

CCRC32::CCRC32(const void* _pData, uint32_t _uLength) : m_uValue(0)
{
    Update(_pData, _uLength, 0xFFFFFFFFu);
}

CCRC32::CCRC32(uint32_t _uValue) : m_uValue(_uValue) {}

CCRC32::CCRC32(const CBuffer& _Buffer) : m_uValue(0)
{
    Compute(_Buffer);
}

CCRC32::~CCRC32() = default;

uint32_t CCRC32::Run(uint32_t _uRegister, const void* _pData, uint32_t _uLength)
{
    // zlib's crc32 is the same CRC (same polynomial, reflected, inverted at
    // both ends) computed several bytes at a time: it takes the inverted
    // register and gives the inverted result. The table above stays for the
    // names computed at compile time; both give the same values.
    if (_uLength == 0)
        return _uRegister;
    return ~uint32_t(::crc32_z(~_uRegister & 0xFFFFFFFFu, static_cast<const Bytef*>(_pData), _uLength));
}

const uint32_t* CCRC32::GetTable()
{
    return g_Table.data();
}

void CCRC32::Update(const void* _pData, uint32_t _uLength, uint32_t _uStart)
{
    m_uValue = ~Run(_uStart, _pData, _uLength);
}

void CCRC32::Compute(const CString& _strText)
{
    Update(_strText.data(), _strText.GetLength(), 0xFFFFFFFFu);
}

void CCRC32::Compute(const CBuffer& _Buffer, uint32_t _uStart)
{
    Update(_Buffer.GetData(), _Buffer.GetSize(), _uStart);
}

const CCRC32& CCRC32::Null()
{
    static const CCRC32 s_Null;
    return s_Null;
}
} // namespace Base
