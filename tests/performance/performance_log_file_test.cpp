/*
 * Exercises a size-limited log that keeps one current file and one rotated file, checking
 * contents, permission bits and failures in a real temporary folder. The fixture supplies paths to
 * folders that do not exist yet, so a test either lets prepare() create them or sets up files by
 * hand first. Expected contents are described by length and fill character, which keeps byte-exact
 * checks at the size limit readable. The last test replaces the write call itself to show how
 * append() copes with partial, interrupted and failing writes.
 */
#include "performance/performance_log_file.h"

#include "file_modes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <optional>

#include <unistd.h>

namespace quibbet {
namespace {

namespace fs = std::filesystem;
using test::fileMode;
using test::readAll;
using test::writeAll;

// A line of exactly `bytes` bytes, line feed included.
std::string lineOf(std::size_t bytes, char fill) {
    // Needs bytes >= 1: the subtraction is unsigned, so 0 would wrap round to a huge length.
    return std::string(bytes - 1, fill) + '\n';
}

// Members initialise in declaration order: folder reads temporary, and file reads folder, so
// reordering them would use unconstructed objects.
struct LogFileTest : testing::Test {
    QTemporaryDir temporary;
    fs::path folder = fs::path(temporary.path().toStdString()) / "state" / "quibbet" / "logs";
    fs::path file = folder / "performance.jsonl";
};

TEST_F(LogFileTest, PrepareMakesEveryNewFolderAndTheFilePrivate) {
    PerformanceLogFile log(file, 100);
    log.prepare();
    EXPECT_EQ(fileMode(folder), 0700);
    EXPECT_EQ(fileMode(folder.parent_path()), 0700);
    EXPECT_EQ(fileMode(folder.parent_path().parent_path()), 0700);
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(fs::file_size(file), 0u);
    EXPECT_EQ(log.rotatedPath(), folder / "performance.jsonl.1");
}

// Starts from modes wider than the expected 0700 and 0600, so the test fails if prepare() only
// sets modes on things it creates itself.
TEST_F(LogFileTest, PrepareNarrowsWidenedPermissionsAndKeepsTheContents) {
    fs::create_directories(folder);
    writeAll(file, "kept\n");
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(file, fs::perms(0644));

    PerformanceLogFile(file, 100).prepare();

    EXPECT_EQ(fileMode(folder), 0700);
    EXPECT_EQ(fileMode(file), 0600);
    EXPECT_EQ(readAll(file), "kept\n");
}

TEST_F(LogFileTest, AppendSetsTheFileModeAgain) {
    PerformanceLogFile log(file, 100);
    log.prepare();
    // Widened after prepare(), so only append() can have brought the mode back to 0600.
    fs::permissions(file, fs::perms(0666));
    ASSERT_TRUE(log.append("{}\n"));
    EXPECT_EQ(fileMode(file), 0600);
}

TEST_F(LogFileTest, PrepareFailsWhereTheFolderCannotBe) {
    const fs::path root = temporary.path().toStdString();
    writeAll(root / "plain", "x");
    // A file in place of the folder, and a folder that would have to be under a
    // file: both are real failures even for root.
    for (const fs::path& badFolder : {root / "plain", root / "plain" / "logs"}) {
        EXPECT_THROW(PerformanceLogFile(badFolder / "performance.jsonl", 100).prepare(),
                     std::system_error)
            << badFolder;
    }
}

struct RotationCase {
    const char* name;
    std::int64_t limit;
    std::optional<std::size_t> logBytes;     // existing log file
    std::optional<std::size_t> rotatedBytes; // existing rotated file
    std::size_t lineBytes;
    bool written;
    // Expected afterwards, as sizes and fill characters: 'L' old log, 'R' old
    // rotated file, 'n' the new line; an empty text means the file is absent.
    std::string log;
    std::string rotated;
};

// Turns a shape into bytes: "Ln" with logBytes 50 and lineBytes 50 gives 49 'L', a line feed, 49
// 'n' and a line feed. An empty shape gives empty text.
std::string expand(const std::string& shape, std::size_t logBytes, std::size_t rotatedBytes,
                   std::size_t lineBytes) {
    std::string text;
    for (char c : shape) {
        if (c == 'L') {
            text += lineOf(logBytes, 'L');
        } else if (c == 'R') {
            text += lineOf(rotatedBytes, 'R');
        } else if (c == 'n') {
            text += lineOf(lineBytes, 'n');
        }
    }
    return text;
}

// With a limit of 100, a line is dropped once its own length reaches the limit (100 is dropped, 99
// is written). Otherwise the sum decides: 50 + 50 = 100 stays in one file, while 60 + 50 = 110
// moves the old log to the rotated name first. A file already over the limit (150 or 120) is
// removed instead of kept.
TEST_F(LogFileTest, RotationAtTheLimits) {
    const RotationCase cases[] = {
        {"line as long as the limit is dropped", 100, std::nullopt, std::nullopt, 100, false, "",
         ""},
        {"line one byte shorter is written", 100, std::nullopt, std::nullopt, 99, true, "n", ""},
        {"exact fit stays in the file", 100, 50, std::nullopt, 50, true, "Ln", ""},
        {"overflow rotates", 100, 60, std::nullopt, 50, true, "n", "L"},
        {"rotation replaces the older generation", 100, 60, 30, 50, true, "n", "L"},
        {"oversized log is discarded, rotated kept", 100, 150, 80, 10, true, "n", "R"},
        {"oversized log and rotated both go", 100, 150, 120, 10, true, "n", ""},
        {"a limit of 0 becomes 1 and drops everything", 0, std::nullopt, std::nullopt, 1, false, "",
         ""},
        {"a limit of 1 drops everything", 1, 1, std::nullopt, 1, false, "L", ""},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so leftovers of the previous one must go. prepare() is not
        // called here, which makes append() work on whatever files the case has set up.
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (c.logBytes) {
            writeAll(file, lineOf(*c.logBytes, 'L'));
        }
        const fs::path rotated = folder / "performance.jsonl.1";
        if (c.rotatedBytes) {
            writeAll(rotated, lineOf(*c.rotatedBytes, 'R'));
        }
        PerformanceLogFile log(file, c.limit);
        EXPECT_EQ(log.maximumBytes(), std::max<std::int64_t>(c.limit, 1));

        EXPECT_EQ(log.append(lineOf(c.lineBytes, 'n')), c.written);

        // The 0 for a missing file never reaches lineOf(), because a case uses 'L' or 'R' only
        // when it gave that file a size.
        const std::size_t logBytes = c.logBytes.value_or(0);
        const std::size_t rotatedBytes = c.rotatedBytes.value_or(0);
        EXPECT_EQ(readAll(file), expand(c.log, logBytes, rotatedBytes, c.lineBytes));
        // Checked separately because readAll() returns empty text both for an absent file and for
        // an empty one.
        EXPECT_EQ(fs::exists(rotated), !c.rotated.empty());
        EXPECT_EQ(readAll(rotated), expand(c.rotated, logBytes, rotatedBytes, c.lineBytes));
        if (c.written) {
            EXPECT_EQ(fileMode(file), 0600);
        }
        // Only a log moved by rotation is checked. In the "R" case the rotated file was written by
        // the test itself and keeps the mode it got there.
        if (c.rotated == "L") {
            EXPECT_EQ(fileMode(rotated), 0600);
        }
    }
}

// Three 30-byte lines make 90 bytes; a fourth would make 120, so it rotates. The current file
// therefore peaks at 90 and the pair at 180. The last fill character is 'a' + 23, as 49 % 26 is
// 23.
TEST_F(LogFileTest, NeverKeepsMoreThanTwiceTheLimit) {
    PerformanceLogFile log(file, 100);
    log.prepare();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(log.append(lineOf(30, 'a' + static_cast<char>(i % 26))));
        EXPECT_LE(fs::file_size(file), 100u);
        // The rotated file does not exist before the fourth append, and file_size() throws for a
        // missing path, hence the exists() check.
        EXPECT_LE(fs::file_size(file) +
                      (fs::exists(log.rotatedPath()) ? fs::file_size(log.rotatedPath()) : 0),
                  200u);
    }
    // The newest line is always the last one in the current file.
    EXPECT_EQ(readAll(file).substr(readAll(file).size() - 30), lineOf(30, 'a' + 49 % 26));
}

TEST_F(LogFileTest, RotationFailsWhenTheOlderNameIsAFolder) {
    PerformanceLogFile log(file, 100);
    log.prepare();
    ASSERT_TRUE(log.append(lineOf(60, 'a')));
    // A folder with something in it can be neither replaced by a rename nor deleted by a plain
    // remove, so the rotation forced by 60 + 50 > 100 has to fail.
    fs::create_directories(folder / "performance.jsonl.1" / "occupied");
    EXPECT_THROW(log.append(lineOf(50, 'b')), std::system_error);
}

// Stand-ins for write(2): each gets the real call and the number of the call.
using FakeWrite = std::function<ssize_t(int, const void*, std::size_t, int call)>;

TEST_F(LogFileTest, AppendWritesTheWholeLineOrFailsWhateverWriteAnswers) {
    const struct {
        const char* name;
        FakeWrite write;
        std::optional<int> error; // none: the line is written whole
    } cases[] = {
        {"one byte per call",
         [](int fd, const void* data, std::size_t, int) { return ::write(fd, data, 1); },
         std::nullopt},
        {"interrupted first",
         [](int fd, const void* data, std::size_t count, int call) -> ssize_t {
             // Only the first call is interrupted, so the line gets written only if append() tries
             // again after EINTR.
             if (call == 0) {
                 errno = EINTR;
                 return -1;
             }
             return ::write(fd, data, count);
         },
         std::nullopt},
        {"no space",
         [](int, const void*, std::size_t, int) -> ssize_t {
             errno = ENOSPC;
             return -1;
         },
         ENOSPC},
        // Nothing written and no error: must end as an I/O error, not spin. (The
        // stand-in gives up with another error after a while so that a loop that
        // keeps retrying fails the test instead of hanging it.)
        {"nothing written",
         [](int, const void*, std::size_t, int call) -> ssize_t {
             if (call < 1000) {
                 // Cleared so that the expected EIO cannot come from a stale errno; the log has to
                 // raise it itself.
                 errno = 0;
                 return 0;
             }
             errno = ENOSPC;
             return -1;
         },
         EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        int calls = 0;
        PerformanceLogFile log(file, 100, [&](int fd, const void* data, std::size_t count) {
            return c.write(fd, data, count, calls++);
        });
        log.prepare();
        const std::string line = lineOf(20, 'w');
        if (!c.error) {
            ASSERT_TRUE(log.append(line));
            EXPECT_EQ(readAll(file), line);
            continue;
        }
        try {
            log.append(line);
            // Reached only if append() returns normally, whether with true or false; a failed
            // write must surface as an exception and not as a dropped line.
            ADD_FAILURE() << "append did not fail";
        } catch (const std::system_error& error) {
            EXPECT_EQ(error.code().value(), *c.error);
        }
    }
}

} // namespace
} // namespace quibbet
