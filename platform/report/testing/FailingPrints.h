#pragma once
// Print files the disk does not take whole: the writer's output cut off after so many bytes or
// refused at its close, and a folder on a small filesystem with little room left. With what a
// test reads back: whether a PDF ends with its trailer, and what a folder holds.
#include "platform/report/Report.h"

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

// Where a write fails: after `bytes` bytes, or at the close when bytes is AtClose.
struct FailingWrite
{
    static constexpr std::size_t AtClose = SIZE_MAX;
    const char* what;
    std::size_t bytes;
};

// The failures of a file that is `whole` bytes long when written.
inline std::vector<FailingWrite> FailingWrites(std::size_t whole)
{
    return {{"no byte taken", 0},
            {"cut inside the first block", std::min<std::size_t>(1000, whole / 3)},
            {"cut in the middle", whole / 2},
            {"refused at the close", FailingWrite::AtClose}};
}

// The disk's output, cut off or refused at its close as the failure says. What it took goes to
// the disk's temporary file, so that what is left behind is the writer's to clean.
class FailingOutputs
{
public:
    explicit FailingOutputs(FailingWrite failure)
        : service_([failure](const std::string& path) -> std::unique_ptr<PrintOutput> {
              auto disk = OpenDiskPrintOutput(path);
              if (!disk) return nullptr;
              return std::make_unique<Cut>(std::move(disk), failure.bytes);
          })
    {
    }

private:
    class Cut : public PrintOutput
    {
    public:
        Cut(std::unique_ptr<PrintOutput> disk, std::size_t room) : disk_(std::move(disk)), room_(room) {}
        bool Write(const char* data, std::size_t size) override
        {
            const std::size_t taken = std::min(size, room_);
            if (taken > 0 && !disk_->Write(data, taken)) return false;
            if (room_ != FailingWrite::AtClose) room_ -= taken;
            return taken == size;
        }
        bool Commit() override { return room_ != FailingWrite::AtClose && disk_->Commit(); }

    private:
        std::unique_ptr<PrintOutput> disk_;
        std::size_t room_;
    };

    PrintOutputService service_;
};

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

inline std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A PDF that ends as a whole one does: its cross-reference offset, then the end-of-file mark.
inline bool EndsWithTrailer(const std::string& pdf)
{
    std::string tail = pdf.substr(pdf.size() > 64 ? pdf.size() - 64 : 0);
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    const std::size_t startxref = tail.rfind("startxref");
    return pdf.starts_with("%PDF-") && tail.ends_with("%%EOF") && startxref != std::string::npos;
}

// The names in a folder, hidden ones included ({} for a missing folder).
inline std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace report::testkit
