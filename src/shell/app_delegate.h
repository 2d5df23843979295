#pragma once

#include "settings/settings_links.h"
#include "settings/settings_root_view.h"
#include "shell/hand_over.h"
#include "shell/window_activation.h"
#include "telemetry/otlp/remote_telemetry.h"
#include "window/editor_window.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSystemTrayIcon;
class QImage;

namespace quibbet {

class EditorModel;
class EditorWindow;
class LaunchAtLoginPreferences;
class PerformanceTelemetry;
class PrivacyPreferences;
class ScreenshotPortal;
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
        // Makes the remote sink. Default: the factory of the telemetry module
        // beside the program, loaded when consent and a collector first call
        // for it.
        std::function<RemoteTelemetryFactory> remoteTelemetry;
        UrlOpener openURL = desktopUrlOpener();
        // Whether to offer the tray icon when the desktop has a tray.
        bool useTray = true;
        // Default: one on the session bus, made when first needed.
        ScreenshotPortal* screenshotPortal = nullptr;
    };

    static constexpr const char* openedStatusPrefix = QT_TR_NOOP("Opened · ");
    // Before the names of further files a launch was given, which did not open.
    static constexpr const char* notOpenedStatusPrefix = QT_TR_NOOP(" · Not opened: ");
    static constexpr const char* noTrayNotice =
        QT_TR_NOOP("No system tray here: closing the window quits Quibbet.");
    // The notice's window, shown on the first close without a tray.
    static inline const QString noTrayNoticeName = QStringLiteral("noTrayNotice");
    static inline const QString noTrayNoticeKey = QStringLiteral("noTrayNoticeShown.v1");
    static constexpr const char* screenshotFailedMessage =
        QT_TR_NOOP("Could not take a screenshot.");
    static constexpr const char* screenshotNeedsPortalMessage =
        QT_TR_NOOP("Taking screenshots needs xdg-desktop-portal.");
    // The name of a screen grabbed without the portal.
    static inline const QString grabbedScreenName = QStringLiteral("Screenshot.png");

    explicit AppDelegate(EditorModel& editor, Options options);
    ~AppDelegate() override;

    // Consent hook, remote telemetry, local telemetry and the key monitor.
    void applicationDidFinishLaunching();
    // Title, close handling and the first frame of the editor window; shown
    // content connects the editor, opens a pending file and asks for consent.
    void configureEditorWindow(EditorWindow* window);

    // A file from the desktop (command line, second instance): true when its
    // open began (it ends later, with the status or the error alert), or it
    // was kept until the editor is connected. The status names `notOpened`,
    // further files the launch was given.
    bool receiveFile(const QString& path, const QStringList& notOpened = {});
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
    // Opens the clipboard's image as a new image, as a dropped one opens;
    // an alert when the clipboard holds none.
    void openFromClipboard();
    // Takes a screenshot (the portal, else a grab of the X11 screen) and
    // opens it as a new image.
    void takeScreenshot();
    // A request handed over by another launch (SingleInstance).
    void receiveRequest(const QString& request);
    // Whatever a later launch handed over; the window comes forward with
    // the launcher's tokens.
    void receiveHandOver(const HandOver& handOver);
    // Image bytes from a later launch's standard input, opened as a dropped
    // image; kept until the editor is connected.
    void receiveImage(const QByteArray& bytes, const QString& name);
    // The process outlived a quit (serving the clipboard) and a window is
    // wanted again: quitting and remote telemetry start afresh.
    void resumeAfterQuit();
    // The desktop session ends and the work is in the recovery copy: closing
    // and quitting no longer ask about unsaved work.
    void endSessionWithoutAsking() { sessionEnding_ = true; }

    EditorModel* connectedEditor() const { return editor_; }
    bool hasRemoteTelemetry() const { return remoteTelemetry_ != nullptr; }
    // Whether this build could ever send usage data: a collector endpoint is
    // built in (or, outside release builds, set in the environment). Without
    // one there is nothing to consent to.
    bool canSendUsageData() const;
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
    QStringList pendingNotOpened_;
    // Image bytes handed over before the editor was connected.
    std::optional<std::pair<QByteArray, QString>> pendingImage_;
    // The tokens of the launch that asked for the window, for its next
    // activation.
    ActivationTokens pendingActivation_;
    std::unique_ptr<ToolShortcutMonitor> toolShortcutMonitor_;
    std::shared_ptr<RemoteTelemetry> remoteTelemetry_;
    bool terminationPending_ = false;
    // The user chose to discard unsaved work for a quit under way.
    bool discardConfirmedForQuit_ = false;
    // The desktop session ends; unsaved work is in the recovery copy.
    bool sessionEnding_ = false;
    bool windowConfigured_ = false;
    QSystemTrayIcon* tray_ = nullptr;
    QPointer<SettingsRootView> settings_;
    // What a launch asked for before the editor was connected.
    QString pendingRequest_;
    std::unique_ptr<ScreenshotPortal> ownPortal_;
    bool grabbingScreen_ = false;

    void configureAnalytics(bool sharing);
    // The quit once any question was answered: at once, or after remote
    // telemetry shut down.
    void quitAfterAsking();
    // The first close without a tray: says that closing quits, in a notice
    // whose dismissal ends the application. False when it was said before.
    bool tellOnceThatClosingQuits();
    void placeOverEditor(QWidget* window) const;
    // `lastTry`: the tokens are spent whether or not the window is up yet.
    void presentEditorWindow(bool lastTry);
    void editorContentShown();
    // Whether a window other than `window` is still on screen.
    static bool hasOtherVisibleWindow(const QWidget* window);
    // The last visible window has gone: the canvas is purged and, without a
    // tray, the application quits.
    void lastWindowWentAway();
    void installTray();
    ScreenshotPortal& screenshotPortal();
    void openGrabbedScreen(const QImage& picture);
    // The end of an open of `name`: its status once it went through.
    std::function<void(bool opened)> openedStatus(const QString& name) const;
};

} // namespace quibbet
