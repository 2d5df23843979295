/*
 * Composes a save error's message once, at construction, for what() to hand out.
 */
#include "output/canvas_save_failure.h"

namespace quibbet {

// errorDescription() reads the first two members, so what_ must stay declared last.
CanvasSaveFailure::CanvasSaveFailure(QString reason, QStringList remainingFiles)
    : reason_(std::move(reason)), remainingFiles_(std::move(remainingFiles)),
      what_(errorDescription().toUtf8()) {}

QString CanvasSaveFailure::errorDescription() const {
    if (remainingFiles_.isEmpty())
        return reason_;
    return reason_ + QStringLiteral(" Partial files remain: ") +
           remainingFiles_.join(QStringLiteral(", "));
}

} // namespace quibbet
