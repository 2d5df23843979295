#include "desktop/desktop_appearance.h"
#include "desktop/wayland_clipboard_reader.h"
#include "editor/dialog_editor_prompts.h"
#include "editor/editor_model.h"
#include "performance/startup_trace.h"
#include "platform/build_info.h"
#include "settings/privacy_preferences.h"
#include "shell/app_delegate.h"
#include "shell/app_translations.h"
#include "shell/clipboard_keeper.h"
#include "shell/command_line.h"
#include "shell/editable_saves.h"
#include "shell/follow_desktop.h"
#include "shell/recovery_session.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"
#include "shell/wayland_activation_token.h"
#include "shell/window_activation.h"
#include "stickers/sticker_catalog.h"
#include "window/editor_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace quibbet;

namespace {
constexpr int handOverTimeoutMs = 3000;
// How long the first window may wait for the desktop's look when the
// settings portal has not answered by the time the window is built.
constexpr int portalWaitMs = 100;
// How long a launch waits for the compositor to make it an activation token.
constexpr int activationTokenTimeoutMs = 500;
// Exit status when a running Quibbet holds the socket but does not answer.
constexpr int unreachableStatus = 1;

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// What this launch asks of a running Quibbet.
HandOver handOverFor(const CommandLine::Result& parsed) {
    HandOver handOver;
    if (parsed.file) {
        handOver.kind = HandOver::Kind::file;
        handOver.path = *parsed.file;
    } else if (parsed.standardInputImage) {
        handOver.kind = HandOver::Kind::standardInputImage;
        handOver.image = *parsed.standardInputImage;
    } else if (parsed.clipboard) {
        handOver.kind = HandOver::Kind::clipboard;
    } else if (parsed.capture) {
        handOver.kind = HandOver::Kind::capture;
    }
    for (const QString& name : parsed.notOpened) {
        if (handOver.notOpened.size() < HandOver::maximumNotOpened &&
            name.toUtf8().size() <= HandOver::maximumNameBytes) {
            handOver.notOpened << name;
        }
    }
    const ActivationTokens tokens = ActivationTokens::fromEnvironment();
    handOver.activationToken = tokens.activationToken;
    handOver.startupId = tokens.startupId;
    // Launched without a token (from a terminal, say): on Wayland this launch
    // asks for one itself, so that the running window can still come forward.
    // Only when an instance may be there to take it (a start at login hands
    // nothing over).
    if (!parsed.hidden && handOver.activationToken.isEmpty() &&
        SingleInstance::hasSocket(SingleInstance::defaultServerName())) {
        handOver.activationToken = makeWaylandActivationToken("quibbet", activationTokenTimeoutMs);
    }
    return handOver;
}

// The exit status once a running Quibbet was asked; absent when none runs
// and this launch goes on to become it.
std::optional<int> statusAfter(SingleInstance::Outcome outcome) {
    switch (outcome) {
    case SingleInstance::Outcome::accepted:
        return 0;
    case SingleInstance::Outcome::noInstance:
        return std::nullopt;
    case SingleInstance::Outcome::unreachable:
        // Opening a window of our own would leave two, and the busy one may
        // still take the socket's queued launches later.
        std::fputs("quibbet: the running Quibbet does not answer; try again in a moment.\n",
                   stderr);
        return unreachableStatus;
    case SingleInstance::Outcome::refused:
        std::fputs("quibbet: the running Quibbet refused what this launch handed over.\n", stderr);
        return CommandLine::usageErrorStatus;
    }
    return std::nullopt;
}
} // namespace

