/*
 * Defines the Qt logging category and gives other code access to it.
 */
#include "performance/performance_logging.h"

namespace quibbet {

Q_LOGGING_CATEGORY(performanceCategory, "com.quibbet.annotation.performance")

const QLoggingCategory& performanceLoggingCategory() {
    return performanceCategory();
}

} // namespace quibbet
