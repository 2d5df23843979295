#pragma once

#include "rendering/bulk_memory.h"

#include <chrono>
#include <cstddef>
#include <mutex>

namespace quibbet {

// Working memory for the blur and the PNG encoder that stays mapped between
// calls. Their buffers run to tens of megabytes for a 4K picture, and
// touching fresh pages costs more than the work done in them; a kept buffer
// is already resident. Buffers beyond kKeptBytes are released after use so a
// one-off huge job does not pin its memory, and kept ones once they have been
// idle for a while (by a shared background thread), so a burst of work does
// not pin it either.
class ScratchBuffer {
public:
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;
    // Long enough to span the calls of one export or of a run of edits.
    static constexpr std::chrono::milliseconds kIdleRelease{2000};

    explicit ScratchBuffer(std::chrono::milliseconds idleRelease = kIdleRelease);
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ~ScratchBuffer();

    // At least `bytes` bytes, aligned to 64, contents unspecified; valid until
    // the next call of take() or finish().
    void* take(std::size_t bytes);
    // Ends a use: frees the memory now if it is larger than what is kept
    // between calls, otherwise once it has not been taken again for the idle
    // time.
    void finish();

    // Frees the memory now (between uses).
    void release();

    // Bytes held now.
    std::size_t capacity() const;

private:
    friend class ScratchReleaser;
    using Clock = std::chrono::steady_clock;

    void freeLocked();
    // Frees the memory if it has been idle for the idle time at `now`;
    // otherwise returns when it will have been, or Clock::time_point::max()
    // when it is in use or holds nothing.
    Clock::time_point releaseIfIdle(Clock::time_point now);

    const std::chrono::milliseconds idleRelease_;
    mutable std::mutex mutex_;
    BulkMemory large_; // the memory of a large buffer
    void* data_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
    bool inUse_ = false;
    bool registered_ = false;
    Clock::time_point idleSince_{};
};

} // namespace quibbet
