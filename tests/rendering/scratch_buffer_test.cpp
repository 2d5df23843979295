#include "rendering/scratch_buffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace quibbet {
namespace {

using namespace std::chrono_literals;

// Polls `done` for up to a few seconds: the release runs on another thread.
template <class Done>
bool eventually(Done done)
{
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(ScratchBuffer, KeptMemoryGoesAfterIdleTimeButNotWhileInUse)
{
    // One small and one large (mapped on its own) buffer.
    for (const std::size_t bytes : {std::size_t(1000), std::size_t(5) << 20}) {
        SCOPED_TRACE(testing::Message() << bytes << " bytes");
        ScratchBuffer scratch(20ms);
        std::memset(scratch.take(bytes), 1, bytes);
        std::this_thread::sleep_for(60ms);
        EXPECT_GE(scratch.capacity(), bytes) << "released while in use";
        scratch.finish();
        EXPECT_GE(scratch.capacity(), bytes) << "kept memory released at once";
        EXPECT_TRUE(eventually([&] { return scratch.capacity() == 0; }));
        // And it is there again when asked.
        std::memset(scratch.take(bytes), 2, bytes);
        scratch.finish();
    }
}

TEST(ScratchBuffer, MemoryBeyondWhatIsKeptGoesAtOnce)
{
    ScratchBuffer scratch(1h);
    std::memset(scratch.take(ScratchBuffer::kKeptBytes + 1), 1, 4096);
    scratch.finish();
    EXPECT_EQ(scratch.capacity(), 0U);
}

} // namespace
} // namespace quibbet
