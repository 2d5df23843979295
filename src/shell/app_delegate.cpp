#include "shell/app_delegate.h"

#include "desktop/screenshot_portal.h"
#include "editor/editor_model.h"
#include "geometry/editor_layout.h"
#include "performance/performance_telemetry.h"
#include "platform/build_info.h"
#include "settings/analytics_consent.h"
#include "settings/launch_at_login_preferences.h"
#include "settings/privacy_preferences.h"
#include "settings/settings_root_view.h"
#include "shell/quib_menu_bar_icon.h"
#include "shell/quib_menu_bar_menu.h"
#include "shell/tool_shortcut_monitor.h"
#include "shell/window_activation.h"
#include "telemetry/otlp/remote_telemetry_module.h"
#include "ui/interface_appearance.h"
#include "window/editor_window.h"
#include "window/window_placement.h"

#include <QApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QScreen>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace quibbet {

namespace {

Q_LOGGING_CATEGORY(telemetryCategory, "com.quibbet.annotation.telemetry", QtWarningMsg)

TelemetrySettings processEnvironment() {
    TelemetrySettings settings;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& key : environment.keys()) {
        settings[key.toStdString()] = environment.value(key).toStdString();
    }
    return settings;
}

// Runs `task` on the main thread after `delay`, as long as the application
// is still there.
void onMainThread(std::chrono::milliseconds delay, std::function<void()> task) {
    QMetaObject::invokeMethod(
        qApp,
        [delay, task = std::move(task)]() mutable {
            QTimer::singleShot(delay, qApp, std::move(task));
        },
        Qt::QueuedConnection);
}

} // namespace

AppDelegate::AppDelegate(EditorModel& editor, Options options)
    : model_(editor), options_(std::move(options)) {
    if (!options_.privacy) {
        options_.privacy = &PrivacyPreferences::shared();
    }
    if (!options_.launchAtLogin) {
        options_.launchAtLogin = &LaunchAtLoginPreferences::shared();
    }
    if (!options_.telemetry) {
        options_.telemetry = &PerformanceTelemetry::shared();
    }
}

AppDelegate::~AppDelegate() {
    if (options_.privacy) {
        options_.privacy->onChange = nullptr;
    }
    if (remoteTelemetry_) {
        options_.telemetry->configure(nullptr);
        remoteTelemetry_->discardAndShutdown();
    }
}

void AppDelegate::applicationDidFinishLaunching() {
    QPointer<AppDelegate> self(this);
    options_.privacy->onChange = [self](bool sharing) {
        if (self) {
            self->configureAnalytics(sharing);
        }
    };
    configureAnalytics(options_.privacy->isSharing());
    options_.telemetry->start();
    toolShortcutMonitor_ =
        std::make_unique<ToolShortcutMonitor>([self] { return self ? self->editor_ : nullptr; });
    toolShortcutMonitor_->install();
    // Changes made outside while the application was in the background
    // (the autostart entry removed by hand) show when it comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    options_.launchAtLogin->refresh();
                }
            });
    if (options_.useTray) {
        installTray();
    }
}

void AppDelegate::installTray() {
    // Quitting is always this delegate's decision: with a tray the
    // application stays when the window closes, without one the close quits
    // through requestQuit's telemetry wait.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    tray_ = new QSystemTrayIcon(this);
    // A light glyph on a dark desktop, a dark one on a light desktop; the
    // glyph's rim keeps it readable on a panel that differs from both.
    followTheme(tray_, [tray = tray_] {
        const bool dark = QuibbetBrand::currentAppearance() == QuibbetBrand::Appearance::dark;
        tray->setIcon(QuibMenuBarIcon::icon(dark ? Qt::white : Qt::black));
    });
    tray_->setToolTip(QStringLiteral("Quibbet"));
    // A click on the tray is the person asking for the window, though none
    // of ours has the focus to prove it with: the click's token raises it.
    const auto openFromTray = [this] {
        pendingActivation_ = ActivationTokens::forTrayClick();
        bringEditorToFront();
    };
    auto* menu = new QuibMenuBarMenu({.openEditor = openFromTray,
                                      .openImage = [this] { openImageFromTray(); },
                                      .newFromClipboard = [this] { openFromClipboard(); },
                                      .newScreenshot = [this] { takeScreenshot(); },
                                      .openSettings = [this] { openSettings(); },
                                      .quit = [this] { requestQuit(); }});
    menu->setAccessibleName(QStringLiteral("Quibbet"));
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
    tray_->setContextMenu(menu);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [openFromTray](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    openFromTray();
                }
            });
    tray_->show();
}

