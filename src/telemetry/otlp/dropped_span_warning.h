#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace quibbet {

// Turns the batch processor's running total of dropped spans into a warning
// line, at most one a minute, giving how many were dropped since the previous
// line. Only the number is written: never anything of the spans themselves.
class DroppedSpanWarning {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::minutes interval{1};

    explicit DroppedSpanWarning(std::function<void(std::string_view message)> write,
                                Clock now = std::chrono::steady_clock::now);

    // `droppedTotal` never decreases. Writes when it has grown since the last
    // line and that line is at least `interval` old (or there was none).
    void update(std::uint64_t droppedTotal);

    static std::string message(std::uint64_t count);

private:
    const std::function<void(std::string_view)> write_;
    const Clock now_;

    std::mutex lock_;
    std::uint64_t reported_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastLine_;
};

} // namespace quibbet
