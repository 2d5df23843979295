#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

namespace quibbet {

// Memory for pictures and large working buffers. A large block is a mapping
// of its own, aligned to 2 MiB (a huge page, so that a system that hands
// them out unasked can): freeing it gives the pages back to the
// system (on a thread of its own from 8 MiB up, so that whoever lets a
// picture go does not wait for it), where the heap would keep them and, once
// a large block has been freed, keep later blocks on the heap too. A small
// block comes from the heap, 64-byte aligned.
class BulkMemory {
public:
    static constexpr std::size_t kHugePage = std::size_t(2) << 20;

    BulkMemory() = default;
    // At least `bytes`; empty when the system has no room.
    explicit BulkMemory(std::size_t bytes);
    BulkMemory(BulkMemory&& other) noexcept;
    BulkMemory& operator=(BulkMemory&& other) noexcept;
    BulkMemory(const BulkMemory&) = delete;
    BulkMemory& operator=(const BulkMemory&) = delete;
    ~BulkMemory();

    explicit operator bool() const { return data_ != nullptr; }
    std::uint8_t* data() const { return data_; }
    // Usable bytes, at least what was asked for.
    std::size_t size() const { return size_; }

    // An image over this memory, which then belongs to the image: it goes
    // when the last copy sharing it does. Null (and the memory freed) when
    // the memory is empty or too small for the image.
    QImage intoImage(int width, int height, qsizetype bytesPerLine, QImage::Format format) &&;

    // Waits until every block freed so far is back with the system.
    static void settleReleases();

private:
    void free();
    static void freeImageMemory(void* block);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool mapped_ = false;
};

// Faults in parts of a large block on a few threads of their own while the
// caller goes on writing the rest: in a fresh process first touching memory
// is most of what writing a large picture costs, and other cores can take a
// share of it. Each page is touched without changing what it holds, so the
// caller may write anywhere meanwhile. Joined when destroyed, before the
// block it names may go.
class BulkMemoryPrefault {
public:
    struct Range {
        std::uint8_t* data;
        std::size_t bytes;
    };
    // In order: the first range's pages are asked for first.
    BulkMemoryPrefault(Range first, Range second);

    // The part of `bytes` at `data` worth faulting in beside a writer that
    // fills it front to back: all but the first 2 MiB, which the writer
    // reaches before the helpers could.
    static Range aheadOfWriter(std::uint8_t* data, std::size_t bytes);

    ~BulkMemoryPrefault();
    BulkMemoryPrefault(const BulkMemoryPrefault&) = delete;
    BulkMemoryPrefault& operator=(const BulkMemoryPrefault&) = delete;

private:
    std::vector<std::thread> threads_;
};

} // namespace quibbet
