// libFuzzer target for the SWF parser: any input must end the parse or fail a
// check (the handler throws here), never read or write out of bounds, leak,
// hang or allocate out of proportion to the input (ASan/UBSan/LSan and
// libFuzzer's limits watch).

#include "engine/swf/SwfParser.h"
#include "engine/swf/SwfStreamReader.h"
#include "engine/swf/Tag.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/Logger.h"

#include <cstddef>
#include <cstdint>

namespace
{
struct SFailedCheck
{
};

[[noreturn]] void ThrowFailedCheck(const char* /*_pReport*/)
{
    throw SFailedCheck();
}

// The bookkeeping of every tag, nothing more.
class CBookkeepingParser : public Engine::Swf::CSwfParser
{
public:
    void OnHeader(const Engine::Swf::CSwfFileHeader& _Header) override { CSwfParser::OnHeader(_Header); }
    void OnTag(Engine::Swf::CTag* _pTag) override { RegisterTag(_pTag); }
    void OnEnd() override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    static const bool s_bHandlerInstalled = (Base::SetFailedCheckHandler(&ThrowFailedCheck), true);
    (void)s_bHandlerInstalled;
    if (_uSize > 0xFFFFFFFFu)
        return 0;
    Base::CBuffer file;
    file.Append(_pData, uint32_t(_uSize));
    Engine::Swf::CSwfStreamReader reader(file);
    CBookkeepingParser parser;
    parser.SetFileName("fuzz.swf");
    try
    {
        parser.Parse(reader);
    }
    catch (const SFailedCheck&)
    {
    }
    // The logger keeps its records while it has no file: drop them, so that
    // nothing outlives one input and the leak check can run after each.
    Base::CLogger::GetInstance().ClearLogs();
    return 0;
}
