// The master file step, last: Data/MasterFile.pvkmasterfile holds one entry
// per other file of Data, in ascending order of its path text ("Data\...",
// backslashes, letter case kept): the CRC-32 of that text, and the data CRC
// of the file's header, or of the whole file when it has no header.

#include "tools/core/ContentSteps.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/Buffer.h"
#include "foundation/CRC32.h"
#include "foundation/FileName.h"
#include "foundation/StreamReader.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace Tools
{
namespace
{
const char* const MasterFilePath = "Data/MasterFile.pvkmasterfile";
} // namespace

bool ComputeDataCRC(Engine::CResourceManager& _Manager, const fs::path& _Path, Base::CCRC32& _DataCRC)
{
    std::string strBytes;
    if (!ReadBytes(_Path, strBytes))
        return Fail("cannot read " + _Path.string());
    Base::CBuffer buffer;
    buffer.Append(reinterpret_cast<const uint8_t*>(strBytes.data()), strBytes.size());
    const Engine::CResourceInfo* pInfo = FindRecord(_Manager, _Path.generic_string());
    if (pInfo && pInfo->HasHeader())
    {
        Engine::CResourceHeader header(true);
        Base::CStreamReader reader(buffer);
        header.Read(reader);
        _DataCRC = header.GetDataCRC();
        return true;
    }
    _DataCRC = Base::CCRC32(buffer);
    return true;
}

bool WriteMasterFile(const SContentBuild& _Build)
{
    std::vector<std::pair<std::string, fs::path>> files;
    for (const fs::path& relative : ListFiles(fs::current_path(), "Data"))
    {
        if (relative.generic_string() == MasterFilePath)
            continue;
        std::string strEngineText = relative.generic_string();
        std::replace(strEngineText.begin(), strEngineText.end(), '/', '\\');
        files.emplace_back(strEngineText, relative);
    }
    std::sort(files.begin(), files.end());

    Engine::CResourceManager& manager = *_Build.m_pManager;
    Engine::CTypedResourceHandle<Engine::CMasterFileData> master =
        manager.GetResource<Engine::CMasterFileData>("content_build master file");
    for (const auto& [strEngineText, relative] : files)
    {
        Base::CCRC32 dataCRC;
        if (!ComputeDataCRC(manager, relative, dataCRC))
            return false;
        master->AddEntry(Engine::CMasterFileData::MakePathCRC(Base::CFileName(strEngineText.c_str())),
                         dataCRC);
    }
    const bool bSaved =
        manager.SaveResource(master, Base::CFileName(MasterFilePath)) != Base::CCRC32::Null() ||
        fs::exists(MasterFilePath);
    return bSaved || Fail(std::string("cannot write ") + MasterFilePath);
}
} // namespace Tools
