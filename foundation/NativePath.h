#pragma once

// Paths at the operating-system boundary. The engine writes folders with
// backslashes and data refers to files without regard to letter case; the file
// system here uses "/" and is case-sensitive. Every call that hands a path to
// the operating system goes through these functions.

#include "foundation/String.h"

namespace Base
{
// The path with every backslash turned into "/". Nothing else changes: a
// leading separator stays (an absolute path), relative paths stay relative.
CString ToNativePath(const CString& _strPath);

// ToNativePath, then, when that path does not exist, each component that is
// missing is looked up case-insensitively in its parent folder (a cached
// listing, refreshed when the folder changes) and replaced by the entry found
// there (the first in byte order when several match). Components that match
// nothing are kept as given, so a path to a file about to be created resolves
// its existing folders and keeps the new name.
CString ResolveNativePath(const CString& _strPath);
} // namespace Base
