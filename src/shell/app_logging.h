#pragma once

#include <QLoggingCategory>

namespace quibbet {

// The application shell's log ("com.quibbet.annotation.app"): launch, the
// command line and files handed over by other processes.
const QLoggingCategory& appLoggingCategory();

} // namespace quibbet
