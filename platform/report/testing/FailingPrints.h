#pragma once
// Print files the disk does not take whole: the writer's output cut off after so many bytes or
// refused at its close, and a folder on a small filesystem with little room left. With what a
// test reads back: whether a PDF ends with its trailer, and what a folder holds.
#include "platform/report/Report.h"
#include "platform/winreg/testing/FailingFiles.h"

#include <sys/mount.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace report::testkit {

using winreg::testkit::FailingOutputs;
using winreg::testkit::FailingWrite;
using winreg::testkit::FailingWrites;

// A folder on a filesystem of its own with `room` bytes free (a multiple of 4096), where the
// machine lets the test mount one; Mounted() is false where it does not.
class SmallFullFolder
{
public:
    SmallFullFolder(std::string mountPoint, std::size_t room) : mountPoint_(std::move(mountPoint))
    {
        constexpr std::size_t filler = 64 * 1024;
        std::filesystem::create_directories(mountPoint_);
        const std::string options = "size=" + std::to_string(filler + room);
        if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) != 0) return;
        mounted_ = true;
        std::filesystem::create_directories(Folder());
        std::ofstream(mountPoint_ + "/cheio", std::ios::binary) << std::string(filler, 'x');
    }
    ~SmallFullFolder()
    {
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(mountPoint_, ignored);
    }
    SmallFullFolder(const SmallFullFolder&) = delete;
    SmallFullFolder& operator=(const SmallFullFolder&) = delete;

    bool Mounted() const { return mounted_; }
    // The folder to print into, empty at first.
    std::string Folder() const { return mountPoint_ + "/impressoes"; }

private:
    std::string mountPoint_;
    bool mounted_ = false;
};

using winreg::testkit::Bytes;
using winreg::testkit::Entries;

// A PDF that ends as a whole one does: its cross-reference offset, then the end-of-file mark.
inline bool EndsWithTrailer(const std::string& pdf)
{
    std::string tail = pdf.substr(pdf.size() > 64 ? pdf.size() - 64 : 0);
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    const std::size_t startxref = tail.rfind("startxref");
    return pdf.starts_with("%PDF-") && tail.ends_with("%%EOF") && startxref != std::string::npos;
}

} // namespace report::testkit
