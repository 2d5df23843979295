#pragma once

#include "settings/launch_at_login_status.h"
#include "settings/settings_links.h"

#include <QString>

namespace quibbet {

// Launch at login through the desktop's autostart folder
// ($XDG_CONFIG_HOME/autostart, by default ~/.config/autostart): registering
// writes quibbet.desktop there, unregistering removes it. The status is read
// back from the file every time:
//   absent                                  -> notRegistered
//   present, switched off (Hidden=true, or
//   X-GNOME-Autostart-enabled=false)        -> notRegistered
//   present and on                          -> enabled
//   present but unreadable or not an entry  -> notFound
// Nothing here asks for approval, so requiresApproval never comes back.
class XdgAutostartLaunchAtLoginService final : public LaunchAtLoginServicing {
public:
    static inline const QString entryFileName = QStringLiteral("quibbet.desktop");

    // Without arguments: the user's autostart folder as the environment says
    // now, and the running binary.
    XdgAutostartLaunchAtLoginService();
    XdgAutostartLaunchAtLoginService(QString autostartFolder, QString executablePath);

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

private:
    QString folder_;
    QString executable_;
};

// `argument` as one argument of a desktop entry's Exec key: quoted, with the
// quoting rule's escapes, "%" doubled for the field codes, and then the
// string value's own escapes (so a backslash ends up as four).
QString desktopExecArgument(const QString& argument);

} // namespace quibbet
