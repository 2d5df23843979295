#pragma once

#include <functional>
#include <mutex>

namespace quibbet {

// A completion that two racing paths may both try to call; only the first
// call runs it.
class CompletionOnce {
public:
    explicit CompletionOnce(std::function<void()> completion);

    void call();

private:
    std::mutex lock_;
    bool called_ = false;
    std::function<void()> completion_;
};

} // namespace quibbet