bool AppDelegate::canSendUsageData() const {
    const TelemetrySettings settings = TelemetryConfiguration::consentedEnvironment(
        true, false, options_.isReleaseBuild, options_.builtInEndpoint,
        options_.environment ? *options_.environment : processEnvironment());
    const auto endpoint = settings.find(std::string(otlpEndpointSetting));
    return endpoint != settings.end() && !endpoint->second.empty();
}

void AppDelegate::configureAnalytics(bool sharing) {
    options_.telemetry->configure(nullptr);
    if (remoteTelemetry_) {
        remoteTelemetry_->discardAndShutdown();
        remoteTelemetry_.reset();
    }
    if (!sharing) {
        return;
    }
    const TelemetrySettings environment = TelemetryConfiguration::consentedEnvironment(
        true, false, options_.isReleaseBuild, options_.builtInEndpoint,
        options_.environment ? *options_.environment : processEnvironment());
    // Without a collector the exporter's module is not even loaded.
    if (!RemoteTelemetryModule::isNeeded(environment, false)) {
        return;
    }
    OpenTelemetryAdapterServices services;
    services.mainThread = onMainThread;
    services.logError = [](std::string_view, std::string_view message) {
        qCCritical(telemetryCategory).noquote()
            << QString::fromUtf8(message.data(), qsizetype(message.size()));
    };
    services.logWarning = [](std::string_view, std::string_view message) {
        qCWarning(telemetryCategory).noquote()
            << QString::fromUtf8(message.data(), qsizetype(message.size()));
    };
    services.trustedRootCertificates = options_.trustedRootCertificates;
    std::function<RemoteTelemetryFactory> make = options_.remoteTelemetry;
    if (!make) {
        make = RemoteTelemetryModule::forThisProgram(services.logWarning);
    }
    if (!make) {
        return;
    }
    remoteTelemetry_ = make(environment, ApplicationBundle{build::version, build::buildNumber},
                            false, std::move(services));
    options_.telemetry->configure(remoteTelemetry_);
    if (remoteTelemetry_) {
        auto operation =
            options_.telemetry->beginOperation(TelemetryEvent::analyticsSessionStarted);
        operation->end({}, std::nullopt, true);
    }
}

void AppDelegate::configureEditorWindow(EditorWindow* window) {
    editorWindow_ = window;
    window->shouldClose = [this](QWidget* closing) { return windowShouldClose(closing); };
    connect(window, &EditorWindow::contentShown, this, &AppDelegate::editorContentShown,
            Qt::UniqueConnection);
    if (windowConfigured_) {
        return;
    }
    windowConfigured_ = true;
    // The first frame is set once the window system has placed the window
    // and its title bar is known; until then it only keeps to the screen's
    // free area, a standard title bar assumed.
    new WindowPlacement(window);
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize decorations(0, int(EditorLayout::titleBarHeight));
        window->resize(window->size().boundedTo(screen->availableGeometry().size() - decorations));
    }
}

void AppDelegate::editorContentShown() {
    if (editor_) {
        return;
    }
    editor_ = &model_;
    openPendingURLIfNeeded();
    if (pendingImage_) {
        const auto [bytes, name] = *std::exchange(pendingImage_, std::nullopt);
        receiveImage(bytes, name);
    }
    if (!pendingRequest_.isEmpty()) {
        receiveRequest(std::exchange(pendingRequest_, QString()));
    }
    if (editorWindow_ && canSendUsageData()) {
        AnalyticsConsent* sheet =
            AnalyticsConsent::presentIfNeeded(editorWindow_, *options_.privacy);
        if (sheet) {
            sheet->openURL = options_.openURL;
        }
    }
}

