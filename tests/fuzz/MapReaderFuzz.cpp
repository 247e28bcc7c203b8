// libFuzzer target for the map reader: any text must read into a map or be
// refused with a failed check (the handler throws for the run), never read or
// write out of bounds, leak or hang (ASan/UBSan/LSan and libFuzzer's limits
// watch).

#include "tests/support/FormatFuzzing.h"

#include "foundation/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    TestSupport::ReadMapText(_pData, _uSize);
    // The logger keeps its records while it has no file: nothing may outlive one input.
    Base::CLogger::GetInstance().ClearLogs();
    return 0;
}
