/*
 * Upper-cases the first character of a raw value for display.
 */
#include "document/enum_values.h"

namespace quibbet {

QString capitalisedRawValue(const QString& raw) {
    if (raw.isEmpty()) {
        return raw;
    }
    return raw.left(1).toUpper() + raw.mid(1);
}

} // namespace quibbet
