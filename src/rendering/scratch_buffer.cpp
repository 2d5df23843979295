#include "rendering/scratch_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace quibbet {

namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;
}

ScratchBuffer::~ScratchBuffer()
{
    std::free(data_);
}

void* ScratchBuffer::take(std::size_t bytes)
{
    if (bytes <= capacity_)
        return data_;
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
    // Large buffers on huge-page boundaries let the kernel back them with
    // 2 MiB pages: far fewer faults on first touch.
    const bool large = bytes >= kHugePage;
    const std::size_t alignment = large ? kHugePage : 64;
    const std::size_t size = (bytes + alignment - 1) / alignment * alignment;
    data_ = std::aligned_alloc(alignment, size);
    if (!data_)
        throw std::bad_alloc();
    if (large)
        madvise(data_, size, MADV_HUGEPAGE);
    capacity_ = size;
    return data_;
}

void ScratchBuffer::releaseIfLarge()
{
    if (capacity_ <= kKeptBytes)
        return;
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
}

} // namespace quibbet
