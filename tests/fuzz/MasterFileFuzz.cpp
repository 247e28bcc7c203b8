// libFuzzer target for the master file: any data part (the chunk tree after
// the resource header) must read into a table of entries or be refused, and a
// table that reads is written by the saver and reads back the same. Looking a
// path up in it must work whatever it holds.

#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/LoaderFuzz.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/PvkMasterFileLoader.h"

#include "foundation/Buffer.h"
#include "foundation/FileName.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace
{
// Reads the data into the table of the name (on the live resource manager).
bool Read(const Base::CBuffer& _Data, const char* _pName,
          Engine::CTypedResourceHandle<Engine::CMasterFileData>& _Table)
{
    return FuzzSupport::Attempt(
        [&]
        {
            Engine::CPvkMasterFileLoader loader;
            _Table = Engine::CTypedResourceHandle<Engine::CMasterFileData>(loader.CreateHandle(_pName));
            Base::CStreamReader reader(_Data);
            loader.Load(_Table, reader, _Data.GetSize());
        });
}

bool SameEntries(const Engine::CMasterFileData& _A, const Engine::CMasterFileData& _B)
{
    if (_A.GetEntryCount() != _B.GetEntryCount())
        return false;
    for (size_t i = 0; i < _A.GetEntryCount(); ++i)
        if (_A.GetPathCRC(i) != _B.GetPathCRC(i) || _A.GetDataCRC(i) != _B.GetDataCRC(i))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CInput input;
    LoaderFuzz::CManager manager;
    Engine::CTypedResourceHandle<Engine::CMasterFileData> table;
    if (!Read(FuzzSupport::ToBuffer(_pData, _uSize), "<fuzz>.pvkmasterfile", table))
        return 0;
    table->Get(Base::CFileName("Data\\Params.tvkgameparams"));

    Base::CBuffer written;
    {
        Base::CStreamWriter writer(written);
        Engine::CPvkMasterFileSaver().Save(table, writer);
        writer.Flush();
    }
    Engine::CTypedResourceHandle<Engine::CMasterFileData> again;
    if (!Read(written, "<fuzz>again.pvkmasterfile", again))
        FuzzSupport::Abort("a master file written back does not read");
    if (!SameEntries(*table, *again))
        FuzzSupport::Abort("a master file written back reads otherwise");
    return 0;
}
