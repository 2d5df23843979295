#include "app/app_delegate.h"
#include "app/clipboard_keeper.h"
#include "app/command_line.h"
#include "app/editable_saves.h"
#include "app/editor_window.h"
#include "app/follow_desktop.h"
#include "app/recovery_session.h"
#include "app/single_instance.h"
#include "app/termination_signals.h"
#include "desktop/desktop_appearance.h"
#include "editor/dialog_editor_prompts.h"
#include "editor/editor_model.h"
#include "performance/startup_trace.h"
#include "platform/build_info.h"
#include "settings/privacy_preferences.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSessionManager>
#include <QSystemTrayIcon>
#include <QTimer>

#include <memory>

using namespace quibbet;

namespace {
constexpr int handOverTimeoutMs = 3000;

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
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
    // A running Quibbet takes the file (or the request) and this launch ends;
    // a plain launch shows its window. Image data read from standard input
    // stays with this launch.
    const std::optional<QString> handedOver =
        parsed.file        ? parsed.file
        : parsed.clipboard ? std::optional(QString::fromUtf8(SingleInstance::clipboardRequest))
        : parsed.capture   ? std::optional(QString::fromUtf8(SingleInstance::captureRequest))
        : parsed.standardInputImage ? std::nullopt
                                    : std::optional(QString::fromUtf8(SingleInstance::showRequest));
    if (handedOver && SingleInstance::handOver(*handedOver, handOverTimeoutMs)) {
        return 0;
    }
    if (parsed.file) {
        // Decoded while the window is being built; the open takes it.
        EditorModel::prefetchImage(*parsed.file);
    }

    QApplication app(argc, argv);
    StartupTrace::mark("application made");
    QApplication::setOrganizationName(QStringLiteral("Quibbet"));
    QApplication::setApplicationName(QStringLiteral("Quibbet"));
    QApplication::setApplicationVersion(QString::fromUtf8(build::version));
    QGuiApplication::setDesktopFileName(QStringLiteral("quibbet"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quibbet")));
    // Asked before the interface sets a palette of its own, so that without
    // a portal the platform theme's palette can still say dark or light.
    DesktopAppearance desktop;
    // Every window (editor, settings, dialogs) draws in the interface's own
    // palette, with a style that follows it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    followDesktop(desktop);
    StartupTrace::mark("style and palette");

    SingleInstance instance;
    if (!instance.listen()) {
        // Another launch became the instance a moment ago; it takes the file.
        if (handedOver && SingleInstance::handOver(*handedOver, handOverTimeoutMs)) {
            return 0;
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
    QObject::connect(&instance, &SingleInstance::fileReceived, &delegate, resume);
    QObject::connect(&instance, &SingleInstance::requestReceived, &delegate, resume);
    QObject::connect(&instance, &SingleInstance::fileReceived, &delegate,
                     &AppDelegate::receiveFile);
    QObject::connect(&instance, &SingleInstance::requestReceived, &delegate,
                     &AppDelegate::receiveRequest);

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
    recovery.offerRestore();

    EditorWindow window(
        model,
        {.openSettings = [&delegate] { delegate.openSettings(); },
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
                     QAction* item = menu->addAction(QIcon(QPixmap::fromImage(entry.thumbnail)),
                                                     QFileInfo(entry.savedPath).fileName());
                     item->setToolTip(entry.savedPath);
                     const QString key = entry.key;
                     QObject::connect(item, &QAction::triggered, &model,
                                      [&, key] { editableSaves.openRecent(model, key); });
                 }
                 if (entries.empty()) {
                     menu->addAction(QStringLiteral("No Saved Documents"))->setEnabled(false);
                 }
             }});
    StartupTrace::mark("window built");
    prompts->setParentWindow(&window);
    delegate.configureEditorWindow(&window);
    if (parsed.file) {
        // Kept until the window's content is up, then opened.
        delegate.receiveFile(*parsed.file);
    }
    window.show();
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
