#pragma once
// Print folders that take no file. The tests run as root, whom a read-only folder does not stop, so
// these fail for root too: a folder of the kernel's /proc, which exists but where no file can be
// created (the printer cannot open its file), and a folder path that runs through a regular file,
// which cannot be made.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace report::testkit {

struct UnwritableFolder
{
    const char* what;
    std::string folder;
};

// scratch: a folder of the test's own, where the regular file is made.
inline std::vector<UnwritableFolder> UnwritablePrintFolders(const std::string& scratch)
{
    std::filesystem::create_directories(scratch);
    const std::string file = scratch + "/nao-e-pasta";
    std::ofstream(file) << "x";
    return {{"a folder where no file can be created", "/proc"},
            {"a folder path through a regular file", file + "/impressoes"}};
}

} // namespace report::testkit
