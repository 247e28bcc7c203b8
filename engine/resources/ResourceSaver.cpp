/*
 * Builds a complete resource file in memory and puts it on disk in one replacement. The concrete
 * saver fills a data buffer first, because the header, which precedes the data in the file, needs
 * the data's length and CRC.
 */
#include "engine/resources/ResourceSaver.h"

#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLog.h"

#include "foundation/Buffer.h"
#include "foundation/File.h"
#include "foundation/NativePath.h"
#include "foundation/StreamWriter.h"

#include <cerrno>
#include <cstring>

namespace Engine
{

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

    // Reserving only saves regrowth: data of 0xFFFFF000 bytes or more skips it, while the largest
    // size below that gives 0xFFFFEFFF + 512 = 0xFFFFF1FF, which still fits 32 bits.
    Base::CBuffer file;
    // The header takes at most a few hundred bytes (its text form); the rest is the data.
    if (data.GetSize() < 0xFFFFF000u)
        file.Reserve(data.GetSize() + 512);
    {
        Base::CStreamWriter fileWriter(file);
        if (_Info.m_bHasHeader)
            header.Write(fileWriter);
        fileWriter.Write(data);
        fileWriter.Flush();
    }
    if (!Base::ReplaceFile(strPath, file.GetData(), file.GetSize()))
    {
        // Logging may change errno, so the value is kept aside and put back for the caller.
        const int iError = errno;
        LogResource("Cannot write file " + Base::ToNativePath(strPath) + ": " + std::strerror(iError),
                    Base::LogLevel::Error);
        errno = iError;
        return Base::CCRC32::Null();
    }
    if (_pbSaved)
        *_pbSaved = true;
    return dataCRC;
}
} // namespace Engine
