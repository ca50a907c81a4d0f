#pragma once
// Whether a file holds something to read.
#include <string>

namespace common {

// True when the file opens for reading and its first line is not empty; false when it can't be
// opened (missing, unreadable, a folder), is empty or begins with an empty line. Never raises.
bool FileExist(const std::string& path);

} // namespace common
