#pragma once
// An exclusive lock that every thread and process of the machine respects: flock on a lock file,
// held while the object lives. The lock file is created when missing and never reached through a
// symbolic link.
#include <string>

namespace winreg {

class FileLock
{
public:
    // Waits until the lock is free. mode: the permissions of a lock file made here (the umask
    // applies).
    explicit FileLock(const std::string& lockPath, unsigned mode = 0600);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock file could not be opened or locked: the caller must not go on.
    bool Locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

// True when a program holds an exclusive lock on the existing file (one that has it open for
// writing): tested without waiting, without creating the file and without keeping the lock. False
// when the file cannot be opened.
bool LockedElsewhere(const std::string& path);

} // namespace winreg
