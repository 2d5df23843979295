/*
 * Doubles each ampersand in a copy, leaving the argument unchanged.
 */
#include "ui/literal_title.h"

namespace quibbet {

QString literalTitle(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
    return escaped;
}

} // namespace quibbet
