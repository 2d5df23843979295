/*
 * Joins paths as plain strings and leaves QDir just the tidying; the other two functions pass
 * their folder through absolute().
 */
#include "platform/local_paths.h"

#include <QDir>

namespace quibbet::LocalPaths {

QString absolute(const QString& path) {
    if (path.isEmpty())
        return path;
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
}

QString inFolder(const QString& folder, const QString& name) {
    QString path = absolute(folder.isEmpty() ? QStringLiteral(".") : folder);
    // The root already ends in a slash, so "/" and "a.png" give "/a.png".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + name;
}

QString xdgBaseFolder(const char* variable, const QString& homeFallback) {
    const QString named = qEnvironmentVariable(variable);
    // An unset variable reads as empty, which is not absolute.
    if (QDir::isAbsolutePath(named)) {
        return absolute(named);
    }
    return absolute(QDir::homePath() + QLatin1Char('/') + homeFallback);
}

} // namespace quibbet::LocalPaths
