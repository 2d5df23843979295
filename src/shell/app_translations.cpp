/*
 * Picks the interface language from the translations built into the program and brings Qt's own
 * texts along in the same one. The application owns both translators, so it must exist before
 * install() runs.
 */
#include "shell/app_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace quibbet::AppTranslations {

namespace {
const QString folder = QStringLiteral(":/i18n");
const QString prefix = QStringLiteral("quibbet_");
} // namespace

QString install(const QLocale& locale) {
    auto* own = new QTranslator(QCoreApplication::instance());
    if (!own->load(locale, QStringLiteral("quibbet"), QStringLiteral("_"), folder)) {
        delete own;
        return {};
    }
    QCoreApplication::installTranslator(own);
    // The language comes from the file that loaded, not from the locale asked for: "de" gives the
    // name "de_DE", cut to "de", so Qt's file is qtbase_de.
    const QString language = QLocale(own->language()).name().section(u'_', 0, 0);
    // Qt's strings in the same language as ours, never in another one the
    // locale also lists: a window speaks one language.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
    } else {
        delete qt;
    }
    return language;
}

QStringList shippedLanguages() {
    QStringList languages;
    for (const QString& file :
         QDir(folder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
        // "quibbet_de.qm" loses its prefix and all from the first dot, leaving "de".
        languages << file.mid(prefix.size()).section(u'.', 0, 0);
    }
    return languages;
}

} // namespace quibbet::AppTranslations
