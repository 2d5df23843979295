#pragma once

#include "desktop/clipboard_transfer.h"

#include <atomic>
#include <chrono>
#include <string>

namespace quibbet {

// Reads one type of an X11 selection's data over a connection and an
// invisible window of its own. Qt reads the clipboard on the main thread and
// waits there for every part the owner sends; this reader blocks only the
// thread it runs on, so a large picture (which the owner sends in parts, by
// the INCR protocol) arrives while the window goes on drawing and taking
// input.
namespace X11SelectionReader {

using Outcome = ClipboardTransfer::Outcome;
using Result = ClipboardTransfer::Result;

struct Request {
    // As DISPLAY names it (":0").
    std::string display;
    std::string selection = "CLIPBOARD";
    // The type asked for, e.g. "image/png".
    std::string target;
    std::chrono::milliseconds idleTimeout = ClipboardTransfer::defaultIdleTimeout;
};

// Blocks until the data is there, refused, timed out, or `cancelled` is
// seen (it is looked at about every 20 ms). Safe to call on any thread.
Result read(const Request& request, const std::atomic<bool>& cancelled);

// The display of the application's own connection when it runs on X11;
// empty on any other platform.
std::string applicationDisplay();

} // namespace X11SelectionReader
} // namespace quibbet
