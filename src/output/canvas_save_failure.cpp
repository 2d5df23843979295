/*
 * Composes the message once, at construction, so what() can hand out a pointer into stored bytes;
 * what_ must stay declared after the two members errorDescription() reads.
 */
#include "output/canvas_save_failure.h"

#include <QCoreApplication>

namespace quibbet {

CanvasSaveFailure::CanvasSaveFailure(QString reason, QStringList remainingFiles)
    : reason_(std::move(reason)), remainingFiles_(std::move(remainingFiles)),
      what_(errorDescription().toUtf8()) {}

QString CanvasSaveFailure::errorDescription() const {
    if (remainingFiles_.isEmpty())
        return reason_;
    // The two-argument arg() fills both places in one pass, so a "%2" inside the reason stays
    // literal.
    return QCoreApplication::translate("CanvasSaveFailure", "%1 Partial files remain: %2")
        .arg(reason_, remainingFiles_.join(QStringLiteral(", ")));
}

} // namespace quibbet
