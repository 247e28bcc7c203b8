// libFuzzer target for the level reader: any text must read into a level or
// be refused with a failed check (the handler throws for the run), never read
// or write out of bounds, leak or hang. The resources a level names are made
// by fake loaders and never read.

#include "tests/support/FormatFuzzing.h"

#include "foundation/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    TestSupport::ReadLevelText(_pData, _uSize);
    Base::CLogger::GetInstance().ClearLogs();
    return 0;
}
