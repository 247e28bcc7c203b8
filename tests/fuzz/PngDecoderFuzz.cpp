// Fuzz target of the PNG decoder: any input must give a result code, never a
// read or write out of bounds (ASan/UBSan watch), and a decoded image holds
// exactly its size in bytes. Its mutator is PngMutator.cpp's.

#include "engine/render/PngDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    Engine::CPngImage image;
    const Engine::PngResult::Type eResult = Engine::CPngDecoder::Decode(_pData, _uSize, image);
    if (eResult == Engine::PngResult::Ok)
    {
        const uint64_t uExpected =
            uint64_t(image.m_uWidth) * image.m_uHeight * (image.m_uFormat == 3 ? 4 : 3);
        if (image.m_Pixels.GetSize() != uExpected)
            std::abort();
    }
    else if (!image.m_Pixels.IsEmpty())
    {
        std::abort();
    }
    return 0;
}
