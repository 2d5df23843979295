#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include <sys/types.h>

namespace quibbet {

// The log file and its one older generation (the same name with ".1"). All of it
// is blocking file work, meant for the log's worker thread; every failure is
// thrown as std::system_error. The folder is private to the user (0700), and so
// are both files (0600).
class PerformanceLogFile {
public:
    // write(2) or a stand-in with its contract, for tests of what the disk answers.
    using WriteFunction = std::function<ssize_t(int fd, const void* data, std::size_t count)>;

    // A limit below 1 becomes 1, so that every line is then dropped.
    PerformanceLogFile(std::filesystem::path file, std::int64_t maximumBytes,
                       WriteFunction write = {});

    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& rotatedPath() const { return rotatedPath_; }
    std::int64_t maximumBytes() const { return maximumBytes_; }

    // Creates the folder (and any missing parents) and the file, and sets their
    // permissions again, since something else may have widened them.
    void prepare() const;

    // Appends one finished line, rotating first when it would not fit. A line as
    // long as the limit or longer can never fit and is dropped: returns false.
    bool append(std::string_view line) const;

private:
    void rotateIfNeeded(std::uint64_t incomingBytes) const;

    std::filesystem::path path_;
    std::filesystem::path rotatedPath_;
    std::int64_t maximumBytes_;
    WriteFunction write_;
};

} // namespace quibbet
