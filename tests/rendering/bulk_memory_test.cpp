#include "rendering/bulk_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace quibbet {
namespace {

// Returns kilobytes, or -1 if the field is not found. stol skips the blanks after the
// six-character label and stops at the unit.
long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

TEST(BulkMemory, LargeBlocksSitOnHugePageBoundariesAndSmallOnesOnCacheLines) {
    const struct {
        std::size_t bytes;
        std::size_t alignment;
    } cases[] = {{1, 64},
                 {100, 64},
                 {BulkMemory::kHugePage - 1, 64},
                 {BulkMemory::kHugePage, BulkMemory::kHugePage},
                 {3 * BulkMemory::kHugePage + 5, BulkMemory::kHugePage}};
    for (const auto& c : cases) {
        BulkMemory memory(c.bytes);
        ASSERT_TRUE(memory) << c.bytes;
        EXPECT_GE(memory.size(), c.bytes);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory.data()) % c.alignment, 0u) << c.bytes;
        std::memset(memory.data(), 0xab, memory.size()); // all of it is usable
        BulkMemory moved = std::move(memory);
        EXPECT_FALSE(memory); // NOLINT(bugprone-use-after-move): the move empties it
        EXPECT_TRUE(moved);
    }
}

// The flags the kernel keeps for the mapping that holds `address`
// ("hg" when huge pages were asked for).
std::string mappingFlags(const void* address) {
    std::ifstream maps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    std::string line;
    while (std::getline(maps, line)) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

// Huge pages are left to the system's default: where a virtual machine's
// host takes freed memory back, a fresh one can take milliseconds to come.
TEST(BulkMemory, NoHugePagesAreAskedFor) {
    const BulkMemory memory(3 * BulkMemory::kHugePage + 4096);
    ASSERT_TRUE(memory);
    const std::string flags = mappingFlags(memory.data());
    ASSERT_FALSE(flags.empty());
    EXPECT_EQ(flags.find(" hg"), std::string::npos) << flags;
}

TEST(BulkMemory, AnImageOwnsItsMemoryAndGivesItBackWithItsLastCopy) {
    constexpr int width = 2048;
    constexpr int height = 2048; // 16 MiB
    const long before = residentKb();
    {
        QImage image =
            BulkMemory(std::size_t(width) * height * 4)
                .intoImage(width, height, width * 4, QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(image.isNull());
        image.fill(Qt::red);
        const QImage copy = image; // shares the memory
        image = QImage();
        EXPECT_EQ(copy.pixel(width - 1, height - 1), qRgb(255, 0, 0));
        EXPECT_GT(residentKb() - before, 15 * 1024);
    }
    BulkMemory::settleReleases();
    EXPECT_LT(residentKb() - before, 4 * 1024);
}

// The helpers fault the pages in without changing what they hold, and over
// both ranges: ragged ends, a range under a huge page and an empty one.
TEST(BulkMemory, PrefaultKeepsWhatThePagesHoldAndBacksThemAll) {
    const std::size_t bytes = 5 * BulkMemory::kHugePage + 12345;
    BulkMemory memory(bytes);
    ASSERT_TRUE(memory);
    std::uint8_t* data = memory.data();
    const long before = residentKb();
    const std::size_t written = 2 * BulkMemory::kHugePage + 777;
    for (std::size_t i = 0; i < written; ++i) {
        data[i] = std::uint8_t(i * 131 + 7);
    }
    struct Case {
        BulkMemoryPrefault::Range first;
        BulkMemoryPrefault::Range second;
    };
    const Case cases[] = {
        {{data + 100, written - 50}, {data + written + 50, bytes - written - 50}},
        {{data + 3, 4096}, {data + 9000, BulkMemory::kHugePage}},
        {{nullptr, 0}, {data, bytes}},
    };
    for (const Case& c : cases) {
        const BulkMemoryPrefault prefault(c.first, c.second);
    }
    for (std::size_t i = 0; i < written; ++i) {
        ASSERT_EQ(data[i], std::uint8_t(i * 131 + 7)) << i;
    }
    for (std::size_t i = written; i < bytes; i += 4096) {
        ASSERT_EQ(data[i], 0) << i;
    }
    // All of the block but its last partial page is resident.
    EXPECT_GT(residentKb() - before, long(bytes / 1024) - 8);
}

TEST(BulkMemory, NoImageOverTooLittleOrNoMemory) {
    EXPECT_TRUE(BulkMemory(100).intoImage(10, 10, 40, QImage::Format_ARGB32).isNull());
    EXPECT_TRUE(BulkMemory().intoImage(1, 1, 4, QImage::Format_ARGB32).isNull());
    // Ten rows of 40 bytes need 400, so an exact fit must be accepted.
    EXPECT_FALSE(BulkMemory(400).intoImage(10, 10, 40, QImage::Format_ARGB32).isNull());
}

} // namespace
} // namespace quibbet