bool AppDelegate::receiveFile(const QString& path, const QStringList& notOpened) {
    // During the quit wait an opened file would bring the window back only
    // for the quit to drop it.
    if (path.isEmpty() || !QFileInfo(path).isAbsolute() || terminationPending_) {
        return false;
    }
    if (!editor_) {
        pendingURL_ = path;
        pendingNotOpened_ = notOpened;
        return true;
    }
    const QPointer<EditorModel> editor(editor_);
    const bool started = editor_->openImage(path, [editor, path, notOpened](bool opened) {
        if (!opened || !editor) {
            return;
        }
        // An alert left from an earlier open that failed no longer applies.
        editor->setShowingError(false);
        // An editable reopen has said so already.
        const QString status = editor->openedEditable()
                                   ? editor->statusMessage().value_or(QString())
                                   : tr(openedStatusPrefix) + QFileInfo(path).fileName();
        editor->setStatusMessage(notOpened.isEmpty() ? status
                                                     : status + tr(notOpenedStatusPrefix) +
                                                           notOpened.join(QStringLiteral(", ")));
    });
    if (!started) {
        return false;
    }
    // In front while it decodes, so that its progress shows.
    bringEditorToFront();
    return true;
}

bool AppDelegate::openFiles(const QStringList& paths) {
    if (paths.isEmpty()) {
        return false;
    }
    return receiveFile(paths.front());
}

void AppDelegate::openPendingURLIfNeeded() {
    if (pendingURL_ && editor_) {
        const QString path = *pendingURL_;
        pendingURL_.reset();
        receiveFile(path, std::exchange(pendingNotOpened_, {}));
    }
}

void AppDelegate::bringEditorToFront() {
    presentEditorWindow(false);
    // The window may only now have become available (or mapped); one more
    // try shortly after.
    QPointer<AppDelegate> self(this);
    QTimer::singleShot(150, this, [self] {
        if (self) {
            self->presentEditorWindow(true);
        }
    });
}

void AppDelegate::presentEditorWindow(bool lastTry) {
    QWidget* window = editorWindow_;
    if (!window) {
        window = QApplication::activeWindow();
    }
    if (!window) {
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && candidate->isWindow()) {
                window = candidate;
                break;
            }
        }
    }
    if (!window) {
        return;
    }
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
    }
    window->raise();
    // A token is good for one request, and one for a window the window
    // system has not mapped yet is thrown away: a window only now shown is
    // activated with it on the later try.
    const QWindow* handle = window->windowHandle();
    activateWindow(window, lastTry || (handle && handle->isExposed())
                               ? std::exchange(pendingActivation_, {})
                               : ActivationTokens{});
    // A sheet open over the window (the consent question, an alert) stays
    // on top and keeps the keyboard, also where no window manager keeps
    // dialogs above their parents.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool AppDelegate::windowShouldClose(QWidget* window) {
    if (!editor_) {
        return true;
    }
    // A quit already asked, and the application's quit closes the windows.
    if (!discardConfirmedForQuit_ && !sessionEnding_ && !editor_->confirmDiscardIfNeeded()) {
        return false;
    }
    // The session ends: the work stays for the recovery copy, not cleared.
    if (sessionEnding_) {
        return true;
    }
    if (hasOtherVisibleWindow(window)) {
        // The session's UI ends with whichever window goes last (settings,
        // say): see lastWindowWentAway.
        return true;
    }
    lastWindowWentAway();
    return true;
}

bool AppDelegate::hasOtherVisibleWindow(const QWidget* window) {
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isWindow() && other->isVisible() &&
            other->windowType() != Qt::ToolTip && other->windowType() != Qt::Popup) {
            return true;
        }
    }
    return false;
}

