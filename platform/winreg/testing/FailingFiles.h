#pragma once
// Files the disk does not take whole: the writer's output cut off after so many bytes or refused at
// its close, as a disk that fills does. With what a test reads back: a file's bytes and what a
// folder holds.
#include "platform/winreg/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace winreg::testkit {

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

// The disk's output, cut off or refused at its close as the failure says, as a full disk does
// (ENOSPC). What it took goes to the disk's temporary file, so that what is left behind is the
// writer's to clean.
class FailingOutputs
{
public:
    explicit FailingOutputs(FailingWrite failure)
        : service_([failure](const std::string& path, WriteMode mode, int& error) -> std::unique_ptr<FileOutput> {
              auto disk = OpenDiskOutput(path, mode, error);
              if (!disk) return nullptr;
              return std::make_unique<Cut>(std::move(disk), failure.bytes);
          })
    {
    }

private:
    class Cut : public FileOutput
    {
    public:
        Cut(std::unique_ptr<FileOutput> disk, std::size_t room) : disk_(std::move(disk)), room_(room) {}
        bool Write(const char* data, std::size_t size) override
        {
            const std::size_t taken = std::min(size, room_);
            if (taken > 0 && !disk_->Write(data, taken)) return false;
            if (room_ != FailingWrite::AtClose) room_ -= taken;
            return taken == size;
        }
        bool Commit() override { return room_ != FailingWrite::AtClose && disk_->Commit(); }
        int Error() const override { return ENOSPC; }

    private:
        std::unique_ptr<FileOutput> disk_;
        std::size_t room_;
    };

    FileOutputService service_;
};

// The disk's outputs, counting what each file took: the size a test cuts a later write against.
class CountingOutputs
{
public:
    CountingOutputs()
        : service_([this](const std::string& path, WriteMode mode, int& error) -> std::unique_ptr<FileOutput> {
              auto disk = OpenDiskOutput(path, mode, error);
              if (!disk) return nullptr;
              taken_[path] = 0;
              return std::make_unique<Counted>(std::move(disk), taken_[path]);
          })
    {
    }
    // The bytes the file at path took at its last write (0 for none).
    std::size_t Taken(const std::string& path) const
    {
        const auto it = taken_.find(path);
        return it == taken_.end() ? 0 : it->second;
    }

private:
    class Counted : public FileOutput
    {
    public:
        Counted(std::unique_ptr<FileOutput> disk, std::size_t& taken) : disk_(std::move(disk)), taken_(taken) {}
        bool Write(const char* data, std::size_t size) override
        {
            taken_ += size;
            return disk_->Write(data, size);
        }
        bool Commit() override { return disk_->Commit(); }
        int Error() const override { return disk_->Error(); }

    private:
        std::unique_ptr<FileOutput> disk_;
        std::size_t& taken_;
    };

    std::map<std::string, std::size_t> taken_;
    FileOutputService service_;
};

inline std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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

} // namespace winreg::testkit
