#pragma once

#include <QCoreApplication>

#include <stdexcept>

namespace quibbet {

// The clipboard item could not be made, or the clipboard did not take it.
// The editor reports it as its own clipboardFailed error.
class ClipboardFailure : public std::runtime_error {
public:
    ClipboardFailure()
        : std::runtime_error(QCoreApplication::translate("ClipboardFailure",
                                                         "The clipboard did not accept the item.")
                                 .toStdString()) {}
};

} // namespace quibbet