void AppDelegate::lastWindowWentAway() {
    if (editor_ && !sessionEnding_) {
        editor_->purgeCanvas();
    }
    if (options_.useTray && !tray_) {
        // Nothing keeps a closed window reachable without a tray: the
        // application ends, once remote telemetry has been handed its data.
        // The first time the user closes it, that is said first, and the
        // application ends once it is read; a quit under way says nothing.
        if (!sessionEnding_ && !discardConfirmedForQuit_ && tellOnceThatClosingQuits()) {
            return;
        }
        QTimer::singleShot(0, this, [this] { quitAfterAsking(); });
    }
}

bool AppDelegate::tellOnceThatClosingQuits() {
    QSettings settings;
    if (settings.value(noTrayNoticeKey).toBool()) {
        return false;
    }
    settings.setValue(noTrayNoticeKey, true);
    auto* notice = new QMessageBox(QMessageBox::Information, QStringLiteral("Quibbet"),
                                   tr(noTrayNotice), QMessageBox::Ok);
    notice->setObjectName(noTrayNoticeName);
    notice->setAttribute(Qt::WA_DeleteOnClose);
    connect(notice, &QDialog::finished, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!hasOtherVisibleWindow(nullptr)) {
                quitAfterAsking();
            }
        });
    });
    notice->show();
    notice->raise();
    notice->activateWindow();
    return true;
}

void AppDelegate::requestQuit() {
    if (terminationPending_) {
        return;
    }
    if (!sessionEnding_ && editor_ && !editor_->confirmDiscardIfNeeded()) {
        return;
    }
    quitAfterAsking();
}

void AppDelegate::quitAfterAsking() {
    if (terminationPending_) {
        return;
    }
    discardConfirmedForQuit_ = true;
    if (!remoteTelemetry_) {
        Q_EMIT terminate();
        return;
    }
    terminationPending_ = true;
    Q_EMIT quitWaitStarted();
    options_.telemetry->configure(nullptr);
    QPointer<AppDelegate> self(this);
    remoteTelemetry_->shutdown([self] {
        if (self) {
            Q_EMIT self->terminate();
        }
    });
}

void AppDelegate::openSettings() {
    if (!settings_) {
        settings_ = new SettingsRootView(*options_.privacy, *options_.launchAtLogin, nullptr,
                                         canSendUsageData());
        settings_->setAttribute(Qt::WA_DeleteOnClose);
        placeOverEditor(settings_);
        // Settings may be the last window left after the editor closed (its
        // unsaved work was asked about then); its going ends the session's
        // UI as the editor's would.
        connect(settings_, &QDialog::finished, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (!hasOtherVisibleWindow(nullptr) && !terminationPending_) {
                    lastWindowWentAway();
                }
            });
        });
    }
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}

void AppDelegate::placeOverEditor(QWidget* window) const {
    // Transient for the editor, so the window manager keeps it over the
    // editor and places it there; where none does, centred on it by hand.
    // Not a child: settings outlives a closed editor window.
    if (!editorWindow_ || !editorWindow_->isVisible()) {
        return;
    }
    window->winId();
    if (QWindow* handle = window->windowHandle()) {
        handle->setTransientParent(editorWindow_->windowHandle());
    }
    window->adjustSize();
    QRect frame(QPoint(), window->size());
    frame.moveCenter(editorWindow_->frameGeometry().center());
    if (const QScreen* screen = editorWindow_->screen()) {
        const QRect visible = screen->availableGeometry();
        frame.moveLeft(std::clamp(frame.left(), visible.left(),
                                  std::max(visible.left(), visible.right() - frame.width())));
        frame.moveTop(std::clamp(frame.top(), visible.top(),
                                 std::max(visible.top(), visible.bottom() - frame.height())));
    }
    window->move(frame.topLeft());
}

void AppDelegate::openImageFromTray() {
    if (terminationPending_) {
        return;
    }
    bringEditorToFront();
    if (editor_) {
        editor_->openPanel();
    } else {
        model_.openPanel();
    }
}

} // namespace quibbet