int main(int argc, char** argv) {
    StartupTrace::mark("main");
    // The command line is read before any window system is touched, so
    // --help, --version and a wrong path work without a display.
    const CommandLine::Result parsed = CommandLine::parse(argumentsOf(argc, argv));
    CommandLine::print(parsed);
    if (parsed.exitStatus) {
        return *parsed.exitStatus;
    }
    // A running Quibbet takes what this launch was asked for (a plain launch
    // shows its window) and this launch ends. At login it is left as it is.
    const HandOver handOver = handOverFor(parsed);
    if (parsed.hidden) {
        if (SingleInstance::isRunning(SingleInstance::defaultServerName())) {
            return 0;
        }
    } else if (const std::optional<int> status =
                   statusAfter(SingleInstance::handOver(handOver, handOverTimeoutMs))) {
        return *status;
    }
    QApplication app(argc, argv);
    StartupTrace::mark("application made");
    if (parsed.file) {
        // Decoded while the window is being built; the open takes it.
        EditorModel::prefetchImage(*parsed.file);
    }
    QApplication::setOrganizationName(QStringLiteral("Quibbet"));
    QApplication::setApplicationName(QStringLiteral("Quibbet"));
    QApplication::setApplicationVersion(QString::fromUtf8(build::version));
    QGuiApplication::setDesktopFileName(QStringLiteral("quibbet"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quibbet")));
    AppTranslations::install();
    // Asked before the interface sets a palette of its own, so that without
    // a portal the platform theme's palette can still say dark or light.
    DesktopAppearance desktop;
    // Every window (editor, settings, dialogs) draws in the interface's own
    // palette, with a style that follows it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    followDesktop(desktop);
    StartupTrace::mark("style and palette");

    SingleInstance instance;
    if (!instance.listen() && !parsed.hidden) {
        // Another launch became the instance a moment ago; it takes the file.
        if (const std::optional<int> status =
                statusAfter(SingleInstance::handOver(handOver, handOverTimeoutMs))) {
            return *status;
        }
    }

    auto prompts = std::make_shared<DialogEditorPrompts>();
    EditableSaves editableSaves({});
    EditorServices services;
    services.prompts = prompts;
    services.storedCanvasForFile = editableSaves.lookup();
    EditorModel model(std::move(services));
    editableSaves.follow(model);
    PrivacyPreferences::shared().deleteEditableCopies = [&editableSaves] {
        editableSaves.deleteAll();
    };

    AppDelegate::Options options;
    options.builtInEndpoint = build::analyticsEndpoint;
    AppDelegate delegate(model, std::move(options));
    delegate.applicationDidFinishLaunching();
    StartupTrace::mark("model and delegate");
    // Quitting while the clipboard holds our copy leaves the process running
    // without a window until another program takes the clipboard.
    ClipboardKeeper keeper;
    QObject::connect(
        &delegate, &AppDelegate::terminate, &app,
        [&keeper, &model, &delegate, &instance] {
            if (QGuiApplication::clipboard()->ownsClipboard()) {
                model.purgeCanvas();
            }
            if (!keeper.keepServing()) {
                QCoreApplication::quit();
                return;
            }
            // The quit wait stopped taking hand-overs; serving the clipboard,
            // the process is the running instance again, so a launch brings
            // its window back instead of starting a second process.
            instance.listen();
            // Quit as far as the user can tell: no window and no tray icon.
            if (QSystemTrayIcon* tray = delegate.trayIcon()) {
                tray->hide();
            }
        },
        Qt::QueuedConnection);
    QObject::connect(&keeper, &ClipboardKeeper::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // A launch while the process only serves the clipboard brings a fresh
    // window back; connected first, so it runs before the launch's request.
    const auto resume = [&keeper, &delegate] {
        if (keeper.isServing()) {
            keeper.stop();
            delegate.resumeAfterQuit();
        }
    };
    QObject::connect(&instance, &SingleInstance::received, &delegate, resume);
    QObject::connect(&instance, &SingleInstance::received, &delegate,
                     &AppDelegate::receiveHandOver);

    // Unsaved work outlives a crash, a kill and the end of the session: the
    // recovery copy follows the document, and a signal or the session
    // manager's request writes it at once and ends without a question.
    RecoverySession recovery(model, {});
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &app, [&](int) {
        recovery.writeFinalCopy();
        QCoreApplication::exit(0);
    });
    // The session ends: the copy is written, and neither closing nor quitting
    // asks or clears it. A logout that is then cancelled keeps the copy
    // following the work, and the next start offers it.
    bool sessionEnding = false;
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [&](QSessionManager&) {
        recovery.writeNow();
        sessionEnding = true;
        delegate.endSessionWithoutAsking();
    });
    // Any other way out was agreed to (saved, nothing to lose, or discarded).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&] {
        if (sessionEnding) {
            recovery.writeFinalCopy();
        } else {
            recovery.endWithoutCopy();
        }
    });
    QObject::connect(&delegate, &AppDelegate::quitWaitStarted, &instance,
                     &SingleInstance::stopListening);
    // At login, with a tray icon to reach it by, the window waits for the
    // person to ask for it, and so does the question about unsaved work.
    const bool startsHidden = parsed.hidden && delegate.trayIcon();
    if (!startsHidden) {
        recovery.offerRestore();
    }

    EditorWindow window(
        model, {.openSettings = [&delegate] { delegate.openSettings(); },
                .quit = [&delegate] { delegate.requestQuit(); },
                .openPrivacyPolicy = [] { desktopUrlOpener()(PrivacyPreferences::policyURL()); },
                .uptime = nullptr,
                .newFromClipboard = [&delegate] { delegate.openFromClipboard(); },
                .newScreenshot = [&delegate] { delegate.takeScreenshot(); },
                .fillOpenRecent =
                    [&](QMenu* menu) {
                        menu->clear();
                        const auto entries = editableSaves.recent();
                        for (const DocumentLibrary::Entry& entry : entries) {
                            QAction* item =
                                menu->addAction(QIcon(QPixmap::fromImage(entry.thumbnail)),
                                                QFileInfo(entry.savedPath).fileName());
                            item->setToolTip(entry.savedPath);
                            const QString key = entry.key;
                            QObject::connect(item, &QAction::triggered, &model,
                                             [&, key] { editableSaves.openRecent(model, key); });
                        }
                        if (entries.empty()) {
                            menu->addAction(QCoreApplication::translate("quibbet::QuibbetCommands",
                                                                        "No Saved Documents"))
                                ->setEnabled(false);
                        }
                    }});
    StartupTrace::mark("window built");
    prompts->setParentWindow(&window);
    delegate.configureEditorWindow(&window);
    if (parsed.file) {
        // Kept until the window's content is up, then opened.
        delegate.receiveFile(*parsed.file, parsed.notOpened);
    }
    // Before the window can take the focus: the clipboard's data device of
    // our own hears of the clipboard when it does.
    WaylandClipboardReader::instance();
    if (startsHidden) {
        recovery.offerRestoreWhenShown(&window);
    } else {
        // The portal was asked before the window was built; a portal the
        // bus had to start first may still be on its way. A dark desktop's
        // window should not open light for a moment, but neither wait long.
        desktop.awaitPortal(portalWaitMs);
        window.show();
    }
    StartupTrace::mark("window shown");
    if (parsed.clipboard) {
        delegate.openFromClipboard();
    } else if (parsed.capture) {
        delegate.takeScreenshot();
    }
    if (parsed.standardInputImage) {
        const QByteArray bytes = *parsed.standardInputImage;
        QTimer::singleShot(0, &model, [&model, bytes] {
            model.openDroppedImage(bytes, QString::fromUtf8(CommandLine::standardInputImageName));
        });
    }
    // The sticker artwork (8 MB decoded) is read when stickers are first
    // used, not at launch: most sessions never hold it, and the first picture
    // does not wait behind it.
    return QApplication::exec();
}
