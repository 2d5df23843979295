#pragma once

#include <QLocale>
#include <QStringList>

namespace quibbet::AppTranslations {

// Installs Quibbet's own translation for `locale`'s languages (the first one
// shipped wins) and, for that language, Qt's own (standard dialog buttons)
// where they are installed. Without a shipped language nothing is installed
// and the interface stays English. Returns the language installed ("de"), or
// an empty string.
QString install(const QLocale& locale = QLocale::system());

// The languages Quibbet ships translations for, as codes ("de", "es", "fr").
QStringList shippedLanguages();

} // namespace quibbet::AppTranslations
