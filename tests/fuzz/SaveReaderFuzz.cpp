// libFuzzer target for the save reader: any bytes go through the check a
// save file meets before it is loaded and, whatever it answers, through the
// reader of the chunk data (the loader bounds every read by its chunk), never
// reading or writing out of bounds, leaking or hanging.

#include "towerdefense/formats/PvkSaveLoader.h"
#include "towerdefense/level/TDSaveData.h"

#include "engine/resources/ResourceHeader.h"

#include "foundation/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    if (_uSize > TD::CPvkSaveLoader::MaxFileSize)
        return 0;
    Base::CBuffer file;
    file.Append(_pData, uint32_t(_uSize));
    Base::CString strCause;
    const bool bSave = TD::CPvkSaveLoader::CheckFileBytes(file, strCause);

    Base::CBuffer data;
    const uint32_t uHeader = bSave ? Engine::CResourceHeader::BinarySize : 0;
    data.Append(_pData + uHeader, uint32_t(_uSize - uHeader));
    TD::CTDSaveData save;
    TD::CPvkSaveLoader::ReadData(save, data);
    // The logger keeps its records while it has no file: nothing may outlive one input.
    Base::CLogger::GetInstance().ClearLogs();
    return 0;
}
