/*
 * Defines the interface's log category, which by default passes warnings and worse.
 */
#include "ui/interface_logging.h"

namespace quibbet {

Q_LOGGING_CATEGORY(interfaceCategory, "com.quibbet.annotation.interface", QtWarningMsg)

const QLoggingCategory& interfaceLoggingCategory() {
    return interfaceCategory();
}

} // namespace quibbet
