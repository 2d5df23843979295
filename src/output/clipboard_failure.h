#pragma once

#include <stdexcept>

namespace quibbet {

// The clipboard item could not be made, or the clipboard did not take it.
// The editor reports it as its own clipboardFailed error.
class ClipboardFailure : public std::runtime_error {
public:
    ClipboardFailure() : std::runtime_error("The clipboard did not accept the item.") {}
};

} // namespace quibbet
