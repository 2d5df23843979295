#pragma once

#include <QLoggingCategory>

namespace quibbet {

// "com.quibbet.annotation.performance": diagnostics of the performance log.
const QLoggingCategory& performanceLoggingCategory();

} // namespace quibbet
