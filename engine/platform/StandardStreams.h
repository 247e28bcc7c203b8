#pragma once

// The standard descriptors of a process started with one of them closed (a
// launcher that closes stderr, `quillmoor 2>&-`): the next file or
// connection opened would take its number, and what the program writes to
// stderr would go into it (into the display's connection, say, whose stream
// it breaks). Descriptors 0, 1 and 2 that are closed are opened on /dev/null
// instead: what goes there is dropped.

namespace Engine
{
// Opens /dev/null on each of descriptors 0 to 2 that is closed. Called first
// thing in the program, before anything opens a file, a socket or the
// display.
void OpenClosedStandardStreams();
} // namespace Engine
