#include "rendering/bulk_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace quibbet {
namespace {

// Large blocks are given back on a thread of their own: unmapping tens of
// megabytes of small pages takes milliseconds (3.5 ms for a 5K picture, 9
// for 8000 x 5000), and a picture's last copy mostly goes on the main thread,
// when an open replaces it.
constexpr std::size_t kUnmappedAside = std::size_t(8) << 20;

class Unmapper {
public:
    // Never destroyed: its thread may still be waiting when the process ends.
    static Unmapper& instance() {
        static auto* const unmapper = new Unmapper;
        return *unmapper;
    }

    void unmap(void* data, std::size_t size) {
        {
            const std::lock_guard lock(mutex_);
            if (!started_) {
                try {
                    std::thread([this] { run(); }).detach();
                    started_ = true;
                } catch (const std::system_error&) {
                    // No thread to be had: the caller waits for it instead.
                }
            }
            if (started_) {
                pending_.push_back({data, size});
                wake_.notify_one();
                return;
            }
        }
        munmap(data, size);
    }

    void settle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
    }

private:
    struct Block {
        void* data;
        std::size_t size;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !pending_.empty(); });
            const Block block = pending_.front();
            pending_.pop_front();
            busy_ = true;
            lock.unlock();
            munmap(block.data, block.size);
            lock.lock();
            busy_ = false;
            if (pending_.empty()) {
                idle_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Block> pending_;
    bool busy_ = false;
    bool started_ = false;
};

} // namespace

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
    // No huge pages are asked for. Where a virtual machine's host takes
    // freed memory back, a fresh huge page comes at once or only after
    // milliseconds, by luck (opening a 5K picture at launch took 50 or 110
    // ms), while small pages come at a steady cost that BulkMemoryPrefault
    // shares out over a few cores; on a machine of its own the difference is
    // a few milliseconds for a 5K picture, and small pages never wait for
    // the kernel to compact memory.
}

BulkMemory::BulkMemory(BulkMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

BulkMemory& BulkMemory::operator=(BulkMemory&& other) noexcept {
    if (this != &other) {
        // The old block must go before its pointer is overwritten, or it would leak.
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
    if (mapped_ && size_ >= kUnmappedAside) {
        Unmapper::instance().unmap(data_, size_);
    } else if (mapped_) {
        munmap(data_, size_);
    } else {
        std::free(data_);
    }
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

void BulkMemory::settleReleases() {
    Unmapper::instance().settle();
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
    // The owner moves to the heap so that its address stays valid for the image's cleanup call,
    // which deletes it.
    auto owner = std::make_unique<BulkMemory>(std::move(*this));
    QImage image(owner->data(), width, height, bytesPerLine, format, &freeImageMemory, owner.get());
    // The owner still holds the block here, so returning frees it.
    if (image.isNull()) {
        return {};
    }
    static_cast<void>(owner.release()); // the image's cleanup frees it
    return image;
}

namespace {

// Touches every 4 KiB page that lies wholly inside [from, to) with an atomic
// read-modify-write that leaves the byte as it is, so a page being written
// meanwhile keeps what was written. A write fault is served under the lock of
// this one mapping; asking the kernel to populate the range instead
// (MADV_POPULATE_WRITE) holds the whole process's memory map while it backs
// the pages, and every mmap, mprotect and brk of the main thread (loading a
// plugin, growing the heap) then waits behind it, for milliseconds at a
// time where fresh memory is slow to come.
void touchPages(std::uint8_t* from, std::uint8_t* to) {
    constexpr std::uintptr_t page = 4096;
    auto at = (reinterpret_cast<std::uintptr_t>(from) + page - 1) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(to);
    for (; at + page <= end; at += page) {
        std::atomic_ref<std::uint8_t>(*reinterpret_cast<std::uint8_t*>(at))
            .fetch_or(0, std::memory_order_relaxed);
    }
}

// Helpers beside the thread that writes the block: faults on different
// cores are served side by side (a virtual machine's host backs fresh memory
// for each virtual processor on its own), and no more of them than leaves a
// core free on a small machine.
unsigned prefaultThreads() {
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1U, 3U);
}

} // namespace

BulkMemoryPrefault::BulkMemoryPrefault(Range first, Range second) {
    const std::array<Range, 2> ranges{first, second};
    if (std::none_of(ranges.begin(), ranges.end(), [](const Range& range) {
            return range.data != nullptr && range.bytes >= BulkMemory::kHugePage;
        })) {
        return;
    }
    // The ranges in 2 MiB slices, each taken by whichever helper is free,
    // in order: the first range's pages are backed first.
    struct Work {
        std::array<Range, 2> ranges;
        std::atomic<std::size_t> next{0};
    };
    auto work = std::make_shared<Work>();
    work->ranges = ranges;
    const auto run = [work] {
        constexpr std::size_t slice = BulkMemory::kHugePage;
        // Slices of each range, a partial last one included.
        const auto slicesOf = [](const Range& range) {
            return range.data != nullptr ? (range.bytes + slice - 1) / slice : 0;
        };
        const std::size_t firstSlices = slicesOf(work->ranges[0]);
        const std::size_t total = firstSlices + slicesOf(work->ranges[1]);
        for (std::size_t index = work->next.fetch_add(1, std::memory_order_relaxed); index < total;
             index = work->next.fetch_add(1, std::memory_order_relaxed)) {
            const bool inFirst = index < firstSlices;
            const Range& range = work->ranges[inFirst ? 0 : 1];
            const std::size_t offset = (inFirst ? index : index - firstSlices) * slice;
            touchPages(range.data + offset,
                       range.data + offset + std::min(slice, range.bytes - offset));
        }
    };
    const unsigned count = prefaultThreads();
    threads_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        threads_.emplace_back(run);
    }
}

BulkMemoryPrefault::Range BulkMemoryPrefault::aheadOfWriter(std::uint8_t* data, std::size_t bytes) {
    const std::size_t lead = std::min(bytes, BulkMemory::kHugePage);
    return {data + lead, bytes - lead};
}

BulkMemoryPrefault::~BulkMemoryPrefault() {
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

} // namespace quibbet
