#include "rendering/bulk_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace quibbet {

BulkMemory::BulkMemory(std::size_t bytes) {
    if (bytes < kHugePage) {
        const std::size_t size = (std::max<std::size_t>(bytes, 1) + 63) / 64 * 64;
        data_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, size));
        size_ = data_ != nullptr ? size : 0;
        return;
    }
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* mapping =
        mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return;
    }
    // Over-mapped by one huge page; the unaligned head and the rest of the
    // tail go back.
    auto* start = static_cast<std::uint8_t*>(mapping);
    const std::size_t head =
        (kHugePage - reinterpret_cast<std::uintptr_t>(start) % kHugePage) % kHugePage;
    if (head > 0) {
        munmap(start, head);
    }
    munmap(start + head + size, kHugePage - head);
    data_ = start + head;
    size_ = size;
    mapped_ = true;
    // Only a hint: without transparent huge pages this does nothing. Only
    // the whole huge pages of what was asked for: a huge page over the last
    // part would hold up to 2 MiB resident for a few bytes of the block (1.75
    // MiB of a 5K picture's), where small pages hold what is touched.
    const std::size_t whole = bytes / kHugePage * kHugePage;
    madvise(data_, whole, MADV_HUGEPAGE);
    if (whole < size_) {
        madvise(data_ + whole, size_ - whole, MADV_NOHUGEPAGE);
    }
}

BulkMemory::BulkMemory(BulkMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

BulkMemory& BulkMemory::operator=(BulkMemory&& other) noexcept {
    if (this != &other) {
        free();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

BulkMemory::~BulkMemory() {
    free();
}

void BulkMemory::free() {
    if (data_ == nullptr) {
        return;
    }
    if (mapped_) {
        munmap(data_, size_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

void BulkMemory::freeImageMemory(void* block) {
    delete static_cast<BulkMemory*>(block);
}

QImage BulkMemory::intoImage(int width, int height, qsizetype bytesPerLine,
                             QImage::Format format) && {
    if (data_ == nullptr || width <= 0 || height <= 0 || bytesPerLine <= 0 ||
        std::size_t(bytesPerLine) * std::size_t(height) > size_) {
        free();
        return {};
    }
    auto owner = std::make_unique<BulkMemory>(std::move(*this));
    QImage image(owner->data(), width, height, bytesPerLine, format, &freeImageMemory, owner.get());
    if (image.isNull()) {
        return {};
    }
    static_cast<void>(owner.release()); // the image's cleanup frees it
    return image;
}

BulkMemoryPrefault::BulkMemoryPrefault(Range first, Range second) {
    const auto worth = [](const Range& range) {
        return range.data != nullptr && range.bytes >= BulkMemory::kHugePage;
    };
    if (!worth(first) && !worth(second)) {
        return;
    }
    thread_ = std::thread([first, second, worth] {
        for (const Range& range : {first, second}) {
            if (worth(range)) {
                // Whole pages inside the range only. A kernel without
                // MADV_POPULATE_WRITE (before 5.14) refuses it, and the
                // caller's writes fault the pages in as before.
                const auto start = reinterpret_cast<std::uintptr_t>(range.data);
                const std::uintptr_t page = 4096;
                const std::uintptr_t from = (start + page - 1) / page * page;
                const std::uintptr_t to = (start + range.bytes) / page * page;
                // A huge page at a time: the call holds the process's
                // memory map, and the main thread's own mappings (a library
                // being loaded) must not wait behind the whole range.
                for (std::uintptr_t at = from; at < to; at += BulkMemory::kHugePage) {
                    const std::uintptr_t step =
                        std::min<std::uintptr_t>(BulkMemory::kHugePage, to - at);
                    if (madvise(reinterpret_cast<void*>(at), step, MADV_POPULATE_WRITE) != 0) {
                        break;
                    }
                }
            }
        }
    });
}

BulkMemoryPrefault::~BulkMemoryPrefault() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace quibbet
