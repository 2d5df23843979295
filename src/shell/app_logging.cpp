/*
 * Defines the shell's log category, which stays silent below warnings by default.
 */
#include "shell/app_logging.h"

namespace quibbet {

Q_LOGGING_CATEGORY(appCategory, "com.quibbet.annotation.app", QtWarningMsg)

const QLoggingCategory& appLoggingCategory() {
    return appCategory();
}

} // namespace quibbet
