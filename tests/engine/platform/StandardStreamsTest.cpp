// Descriptors 0 to 2 closed as the program starts are opened on /dev/null:
// the next file or connection opened takes a number of its own, and what is
// written to stderr goes nowhere instead of into it. An open one is kept.

#include "engine/platform/StandardStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
bool IsNullDevice(int _iDescriptor)
{
    struct stat null
    {
    };
    struct stat opened
    {
    };
    return stat("/dev/null", &null) == 0 && fstat(_iDescriptor, &opened) == 0 && S_ISCHR(opened.st_mode) &&
           opened.st_rdev == null.st_rdev;
}

// Each set of closed descriptors in turn, the others open (on a pipe): 0 when
// each closed one is the null device after the call, the open ones as they
// were, and the next file opened has a number of its own.
int CheckEachSet()
{
    int kept[2];
    if (pipe(kept) != 0)
        return 10;
    const std::vector<std::vector<int>> cases = {{2}, {0}, {1, 2}, {0, 1, 2}};
    for (const std::vector<int>& closed : cases)
    {
        for (int iDescriptor = 0; iDescriptor <= 2; ++iDescriptor)
            dup2(kept[1], iDescriptor);
        for (int iDescriptor : closed)
            close(iDescriptor);
        Engine::OpenClosedStandardStreams();
        for (int iDescriptor = 0; iDescriptor <= 2; ++iDescriptor)
        {
            const bool bClosed = std::find(closed.begin(), closed.end(), iDescriptor) != closed.end();
            if (IsNullDevice(iDescriptor) != bClosed)
                return 20 + iDescriptor;
        }
        const int iFile = open("/dev/zero", O_RDONLY);
        if (iFile <= 2)
            return 30;
        close(iFile);
    }
    return 0;
}
} // namespace

TEST(StandardStreamsDeathTest, ClosedDescriptorsAreOpenedOnTheNullDevice)
{
    EXPECT_EXIT(_exit(CheckEachSet()), testing::ExitedWithCode(0), "");
}
