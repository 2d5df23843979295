#include "settings/xdg_autostart_service.h"

#include "platform/local_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace quibbet {

namespace {

// An autostart entry is a few hundred bytes; anything far larger is not ours
// and is not read whole.
constexpr qint64 entryReadLimit = 64 * 1024;

QString quotedPath(const QString& path) {
    return QCoreApplication::translate("XdgAutostartLaunchAtLoginService", "“%1”")
        .arg(QDir::toNativeSeparators(path));
}

struct EntrySummary {
    bool on = true;
    QString exec;
};

// What the [Desktop Entry] group says about the entry being switched on and
// what it starts: absent when the bytes hold no such group.
std::optional<EntrySummary> readEntry(const QByteArray& bytes) {
    bool inMainGroup = false;
    bool sawMainGroup = false;
    EntrySummary entry;
    for (const QByteArray& rawLine : bytes.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0) {
            continue;
        }
        const QByteArray key = line.left(equals).trimmed();
        const QByteArray value = line.mid(equals + 1).trimmed();
        // Hidden=true is the desktop-neutral "deleted"; GNOME's session
        // settings switch an entry off with its own key instead.
        if ((key == "Hidden" && value == "true") ||
            (key == "X-GNOME-Autostart-enabled" && value == "false")) {
            entry.on = false;
        }
        if (key == "Exec") {
            entry.exec = QString::fromUtf8(value);
        }
    }
    if (!sawMainGroup) {
        return std::nullopt;
    }
    return entry;
}

} // namespace

QString desktopExecArgument(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : argument) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') {
            quoted += u'\\';
        } else if (ch == u'%') {
            // Field codes start with "%"; a literal one is doubled.
            quoted += u'%';
        }
        quoted += ch;
    }
    quoted += u'"';

    // The key's value is a string first: its escapes apply on top of the
    // quoting above.
    QString escaped;
    escaped.reserve(quoted.size() + 8);
    for (const QChar ch : quoted) {
        if (ch == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (ch == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (ch == u'\t') {
            escaped += QStringLiteral("\\t");
        } else if (ch == u'\r') {
            escaped += QStringLiteral("\\r");
        } else {
            escaped += ch;
        }
    }
    return escaped;
}

std::optional<QString> desktopExecProgram(const QString& execValue) {
    // The string value's escapes first.
    QString value;
    for (qsizetype i = 0; i < execValue.size(); ++i) {
        const QChar ch = execValue[i];
        if (ch != u'\\' || i + 1 == execValue.size()) {
            value += ch;
            continue;
        }
        const QChar next = execValue[++i];
        value += next == u's'   ? QChar(u' ')
                 : next == u'n' ? QChar(u'\n')
                 : next == u't' ? QChar(u'\t')
                 : next == u'r' ? QChar(u'\r')
                                : next;
    }
    value = value.trimmed();
    if (value.isEmpty()) {
        return std::nullopt;
    }
    // A literal "%" is written doubled, field codes being "%" and a letter.
    const auto unpercent = [](QString program) {
        return program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    };
    if (value[0] != u'"') {
        const qsizetype space = value.indexOf(u' ');
        return unpercent(space < 0 ? value : value.left(space));
    }
    QString program;
    for (qsizetype i = 1; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch == u'"') {
            return unpercent(program);
        }
        if (ch == u'\\' && i + 1 < value.size()) {
            program += value[++i];
        } else {
            program += ch;
        }
    }
    return std::nullopt; // no closing quote
}

XdgAutostartLaunchAtLoginService::XdgAutostartLaunchAtLoginService()
    : XdgAutostartLaunchAtLoginService(defaultAutostartFolder(),
                                       QCoreApplication::applicationFilePath()) {}

XdgAutostartLaunchAtLoginService::XdgAutostartLaunchAtLoginService(QString autostartFolder,
                                                                   QString executablePath,
                                                                   CommandFinder findCommand)
    : folder_(std::move(autostartFolder)), executable_(std::move(executablePath)),
      findCommand_(findCommand ? std::move(findCommand) : CommandFinder(searchPath)) {}

QString XdgAutostartLaunchAtLoginService::searchPath(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

QString XdgAutostartLaunchAtLoginService::launchCommand() const {
    const QString installed = findCommand_(installedCommand);
    if (!installed.isEmpty() && !executable_.isEmpty()) {
        const QString running = QFileInfo(executable_).canonicalFilePath();
        if (!running.isEmpty() && QFileInfo(installed).canonicalFilePath() == running) {
            return installedCommand;
        }
    }
    return executable_;
}

bool XdgAutostartLaunchAtLoginService::programExists(const QString& program) const {
    if (!QDir::isAbsolutePath(program)) {
        return !findCommand_(program).isEmpty();
    }
    const QFileInfo info(program);
    return info.isFile() && info.isExecutable();
}

QString XdgAutostartLaunchAtLoginService::defaultAutostartFolder() {
    return LocalPaths::xdgBaseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) +
           QStringLiteral("/autostart");
}

