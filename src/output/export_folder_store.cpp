/*
 * Keeps the export folder in the settings as a bookmark plus a display name, and lends the folder
 * to a caller's work. A run resolves the bookmark, starts access, checks that the folder is
 * writable, runs the body and stops access. If a step before the body fails, recover() explains
 * the problem, asks for a folder and tries once more. Each successful startAccess is paired with
 * one stopAccess, also when something throws, and replaced operations may rely on that pairing.
 */
#include "output/export_folder_store.h"

#include "output/export_folder_dialogs.h"
#include "platform/local_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quibbet {

namespace {

QString describe(ExportFolderError::Code code, const QString& folderPath) {
    switch (code) {
    case ExportFolderError::Code::noWritePermission: {
        const QString name = lastPathComponent(folderPath);
        if (name.isEmpty())
            return QCoreApplication::translate("ExportFolderStore",
                                               "You don't have permission to save in this folder.");
        return QCoreApplication::translate("ExportFolderStore",
                                           "You don't have permission to save in the folder “%1”.")
            .arg(name);
    }
    case ExportFolderError::Code::unresolvableBookmark:
        return QCoreApplication::translate("ExportFolderStore",
                                           "The remembered export folder could not be found.");
    }
    return {};
}

// Folders are taken as local paths throughout: QFileInfo and QDir would read
// a relative ":name" as one of Qt's embedded resources.
QByteArray pathBookmark(const QString& folder) {
    const QString absolute = LocalPaths::absolute(folder);
    if (folder.isEmpty() || absolute.isEmpty())
        throw ExportFolderError(ExportFolderError::Code::unresolvableBookmark, folder);
    return absolute.toUtf8();
}

// Checks the form of the path, not whether the folder exists; startAccess finds that out later. An
// empty or relative value throws, which sends runWithFolder into recovery. For example,
// "/data//shots/" resolves to "/data/shots" and is marked stale, while "/data/shots" comes back
// unchanged.
ResolvedBookmark resolvePathBookmark(const QByteArray& bookmark) {
    const QString path = QString::fromUtf8(bookmark);
    if (!path.startsWith(QLatin1Char('/')))
        throw ExportFolderError(ExportFolderError::Code::unresolvableBookmark, path);
    // A path that is not in its clean form (written by hand, say) still
    // resolves, and is rewritten in clean form.
    const QString clean = QDir::cleanPath(path);
    return ResolvedBookmark{clean, clean != path};
}

bool isWritableDirectory(const QString& folder) {
    const QFileInfo info(LocalPaths::absolute(folder));
    return info.isDir() && info.isWritable();
}

} // namespace

ExportFolderError::ExportFolderError(Code code, const QString& folderPath)
    : code_(code), description_(describe(code, folderPath)), what_(description_.toUtf8()) {}

// Trailing slashes are dropped first, so "/data/shots//" gives "shots", and "/" stays "/" instead
// of becoming empty. Without any slash lastIndexOf() returns -1, so mid(0) yields the whole text.
QString lastPathComponent(const QString& path) {
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed == QStringLiteral("/"))
        return trimmed;
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

ExportFolderStore::ExportFolderStore(std::shared_ptr<SettingsStore> defaults, QObject* parent)
    : QObject(parent), picker(pickExportFolder), makeBookmark(pathBookmark),
      resolveBookmark(resolvePathBookmark), startAccess([](const QString& folder) {
          return QFileInfo(LocalPaths::absolute(folder)).isDir();
      }),
      stopAccess([](const QString&) {}), isWritable(isWritableDirectory),
      explainRecovery(explainExportFolderRecovery),
      defaults_(defaults ? std::move(defaults) : std::make_shared<SystemSettingsStore>()) {
    // A stored value of another type leaves the name absent. The member is set directly, since
    // nobody can be connected to the signal yet.
    const QVariant name = defaults_->value(folderNameKey);
    if (name.typeId() == QMetaType::QString)
        folderName_ = name.toString();
}

bool ExportFolderStore::chooseFolder() {
    const std::optional<QString> chosen = picker();
    if (!chosen)
        return false;
    const QString folder = *chosen;
    // A refused access does not end the choice by itself, as isWritable decides; the result is
    // kept so that stop() releases just what was really started.
    const bool accessed = startAccess(folder);
    auto stop = [&] {
        if (accessed)
            stopAccess(folder);
    };
    if (!isWritable(folder)) {
        stop();
        throw ExportFolderError(ExportFolderError::Code::noWritePermission, folder);
    }
    // The bookmark is made before either setting is written, so a failure here leaves the
    // previously remembered folder intact.
    QByteArray bookmark;
    try {
        bookmark = makeBookmark(folder);
    } catch (...) {
        stop();
        throw;
    }
    const QString name = lastPathComponent(folder);
    defaults_->setValue(bookmarkKey, bookmark);
    defaults_->setValue(folderNameKey, name);
    setFolderName(name);
    stop();
    return true;
}

bool ExportFolderStore::runWithFolder(const std::function<void(const QString&)>& body) {
    // With nothing remembered the picker opens directly, without the recovery message, and a
    // cancel ends the run before the body is called.
    if (!defaults_->value(bookmarkKey).isValid() && !chooseFolder())
        return false;

    ResolvedBookmark resolved;
    try {
        resolved = resolveBookmark(defaults_->value(bookmarkKey).toByteArray());
    } catch (...) {
        return recover(body);
    }
    const QString folder = resolved.path;
    const bool accessed = startAccess(folder);
    // Access is released before recovery because recover() starts its own, possibly on a different
    // folder.
    if (!accessed || !isWritable(folder)) {
        if (accessed)
            stopAccess(folder);
        return recover(body);
    }
    if (resolved.isStale) {
        try {
            defaults_->setValue(bookmarkKey, makeBookmark(folder));
        } catch (...) {
            stopAccess(folder);
            return recover(body);
        }
    }
    // The remembered name may be older than a rename; show what the folder is
    // called now (the stored name keeps the name it had when chosen).
    setFolderName(lastPathComponent(folder));
    // This call stands outside the try blocks above: an exception from the body reaches the caller
    // and does not trigger recovery, so the body runs at most once.
    runWhileAccessed(folder, body);
    return true;
}

// The second and last attempt. The new choice is read back from the settings and passes the same
// checks, but a failure now throws instead of asking again, so the user is not caught in a loop of
// dialogs.
bool ExportFolderStore::recover(const std::function<void(const QString&)>& body) {
    explainRecovery();
    if (!chooseFolder())
        return false;
    const ResolvedBookmark resolved = resolveBookmark(defaults_->value(bookmarkKey).toByteArray());
    const QString folder = resolved.path;
    const bool accessed = startAccess(folder);
    if (accessed && isWritable(folder)) {
        runWhileAccessed(folder, body);
        return true;
    }
    if (accessed)
        stopAccess(folder);
    throw ExportFolderError(ExportFolderError::Code::noWritePermission, folder);
}

// Expects access to be started already and ends it on both ways out.
void ExportFolderStore::runWhileAccessed(const QString& folder,
                                         const std::function<void(const QString&)>& body) {
    try {
        body(folder);
    } catch (...) {
        stopAccess(folder);
        throw;
    }
    stopAccess(folder);
}

void ExportFolderStore::setFolderName(const std::optional<QString>& name) {
    if (folderName_ == name)
        return;
    // The name is stored before the signal goes out, so a slot calling folderName() sees the new
    // value.
    folderName_ = name;
    Q_EMIT folderNameChanged();
}

} // namespace quibbet
