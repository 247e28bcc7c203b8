#pragma once

// What the fuzz targets share: a failed check or a Base::CException is a
// refusal, a clean result for any input; an input ends with nothing of it left
// in the logger.
//
//     extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _pData, size_t _uSize)
//     {
//         FuzzSupport::CInput input; // refusals throw while it lives
//         FuzzSupport::Attempt([&] { Read(_pData, _uSize); });
//         return 0;
//     }

#include "foundation/Assert.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace Base
{
class CBuffer;
class CException;
} // namespace Base

namespace FuzzSupport
{
// What the failed-check handler throws while an input runs.
struct SRefused
{
};

// One input: installs the failed-check handler that throws SRefused and, at
// its end, puts the previous handler back and drops the logger's records (it
// keeps them while it has no file), so that nothing outlives the input.
class CInput
{
public:
    CInput();
    ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

private:
    Base::FailedCheckHandler m_PreviousHandler;
};

// Runs the function; false when it was refused (a failed check or a
// Base::CException).
template <class TFunction> bool Attempt(TFunction&& _Function);

// Reports a finding on stderr and ends the process (libFuzzer keeps the input).
[[noreturn]] void Abort(const char* _pWhat);

// A folder of the process's own for the targets that read files, made at the
// first call (under /dev/shm when it exists, else TMPDIR or /tmp) and removed
// with what it holds when the process exits.
const std::string& TempFolder();
// Writes the bytes as the file (replacing it); aborts when it cannot.
void WriteFile(const std::string& _strPath, const uint8_t* _pData, size_t _uSize);

// The bytes as a buffer (inputs above 4 GiB are cut, they never come).
Base::CBuffer ToBuffer(const uint8_t* _pData, size_t _uSize);
std::string ToString(const Base::CBuffer& _Buffer);
} // namespace FuzzSupport

#include "foundation/Exception.h"

template <class TFunction> bool FuzzSupport::Attempt(TFunction&& _Function)
{
    try
    {
        std::forward<TFunction>(_Function)();
        return true;
    }
    catch (const SRefused&)
    {
    }
    catch (const Base::CException&)
    {
    }
    return false;
}
