// libFuzzer target for the save reader: any bytes go through the check a
// save file meets before it is loaded and, whatever it answers, through the
// reader of the chunk data (the loader bounds every read by its chunk), never
// reading or writing out of bounds, leaking or hanging.

#include "tests/fuzz/FuzzSupport.h"

#include "towerdefense/formats/PvkSaveLoader.h"
#include "towerdefense/formats/TDSaveData.h"

#include "engine/resources/ResourceHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    if (_uSize > TD::CPvkSaveLoader::MaxFileSize)
        return 0;
    FuzzSupport::CInput input;
    Base::CBuffer file;
    file.Append(_pData, uint32_t(_uSize));
    Base::CString strCause;
    const bool bSave = TD::CPvkSaveLoader::CheckFileBytes(file, strCause);

    Base::CBuffer data;
    const uint32_t uHeader = bSave ? Engine::CResourceHeader::BinarySize : 0;
    data.Append(_pData + uHeader, uint32_t(_uSize - uHeader));
    TD::CTDSaveData save;
    TD::CPvkSaveLoader::ReadData(save, data);
    return 0;
}
