#pragma once

#include "settings/launch_at_login_status.h"
#include "settings/settings_links.h"

#include <QString>

#include <functional>
#include <optional>

namespace quibbet {

// Launch at login through the desktop's autostart folder
// ($XDG_CONFIG_HOME/autostart, by default ~/.config/autostart): registering
// writes quibbet.desktop there, unregistering removes it. The status is read
// back from the file every time:
//   absent                                  -> notRegistered
//   present, switched off (Hidden=true, or
//   X-GNOME-Autostart-enabled=false)        -> notRegistered
//   present and on                          -> enabled
//   present but unreadable or not an entry,
//   or its program no longer exists         -> notFound
// The entry starts the installed `quibbet` command when that is the program
// running, so it survives upgrades; a copy run from elsewhere (a build
// folder) is named by its path.
// Nothing here asks for approval, so requiresApproval never comes back.
class XdgAutostartLaunchAtLoginService final : public LaunchAtLoginServicing {
public:
    static inline const QString entryFileName = QStringLiteral("quibbet.desktop");

    static inline const QString installedCommand = QStringLiteral("quibbet");

    // Finds a command on the search path; empty when there is none.
    using CommandFinder = std::function<QString(const QString& name)>;

    // Without arguments: the user's autostart folder as the environment says
    // now, and the running binary.
    XdgAutostartLaunchAtLoginService();
    XdgAutostartLaunchAtLoginService(QString autostartFolder, QString executablePath,
                                     CommandFinder findCommand = searchPath);

    // QStandardPaths::findExecutable.
    static QString searchPath(const QString& name);

    // $XDG_CONFIG_HOME/autostart when that is an absolute path, else
    // ~/.config/autostart.
    static QString defaultAutostartFolder();

    const QString& autostartFolder() const { return folder_; }
    QString entryPath() const;

    LaunchAtLoginStatus status() const override;
    void registerItem() override;
    void unregisterItem() override;
    void openLoginItems() override;

    // How the autostart folder is shown; tests replace it.
    UrlOpener openURL = desktopUrlOpener();

    // The entry written for `executablePath`.
    static QByteArray entryContents(const QString& executablePath);

    // What the entry's Exec key names: the installed command where it is the
    // running program, else the program's own path.
    QString launchCommand() const;

private:
    bool programExists(const QString& program) const;

    QString folder_;
    QString executable_;
    CommandFinder findCommand_;
};

// `argument` as one argument of a desktop entry's Exec key: quoted, with the
// quoting rule's escapes, "%" doubled for the field codes, and then the
// string value's own escapes (so a backslash ends up as four).
QString desktopExecArgument(const QString& argument);

// The program an Exec value starts (its first argument, with the string and
// quoting escapes undone); absent when the value is empty or badly quoted.
std::optional<QString> desktopExecProgram(const QString& execValue);

} // namespace quibbet
