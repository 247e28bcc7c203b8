// Every file with a loader row loads through the real loaders at check level
// 2 (header, data CRC and master file entry checked), without a failed check,
// an Error or a Warning. Files without a loader row (the fonts' licence text)
// are only listed in the master file (CheckMasterFile.cpp). Each file's load
// is a part of the lint's record: after a change, only the files that read
// what changed load again.

#include "tools/core/ContentSteps.h"
#include "tools/lint/Lint.h"

#include "engine/resources/ResourceHandle.h"

QM_LINT_CHECK(Loads, 0)
{
    for (const std::string& strFile : _Context.m_Files)
    {
        if (strFile == "Data/MasterFile.pvkmasterfile" || !Tools::FindRecord(*_Context.m_pManager, strFile))
            continue;
        _Context.Part("Loads/" + strFile, [&] { _Context.Load(strFile); });
    }
}
