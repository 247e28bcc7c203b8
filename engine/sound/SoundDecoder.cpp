/*
 * Turns the reason a sound file was refused into one error log line, naming the file when a read
 * scope has a current path.
 */
#include "engine/sound/SoundDecoder.h"

#include "engine/resources/ResourceLog.h"

#include "foundation/Assert.h"

namespace Engine
{
void LogSoundFileError(const char* _pReason)
{
    Base::CString strText(_pReason);
    const std::string_view path = Base::CReadScope::GetCurrentPath();
    if (!path.empty())
        strText += " (reading " + Base::CString(std::string(path)) + ")";
    LogResource(strText, Base::LogLevel::Error);
}
} // namespace Engine
