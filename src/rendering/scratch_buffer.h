#pragma once

#include <cstddef>

namespace quibbet {

// Working memory for the blur and the PNG encoder that stays mapped between
// calls. Their buffers run to tens of megabytes for a 4K picture, and
// touching fresh pages costs more than the work done in them; a kept buffer
// is already resident. Buffers beyond kKeptBytes are released after use so a
// one-off huge job does not pin its memory.
class ScratchBuffer {
public:
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    ScratchBuffer() = default;
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    ~ScratchBuffer();

    // At least `bytes` bytes, aligned to 64, contents unspecified; valid until
    // the next call or release().
    void* take(std::size_t bytes);
    // Frees the memory if it is larger than what is kept between calls.
    void releaseIfLarge();

private:
    void* data_ = nullptr;
    std::size_t capacity_ = 0;
};

} // namespace quibbet
