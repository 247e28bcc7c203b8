// libFuzzer target for the resource header in front of every file, in its
// text and binary forms: the input is a whole file, opened as the resource
// manager opens one (Engine::CResourceLoader::Open) at each check level, with
// the header expected and, at the master file's level, a master file CRC. The
// loader behind it must never be given more bytes than were read. A header
// that reads is written back in its form and must read back the same.

#include "tests/fuzz/FuzzSupport.h"

#include "engine/resources/ResourceHeader.h"
#include "engine/resources/ResourceInfo.h"
#include "engine/resources/ResourceLoader.h"

#include "foundation/Buffer.h"
#include "foundation/FileName.h"
#include "foundation/StreamReader.h"
#include "foundation/StreamWriter.h"

namespace
{
// Reads what Open hands over and checks its size against the reader.
class CCheckingLoader : public Engine::CResourceLoader
{
    ZK_DECLARE_TYPE(CCheckingLoader, Engine::CResourceLoader)

    void Load(const Engine::CResourceHandle& /*_Handle*/, Base::CStreamReader& _Reader,
              uint32_t _uSize) override
    {
        Base::CBuffer data;
        if (_Reader.ReadBuffer(data, _uSize) != _uSize)
            FuzzSupport::Abort("the loader was given more bytes than were read");
    }
    Engine::CResourceHandle CreateHandle(const Base::CString& /*_strName*/) override
    {
        return Engine::CResourceHandle();
    }
};

void OpenAtEveryLevel(const std::string& _strPath)
{
    const Engine::CResourceInfo info(Engine::ResourceEncoding::Text, "tvk", "fuzz", 1, true,
                                     new CCheckingLoader(), nullptr);
    const Base::CFileName path{Base::CString(_strPath)};
    for (const Engine::ResourceCheck::Type eLevel :
         {Engine::ResourceCheck::None, Engine::ResourceCheck::DataCRC, Engine::ResourceCheck::UseMasterFile})
        FuzzSupport::Attempt(
            [&] { info.m_pLoader->Open(Engine::CResourceHandle(), path, info, eLevel, Base::CCRC32(7)); });
}

bool SameFields(const Engine::CResourceHeader& _A, const Engine::CResourceHeader& _B)
{
    return _A.IsText() == _B.IsText() && _A.GetFormatText() == _B.GetFormatText() &&
           _A.GetTypeText() == _B.GetTypeText() && _A.GetVersion() == _B.GetVersion() &&
           _A.GetFlags() == _B.GetFlags() && _A.GetDataLength() == _B.GetDataLength() &&
           _A.GetDataCRC() == _B.GetDataCRC();
}

// A header that reads, written in its form, reads back the same (and its
// header CRC, written anew, now matches).
void WriteBack(const Base::CBuffer& _File)
{
    Engine::CResourceHeader header(false);
    if (!FuzzSupport::Attempt(
            [&]
            {
                Base::CStreamReader reader(_File);
                header.Read(reader);
            }))
        return;
    Base::CBuffer written;
    {
        Base::CStreamWriter writer(written);
        header.Write(writer);
        writer.Flush();
    }
    Engine::CResourceHeader again(true);
    if (!FuzzSupport::Attempt(
            [&]
            {
                Base::CStreamReader reader(written);
                again.Read(reader);
            }))
        FuzzSupport::Abort("a header written back does not read");
    if (!SameFields(header, again))
        FuzzSupport::Abort("a header written back reads otherwise");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
{
    FuzzSupport::CInput input;
    const std::string strPath = FuzzSupport::TempFolder() + "/input.tvkfuzz";
    FuzzSupport::WriteFile(strPath, _pData, _uSize);
    OpenAtEveryLevel(strPath);
    WriteBack(FuzzSupport::ToBuffer(_pData, _uSize));
    return 0;
}
