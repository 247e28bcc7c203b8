/*
 * Turns failed checks into exceptions for the span of one input, and gives the targets a scratch
 * folder, file writing and buffer conversions. The handler that CInput installs throws SRefused
 * and Attempt catches it, so a refusal unwinds out of the code under test, while trouble in the
 * harness itself goes to Abort.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "foundation/Assert.h"
#include "foundation/Buffer.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace FuzzSupport
{
namespace
{
[[noreturn]] void ThrowRefused(const char* /*_pReport*/)
{
    throw SRefused();
}
} // namespace

CInput::CInput() : m_PreviousHandler(Base::SetFailedCheckHandler(&ThrowRefused)) {}

CInput::~CInput()
{
    Base::SetFailedCheckHandler(m_PreviousHandler);
    Base::CLogger::GetInstance().ClearLogs();
}

void Abort(const char* _pWhat)
{
    std::fprintf(stderr, "fuzz target: %s\n", _pWhat);
    std::abort();
}

const std::string& TempFolder()
{
    static const std::string s_strFolder = []
    {
        std::error_code error;
        std::string strBase = "/dev/shm";
        if (!std::filesystem::is_directory(strBase, error))
        {
            const char* pTemp = std::getenv("TMPDIR");
            strBase = pTemp && *pTemp ? pTemp : "/tmp";
        }
        std::string strTemplate = strBase + "/qm-fuzz-XXXXXX";
        if (!mkdtemp(strTemplate.data()))
            Abort("cannot make a temporary folder");
        // The exit handler cannot capture, hence this static copy. It is complete before the
        // handler is registered, so the handler runs before it is destroyed; s_strFolder is
        // finished later and is already gone by then.
        static const std::string s_strMade = strTemplate;
        std::atexit(
            []
            {
                std::error_code removeError;
                std::filesystem::remove_all(s_strMade, removeError);
            });
        return strTemplate;
    }();
    return s_strFolder;
}

void WriteFile(const std::string& _strPath, const uint8_t* _pData, size_t _uSize)
{
    std::ofstream file(_strPath, std::ios::binary | std::ios::trunc);
    if (_uSize > 0)
        file.write(reinterpret_cast<const char*>(_pData), std::streamsize(_uSize));
    // Closing flushes what is still buffered, so a write that fails only now is caught by the test
    // below.
    file.close();
    if (!file)
        Abort("cannot write an input's file");
}

Base::CBuffer ToBuffer(const uint8_t* _pData, size_t _uSize)
{
    Base::CBuffer buffer;
    if (_uSize > 0)
        buffer.Append(_pData, uint32_t(std::min<size_t>(_uSize, 0xFFFFFFFFu)));
    return buffer;
}

std::string ToString(const Base::CBuffer& _Buffer)
{
    return std::string(reinterpret_cast<const char*>(_Buffer.GetData()), _Buffer.GetSize());
}
} // namespace FuzzSupport
