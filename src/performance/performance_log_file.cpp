#include "performance/performance_log_file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quibbet {

namespace fs = std::filesystem;

namespace {

constexpr mode_t folderMode = 0700;
constexpr mode_t fileMode = 0600;

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error = errno) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

bool pathExists(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Size of a regular file; anything unreadable counts as empty, so an odd file
// only makes the next write fail rather than rotation.
std::uint64_t readableSize(const fs::path& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

void createFolderTree(const fs::path& folder) {
    // Each folder made here is private, parents included: they may hold nothing
    // but this log yet.
    fs::path current;
    for (const fs::path& part : folder) {
        current /= part;
        if (mkdir(current.c_str(), folderMode) != 0 && errno != EEXIST) {
            fail("cannot create the log folder", current);
        }
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        fail("cannot read the log folder", folder);
    }
    if (!S_ISDIR(info.st_mode)) {
        fail("the log folder is not a folder:", folder, ENOTDIR);
    }
    if (chmod(folder.c_str(), folderMode) != 0) {
        fail("cannot set the permissions of", folder);
    }
}

// Opens for writing, creating the file when it is missing, and makes it private
// whatever it was before.
int openPrivate(const fs::path& path, int extraFlags) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | extraFlags, fileMode);
    if (fd < 0) {
        fail("cannot open", path);
    }
    if (fchmod(fd, fileMode) != 0) {
        const int error = errno;
        close(fd);
        fail("cannot set the permissions of", path, error);
    }
    return fd;
}

void createEmpty(const fs::path& path) {
    close(openPrivate(path, O_TRUNC));
}

void removeFile(const fs::path& path) {
    if (unlink(path.c_str()) != 0) {
        fail("cannot remove", path);
    }
}

} // namespace

PerformanceLogFile::PerformanceLogFile(fs::path file, std::int64_t maximumBytes,
                                       WriteFunction write)
    : path_(std::move(file)), rotatedPath_(path_.string() + ".1"),
      maximumBytes_(std::max<std::int64_t>(maximumBytes, 1)),
      write_(write ? std::move(write) : WriteFunction(::write)) {}

void PerformanceLogFile::prepare() const {
    createFolderTree(path_.parent_path());
    close(openPrivate(path_, 0));
}

bool PerformanceLogFile::append(std::string_view line) const {
    if (line.size() >= static_cast<std::uint64_t>(maximumBytes_)) {
        return false;
    }
    rotateIfNeeded(line.size());
    if (!pathExists(path_)) {
        // Records can arrive before prepare() has run (or after someone removed
        // the folder); making the folder here keeps them instead of failing the
        // whole launch's log on a first run.
        createFolderTree(path_.parent_path());
    }
    const int fd = openPrivate(path_, O_APPEND);
    const char* next = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t written = write_(fd, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // Nothing written and no error given (a full device may answer so)
            // would otherwise retry for ever.
            const int error = written < 0 && errno != 0 ? errno : EIO;
            close(fd);
            fail("cannot write to", path_, error);
        }
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    // The line is already in the kernel's hands; a failed close cannot be retried
    // meaningfully and must not switch logging off.
    close(fd);
    return true;
}

void PerformanceLogFile::rotateIfNeeded(std::uint64_t incomingBytes) const {
    const auto limit = static_cast<std::uint64_t>(maximumBytes_);
    const std::uint64_t currentSize = readableSize(path_);
    if (currentSize + incomingBytes <= limit) {
        return;
    }
    if (currentSize > limit) {
        // This code never lets the file grow past the limit, so something else
        // wrote it; its contents are not ours to keep. A rotated file that is
        // itself oversized goes too, so at most about twice the limit stays.
        if (pathExists(rotatedPath_) && readableSize(rotatedPath_) > limit) {
            removeFile(rotatedPath_);
        }
        removeFile(path_);
        createEmpty(path_);
        return;
    }
    if (pathExists(rotatedPath_)) {
        removeFile(rotatedPath_);
    }
    if (pathExists(path_)) {
        if (rename(path_.c_str(), rotatedPath_.c_str()) != 0) {
            fail("cannot rotate", path_);
        }
        if (chmod(rotatedPath_.c_str(), fileMode) != 0) {
            fail("cannot set the permissions of", rotatedPath_);
        }
    }
    createEmpty(path_);
}

} // namespace quibbet
