#include "engine/resources/ResourceSaver.h"

#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLog.h"

#include "foundation/Buffer.h"
#include "foundation/File.h"
#include "foundation/NativePath.h"
#include "foundation/StreamWriter.h"

#include <cstdio>

namespace Engine
{
namespace
{
// The file the save is written to before it replaces the target: in the same
// folder, so that the rename stays on one file system.
Base::CFileName MakeTemporaryName(const Base::CFileName& _Path)
{
    return Base::CFileName(_Path.GetDirName().GetString() + _Path.GetFileNameNoExt() + "." +
                           _Path.GetExtension().GetString() + "~");
}
} // namespace

Base::CCRC32 CResourceSaver::SaveToFile(const CResourceHandle& _Handle, const Base::CFileName& _Path,
                                        const CResourceInfo& _Info, bool* _pbSaved)
{
    if (_pbSaved)
        *_pbSaved = false;
    const Base::CString strPath = _Path.GetFullFileName();

    Base::CBuffer data;
    {
        Base::CStreamWriter dataWriter(data);
        Save(_Handle, dataWriter);
        dataWriter.Flush();
    }
    const Base::CCRC32 dataCRC(data);

    CResourceHeader header(false);
    if (_Info.m_bHasHeader)
    {
        header.Fill(_Info);
        header.SetDataLength(data.GetSize());
        header.SetDataCRC(dataCRC);
    }

    const Base::CFileName temporaryName = MakeTemporaryName(_Path);
    Base::CFile file;
    if (!file.OpenForCreation(temporaryName, false))
    {
        LogResource("Cannot create file " + strPath, Base::LogLevel::Error);
        return Base::CCRC32::Null();
    }
    bool bWritten = false;
    {
        Base::CStreamWriter fileWriter(file);
        if (_Info.m_bHasHeader)
            header.Write(fileWriter);
        fileWriter.Write(data);
        bWritten = fileWriter.Flush() && !fileWriter.HasError();
    }
    file.Close();

    const Base::CString strTemporary = Base::ResolveNativePath(temporaryName.GetFullFileName());
    if (!bWritten || std::rename(strTemporary.c_str(), Base::ResolveNativePath(strPath).c_str()) != 0)
    {
        std::remove(strTemporary.c_str());
        LogResource("Cannot write file " + strPath, Base::LogLevel::Error);
        return Base::CCRC32::Null();
    }
    if (_pbSaved)
        *_pbSaved = true;
    return dataCRC;
}
} // namespace Engine
