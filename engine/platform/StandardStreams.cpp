#include "engine/platform/StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Engine
{
void OpenClosedStandardStreams()
{
    for (int iDescriptor = STDIN_FILENO; iDescriptor <= STDERR_FILENO; ++iDescriptor)
    {
        if (fcntl(iDescriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number: this one, as those below are open.
        const int iNull = open("/dev/null", O_RDWR);
        if (iNull >= 0 && iNull != iDescriptor)
        {
            dup2(iNull, iDescriptor);
            close(iNull);
        }
    }
}
} // namespace Engine
