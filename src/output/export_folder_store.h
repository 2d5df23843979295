#pragma once

#include "platform/settings_store.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace quibbet {

// Why the export folder cannot be used.
class ExportFolderError : public std::exception {
public:
    enum class Code {
        noWritePermission,    // not a folder, gone, or not writable
        unresolvableBookmark, // the remembered bookmark does not name a folder
    };
    ExportFolderError(Code code, const QString& folderPath);

    Code code() const { return code_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    Code code_;
    QString description_;
    QByteArray what_;
};

// What resolving a bookmark yields: the folder and whether the bookmark should
// be written again.
struct ResolvedBookmark {
    QString path;
    bool isStale = false;
};

// Remembers the folder saves go into, across launches, and runs work with it.
// The seven operations are public and replaceable so tests (and other
// platforms) drive every flow without dialogs. Main thread only.
//
// A bookmark is the folder's absolute path in UTF-8: there is no sandbox here,
// and access succeeds whenever the folder exists.
class ExportFolderStore : public QObject {
    Q_OBJECT

public:
    static inline const QString bookmarkKey = QStringLiteral("exportFolderBookmark.v1");
    static inline const QString folderNameKey = QStringLiteral("exportFolderName.v1");

    // Without a store, the application's persistent settings.
    explicit ExportFolderStore(std::shared_ptr<SettingsStore> defaults = nullptr,
                               QObject* parent = nullptr);

    // The remembered folder's display name, absent until one is chosen.
    const std::optional<QString>& folderName() const { return folderName_; }

    // Lets the user pick a folder and remembers it; false when cancelled.
    // Throws ExportFolderError (or what makeBookmark throws).
    bool chooseFolder();

    // Runs `body` with the folder's path while access to it is held, asking
    // for a folder first when none is remembered and once more when the
    // remembered one is unusable. Absent when the user cancelled (true/false
    // for a body without a result). The body's exceptions pass through.
    template <class Body> auto withFolder(Body&& body) {
        using Result = std::invoke_result_t<Body, const QString&>;
        if constexpr (std::is_void_v<Result>) {
            return runWithFolder([&](const QString& folder) { body(folder); });
        } else {
            std::optional<Result> result;
            runWithFolder([&](const QString& folder) { result.emplace(body(folder)); });
            return result;
        }
    }

    std::function<std::optional<QString>()> picker;
    std::function<QByteArray(const QString&)> makeBookmark;
    std::function<ResolvedBookmark(const QByteArray&)> resolveBookmark;
    std::function<bool(const QString&)> startAccess;
    std::function<void(const QString&)> stopAccess;
    std::function<bool(const QString&)> isWritable;
    std::function<void()> explainRecovery;

Q_SIGNALS:
    void folderNameChanged();

private:
    bool runWithFolder(const std::function<void(const QString&)>& body);
    bool recover(const std::function<void(const QString&)>& body);
    void runWhileAccessed(const QString& folder, const std::function<void(const QString&)>& body);
    void setFolderName(const std::optional<QString>& name);

    std::shared_ptr<SettingsStore> defaults_;
    std::optional<QString> folderName_;
};

// The folder's name as shown to the user: its last path component.
QString lastPathComponent(const QString& path);

} // namespace quibbet
