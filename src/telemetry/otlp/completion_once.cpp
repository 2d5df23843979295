#include "telemetry/otlp/completion_once.h"

#include <utility>

namespace quibbet {

CompletionOnce::CompletionOnce(std::function<void()> completion)
    : completion_(std::move(completion)) {}

void CompletionOnce::call() {
    std::function<void()> completion;
    {
        std::lock_guard lock(lock_);
        if (called_) {
            return;
        }
        called_ = true;
        completion = std::move(completion_);
    }
    // Outside the lock, so the completion may itself trigger the other path.
    if (completion) {
        completion();
    }
}

} // namespace quibbet