QString XdgAutostartLaunchAtLoginService::entryPath() const {
    return QDir(folder_).filePath(entryFileName);
}

QByteArray XdgAutostartLaunchAtLoginService::entryContents(const QString& executablePath) {
    QByteArray contents;
    contents += "[Desktop Entry]\n";
    contents += "Type=Application\n";
    contents += "Name=Quibbet\n";
    contents += "Comment=Open Quibbet when you log in\n";
    // At login the window waits behind the tray icon; without a tray the
    // program opens its window all the same.
    contents += "Exec=" + desktopExecArgument(executablePath).toUtf8() + " --hidden\n";
    contents += "Icon=quibbet\n";
    contents += "Terminal=false\n";
    contents += "X-GNOME-Autostart-enabled=true\n";
    return contents;
}

LaunchAtLoginStatus XdgAutostartLaunchAtLoginService::status() const {
    const QFileInfo info(entryPath());
    // A dangling link is there but unreadable, not absent.
    if (!info.exists() && !info.isSymLink()) {
        return LaunchAtLoginStatus::notRegistered;
    }
    QFile file(info.filePath());
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        return LaunchAtLoginStatus::notFound;
    }
    const std::optional<EntrySummary> entry = readEntry(file.read(entryReadLimit));
    if (!entry) {
        return LaunchAtLoginStatus::notFound;
    }
    if (!entry->on) {
        return LaunchAtLoginStatus::notRegistered;
    }
    // An entry whose program has gone (a deleted build folder, an uninstall)
    // would start nothing at login: it needs the user's attention.
    const std::optional<QString> program = desktopExecProgram(entry->exec);
    if (!program || !programExists(*program)) {
        return LaunchAtLoginStatus::notFound;
    }
    return LaunchAtLoginStatus::enabled;
}

void XdgAutostartLaunchAtLoginService::registerItem() {
    if (executable_.isEmpty()) {
        throw LaunchAtLoginError(QCoreApplication::translate(
            "XdgAutostartLaunchAtLoginService",
            "Quibbet could not find its own program file, so it cannot be set to open at login."));
    }
    if (!QDir().mkpath(folder_)) {
        throw LaunchAtLoginError(
            QCoreApplication::translate("XdgAutostartLaunchAtLoginService",
                                        "The autostart folder %1 could not be created.")
                .arg(quotedPath(folder_)));
    }
    // Written beside its final name and renamed into place, so a full disk or
    // a crash never leaves half an entry behind.
    QSaveFile file(entryPath());
    const QByteArray contents = entryContents(launchCommand());
    const auto fail = [&] {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw LaunchAtLoginError(
            QCoreApplication::translate("XdgAutostartLaunchAtLoginService",
                                        "The autostart entry %1 could not be written: %2.")
                .arg(quotedPath(entryPath()), reason));
    };
    if (!file.open(QIODevice::WriteOnly)) {
        fail();
    }
    if (file.write(contents) != contents.size()) {
        fail();
    }
    if (!file.commit()) {
        throw LaunchAtLoginError(
            QCoreApplication::translate("XdgAutostartLaunchAtLoginService",
                                        "The autostart entry %1 could not be written: %2.")
                .arg(quotedPath(entryPath()), file.errorString()));
    }
}

void XdgAutostartLaunchAtLoginService::unregisterItem() {
    const QFileInfo info(entryPath());
    if (!info.exists() && !info.isSymLink()) {
        return;
    }
    if (info.isDir() && !info.isSymLink()) {
        throw LaunchAtLoginError(
            QCoreApplication::translate(
                "XdgAutostartLaunchAtLoginService",
                "%1 is a folder, not an autostart entry, so it was left in place.")
                .arg(quotedPath(entryPath())));
    }
    QFile file(info.filePath());
    if (!file.remove()) {
        throw LaunchAtLoginError(
            QCoreApplication::translate("XdgAutostartLaunchAtLoginService",
                                        "The autostart entry %1 could not be removed: %2.")
                .arg(quotedPath(entryPath()), file.errorString()));
    }
}

void XdgAutostartLaunchAtLoginService::openLoginItems() {
    // Made first so the file manager has a folder to show.
    QDir().mkpath(folder_);
    const auto open = openURL;
    if (open) {
        open(QUrl::fromLocalFile(folder_));
    }
}

} // namespace quibbet
