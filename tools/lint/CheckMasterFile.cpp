// The master file lists exactly the other files of Data, each with the data
// CRC of the file as it is.

#include "tools/core/ContentSteps.h"
#include "tools/lint/Lint.h"

#include "engine/resources/MasterFileData.h"
#include "engine/resources/ResourceManager.h"

#include "foundation/FileName.h"

#include <algorithm>
#include <cstdio>
#include <map>

// Matches the files against the master file's entries through one map from path CRC to data CRC.
// Each file that is found takes its entry out of the map, so the entries left after the loop have
// no file.
QM_LINT_CHECK(MasterFile, 1)
{
    const char* const MasterFile = "Data/MasterFile.pvkmasterfile";
    const Engine::CMasterFileData* pMaster = _Context.m_pManager->GetMasterFileData();
    if (!pMaster)
    {
        _Context.Add(MasterFile, "is not loaded");
        return;
    }
    std::map<uint32_t, Base::CCRC32> listed;
    for (size_t i = 0; i < pMaster->GetEntryCount(); ++i)
        listed[pMaster->GetPathCRC(i).GetValue()] = pMaster->GetDataCRC(i);

    for (const std::string& strFile : _Context.m_Files)
    {
        if (strFile == MasterFile)
            continue;
        // "Data/Texts/Game.tvklocalizedtexts" is looked up with backslashes, since the map's key
        // is a CRC of the path, not the path itself.
        std::string strEngineText = strFile;
        std::replace(strEngineText.begin(), strEngineText.end(), '/', '\\');
        const uint32_t uPathCRC =
            Engine::CMasterFileData::MakePathCRC(Base::CFileName(strEngineText.c_str())).GetValue();
        const auto entry = listed.find(uPathCRC);
        if (entry == listed.end())
        {
            _Context.Add(strFile, "is not listed in the master file");
            continue;
        }
        Base::CCRC32 dataCRC;
        // When no data CRC can be computed, nothing is told here.
        if (Tools::ComputeDataCRC(*_Context.m_pManager, strFile, dataCRC) && dataCRC != entry->second)
            _Context.Add(strFile, "has another data CRC than its master file entry");
        // Erased even when the CRCs differ, or the last loop would also tell the file as not
        // there.
        listed.erase(entry);
    }
    for (const auto& [uPathCRC, dataCRC] : listed)
    {
        // "0x", eight digits and the ending null take 11 characters.
        char text[16];
        std::snprintf(text, sizeof(text), "0x%08X", uPathCRC);
        _Context.Add(MasterFile, std::string("lists a file that is not there (path CRC ") + text + ")");
    }
}
