#pragma once

#include "app/editor_window.h"
#include "settings/settings_links.h"
#include "settings/settings_root_view.h"
#include "telemetry/otlp/telemetry_configuration.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class QSystemTrayIcon;

namespace quibbet {

class EditorModel;
class EditorWindow;
class LaunchAtLoginPreferences;
class OpenTelemetryAdapter;
class PerformanceTelemetry;
class PrivacyPreferences;
class SettingsRootView;
class ToolShortcutMonitor;

// The application's delegate: it starts the shell, switches remote telemetry
// with the user's consent, opens files handed to the application, brings the
// editor forward, and decides whether the window may close and the
// application may quit.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Defaults: the shared instances.
        PrivacyPreferences* privacy = nullptr;
        LaunchAtLoginPreferences* launchAtLogin = nullptr;
        PerformanceTelemetry* telemetry = nullptr;
        // The collector a release build sends to, and whether this is one (a
        // release build ignores the environment's endpoint).
        std::string builtInEndpoint;
        bool isReleaseBuild = true;
        // Default: the process environment.
        std::optional<TelemetrySettings> environment;
        // PEM roots replacing the system's (tests with their own certificates).
        std::string trustedRootCertificates;
        UrlOpener openURL = desktopUrlOpener();
        // Whether to offer the tray icon when the desktop has a tray.
        bool useTray = true;
    };

    static inline const QString openedStatusPrefix = QStringLiteral("Opened \u00B7 ");
    static inline const QString noTrayNotice =
        QStringLiteral("No system tray here: closing the window quits Quibbet.");
    static inline const QString noTrayNoticeKey = QStringLiteral("noTrayNoticeShown.v1");

    explicit AppDelegate(EditorModel& editor, Options options);
    ~AppDelegate() override;

    // Consent hook, remote telemetry, local telemetry and the key monitor.
    void applicationDidFinishLaunching();
    // Title, close handling and the first frame of the editor window; shown
    // content connects the editor, opens a pending file and asks for consent.
    void configureEditorWindow(EditorWindow* window);

    // A file from the desktop (command line, second instance): true when it
    // was opened, or kept until the editor is connected.
    bool receiveFile(const QString& path);
    // Several at once: only the first counts.
    bool openFiles(const QStringList& paths);
    void openPendingURLIfNeeded();

    void bringEditorToFront();
    // The window is closing: false keeps it open.
    bool windowShouldClose(QWidget* window);
    // Asks the application to quit; with remote telemetry the quit waits for
    // its shutdown.
    void requestQuit();
    void openSettings();
    void openImageFromTray();
    // The desktop session ends and the work is in the recovery copy: closing
    // and quitting no longer ask about unsaved work.
    void endSessionWithoutAsking() { sessionEnding_ = true; }

    EditorModel* connectedEditor() const { return editor_; }
    bool hasRemoteTelemetry() const { return remoteTelemetry_ != nullptr; }
    bool isTerminationPending() const { return terminationPending_; }
    QSystemTrayIcon* trayIcon() const { return tray_; }
    SettingsRootView* settingsWindow() const { return settings_; }

Q_SIGNALS:
    // The quit may go ahead now (after telemetry shut down, or at once).
    void terminate();
    // The quit waits for remote telemetry; files handed over from now on are
    // refused, so that a later launch starts afresh instead.
    void quitWaitStarted();

private:
    EditorModel& model_;
    Options options_;
    EditorModel* editor_ = nullptr;
    QPointer<EditorWindow> editorWindow_;
    std::optional<QString> pendingURL_;
    std::unique_ptr<ToolShortcutMonitor> toolShortcutMonitor_;
    std::shared_ptr<OpenTelemetryAdapter> remoteTelemetry_;
    bool terminationPending_ = false;
    // The user chose to discard unsaved work for a quit under way.
    bool discardConfirmedForQuit_ = false;
    // The desktop session ends; unsaved work is in the recovery copy.
    bool sessionEnding_ = false;
    bool windowConfigured_ = false;
    QSystemTrayIcon* tray_ = nullptr;
    QPointer<SettingsRootView> settings_;

    void configureAnalytics(bool sharing);
    // The quit once any question was answered: at once, or after remote
    // telemetry shut down.
    void quitAfterAsking();
    void tellOnceThatClosingQuits();
    void presentEditorWindow();
    void editorContentShown();
    void installTray();
};

} // namespace quibbet
