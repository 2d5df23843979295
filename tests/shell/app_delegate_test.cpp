/*
 * Drives one AppDelegate through launch, file hand-over, closing, consent and quitting, against an
 * editor model whose services are faked and whose prompts are scripted. The fixture builds a
 * delegate before a test starts; a test that needs another environment or the tray option replaces
 * it, and does so before it shows the editor, because the window is configured for the delegate of
 * that moment. Image opens finish later than the call that starts them, so tests settle the model
 * before they look at the result. The delegate's terminate signal only raises a counter here,
 * which lets a test go on after a quit and check what a real exit would hide.
 */
#include "desktop/screenshot_portal.h"
#include "editor/fake_editor_services.h"
#include "platform/settings_store.h"
#include "settings/analytics_consent.h"
#include "settings/launch_at_login_preferences.h"
#include "settings/privacy_preferences.h"
#include "settings/privacy_settings.h"
#include "shell/app_delegate.h"
#include "support/test_support.h"
#include "telemetry/otlp/open_telemetry_adapter.h"
#include "telemetry/otlp/trace_receiver.h"
#include "window/clipboard_image.h"
#include "window/editor_view.h"
#include "window/editor_window.h"

#include <algorithm>
#include <iostream>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Reports an item that is not registered and counts how often it is asked. Registering and
// unregistering do nothing, so a test run leaves the machine's login items alone.
class CountingLoginItems final : public LaunchAtLoginServicing {
public:
    // Mutable because status() is const and still has to count.
    mutable int statusReads = 0;
    LaunchAtLoginStatus status() const override {
        ++statusReads;
        return LaunchAtLoginStatus::notRegistered;
    }
    void registerItem() override {}
    void unregisterItem() override {}
    void openLoginItems() override {}
};

// Member order matters. The delegate gets plain pointers to privacy, launchAtLogin and the
// telemetry, and a reference to the model, so these are declared before it and outlive it. The
// window comes after the delegate and is therefore destroyed first.
class AppDelegateTest : public ::testing::Test {
protected:
    QTemporaryDir files;
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{test::fakeServices(prompts, telemetry)};
    PrivacyPreferences privacy{std::make_shared<InMemorySettingsStore>()};
    std::shared_ptr<CountingLoginItems> loginItems = std::make_shared<CountingLoginItems>();
    LaunchAtLoginPreferences launchAtLogin{loginItems};
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<EditorWindow> window;
    // Counts terminate signals from whichever delegate is current. makeDelegate does not reset it,
    // so a test that plays several launches sets it back to 0 itself.
    int terminations = 0;
    // A portal on a bus that is not there: screenshots fall back.
    ScreenshotPortal noPortal{QDBusConnection(QStringLiteral("quibbet-test-no-bus"))};

    void SetUp() override {
        // The sheet stays away unless a test asks for it.
        privacy.choose(false);
        // The empty braces give an empty optional, which makeDelegate turns into an empty
        // environment: no collector is configured unless a test builds its own delegate.
        makeDelegate({});
    }

    // Replaces the delegate. The new one is constructed while the old one still exists, and the
    // old one is destroyed by the assignment. Call showEditor afterwards, since a window
    // configured earlier belongs to the delegate that was replaced.
    void makeDelegate(std::optional<TelemetrySettings> environment, bool useTray = false) {
        AppDelegate::Options options;
        options.privacy = &privacy;
        options.launchAtLogin = &launchAtLogin;
        options.telemetry = &telemetry.telemetry;
        // A development build accepts a collector endpoint from the environment, which is how
        // shareWith and the consent test point the delegate at a local receiver.
        options.isReleaseBuild = false;
        options.environment = environment ? *environment : TelemetrySettings{};
        options.useTray = useTray;
        options.openURL = [](const QUrl&) { return true; };
        options.screenshotPortal = &noPortal;
        options.remoteTelemetry = makeOpenTelemetryAdapter;
        delegate = std::make_unique<AppDelegate>(model, std::move(options));
        // The connection ends with the delegate that sends the signal, so a replaced delegate can
        // no longer raise the count.
        QObject::connect(delegate.get(), &AppDelegate::terminate, [this] { ++terminations; });
    }

    // Consent given, with `collector` as the endpoint; the editor shown.
    void shareWith(const test::TraceReceiver& collector) {
        // The receiver's port is known only at run time, so the endpoint is put together here and
        // the delegate from SetUp, which has no collector, is replaced.
        makeDelegate(TelemetrySettings{{"OTEL_EXPORTER_OTLP_ENDPOINT",
                                        "http://127.0.0.1:" + std::to_string(collector.port())}});
        // Overrides the refusal stored by SetUp; without it the launch would leave remote
        // telemetry off and the assertion below would fail.
        privacy.choose(true);
        delegate->applicationDidFinishLaunching();
        // A failed ASSERT returns from this helper only, not from the test. Callers wrap the call
        // in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        ASSERT_TRUE(delegate->hasRemoteTelemetry());
        showEditor();
    }

    // Configures the window before showing it, then runs the event loop until the delegate reports
    // a connected editor. That connection is not there as soon as show() returns, and work held
    // back for the editor depends on it.
    void showEditor() {
        window = std::make_unique<EditorWindow>(model);
        delegate->configureEditorWindow(window.get());
        window->show();
        ASSERT_TRUE(test::spinUntil([&] { return delegate->connectedEditor() != nullptr; }));
    }

    // Saves a plain 64 by 48 picture in the test's temporary directory and returns its path. The
    // clipboard test relies on that size. The check is an EXPECT because ASSERT cannot be used in
    // a function that returns a value.
    QString image(const QString& name, QColor colour = Qt::red) {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = files.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
};

TEST_F(AppDelegateTest, AFileHandedOverBeforeTheWindowOpensOnceItShows) {
    const QString path = image(QStringLiteral("early.png"));
    // True means the file was accepted, not that it is open: the model has no source until the
    // editor is connected.
    EXPECT_TRUE(delegate->receiveFile(path));
    EXPECT_FALSE(model.sourceURL().has_value());
    showEditor();
    model.settleImageOpens();
    EXPECT_EQ(model.sourceURL(), std::optional<QString>(path));
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QStringLiteral("Opened \u00B7 early.png")));
}

// A file handed over while the open-error alert of an earlier failure shows
// opens, and the alert, which speaks of that failure, goes with it.
TEST_F(AppDelegateTest, AFileHandedOverClosesAStaleOpenErrorAlert) {
    showEditor();
    const QString empty = files.filePath(QStringLiteral("empty.png"));
    // Opening for writing creates a file of zero bytes, and the temporary QFile closes it at the
    // end of the statement. The path is valid, so the hand-over is accepted and only the decoding
    // fails.
    QFile(empty).open(QIODevice::WriteOnly);
    // The open begins; its failure comes once the file was read.
    EXPECT_TRUE(delegate->receiveFile(empty));
    model.settleImageOpens();
    ASSERT_TRUE(test::spinUntil([&] { return window->view()->alert() != nullptr; }));
    // A QPointer turns null when the box is deleted, so the wait below sees the alert really go
    // and never touches a dead object.
    QPointer<QMessageBox> alert = window->view()->alert();

    EXPECT_TRUE(delegate->receiveFile(image(QStringLiteral("good.png"))));
    model.settleImageOpens();
    EXPECT_TRUE(test::spinUntil([&] { return alert.isNull(); }));
    EXPECT_FALSE(model.showingError());
    EXPECT_EQ(window->view()->alert(), nullptr);
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QStringLiteral("Opened \u00B7 good.png")));
}

TEST_F(AppDelegateTest, OnlyTheFirstOfSeveralFilesOpensAndOddLocationsAreRefused) {
    showEditor();
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << image(QStringLiteral("shot%1.png").arg(i));
    }
    EXPECT_TRUE(delegate->openFiles(paths));
    model.settleImageOpens();
    EXPECT_EQ(model.sourceURL(), std::optional<QString>(paths.front()));
    EXPECT_FALSE(delegate->openFiles({}));

    // The revision stands for the canvas: if it is the same after the refused locations, none of
    // them replaced the image opened above.
    const int revision = model.imageRevision();
    for (const QString& odd : {QStringLiteral("relative.png"), QStringLiteral(""),
                               QStringLiteral("https://example.invalid/a.png")}) {
        EXPECT_FALSE(delegate->receiveFile(odd)) << odd.toStdString();
    }
    EXPECT_EQ(model.imageRevision(), revision);
}

TEST_F(AppDelegateTest, ClosingAsksAboutUnsavedWorkAndPurgesOnlyTheLastWindow) {
    showEditor();
    ASSERT_TRUE(test::openAndWait(model, image(QStringLiteral("work.png"))));
    // Previewing a note and then ending the editing leaves the model with unsaved changes, which
    // is what makes the close ask. Other tests here use the same pair of calls.
    model.previewCanvasNote(QStringLiteral("unsaved"));
    model.endCanvasNoteEditing();
    ASSERT_TRUE(model.hasUnsavedChanges());

    // "Continue Editing" keeps the window and the work.
    prompts->discard = false;
    // QWidget::close() returns false when the close event is ignored, which is how a refused
    // discard shows up.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(prompts->discardQuestions.size(), 1u);

    // With another window showing, the canvas survives the close.
    prompts->discard = true;
    // Any visible top-level widget is enough to make the editor not the last window.
    QWidget other;
    other.show();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(model.sourceURL().has_value());

    // As the last window, closing discards the canvas.
    other.hide();
    // Closing only hid the window, so the same object can be shown and closed again, this time
    // with nothing else visible.
    window->show();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(model.sourceURL().has_value());
    EXPECT_TRUE(model.canvasNote().isEmpty());
}

TEST_F(AppDelegateTest, QuittingWithoutRemoteTelemetryGoesAtOnce) {
    delegate->applicationDidFinishLaunching();
    showEditor();
    EXPECT_FALSE(delegate->hasRemoteTelemetry());
    delegate->requestQuit();
    // No event loop runs between the request and this check, so the signal must be sent inside
    // requestQuit when there is no export to shut down.
    EXPECT_EQ(terminations, 1);

    // Unsaved work: keeping it cancels the quit.
    ASSERT_TRUE(test::openAndWait(model, image(QStringLiteral("keep.png"))));
    model.previewCanvasNote(QStringLiteral("x"));
    model.endCanvasNoteEditing();
    prompts->discard = false;
    delegate->requestQuit();
    // Still 1 from the first quit: the refused discard kept the second request from sending the
    // signal.
    EXPECT_EQ(terminations, 1);
}

// Quitting closes the windows on its way out; work the user already chose
// to discard is not asked about a second time.
TEST_F(AppDelegateTest, AQuitAsksAboutUnsavedWorkOnce) {
    delegate->applicationDidFinishLaunching();
    showEditor();
    ASSERT_TRUE(test::openAndWait(model, image(QStringLiteral("drop.png"))));
    model.previewCanvasNote(QStringLiteral("unsaved"));
    model.endCanvasNoteEditing();
    prompts->discard = true;
    delegate->requestQuit();
    EXPECT_EQ(terminations, 1);
    // Since the signal is only counted, the test closes the window itself, as a real quit would.
    // The question count stays at 1 because the answer given during requestQuit still holds.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompts->discardQuestions.size(), 1u);
}

TEST_F(AppDelegateTest, AtTheSessionsEndClosingNeitherAsksNorClearsTheWork) {
    delegate->applicationDidFinishLaunching();
    showEditor();
    ASSERT_TRUE(test::openAndWait(model, image(QStringLiteral("work.png"))));
    model.addAnnotation(Annotation{.kind = AnnotationKind::square, .rect = QRectF(1, 1, 9, 9)});
    // From here neither the close nor the quit asks. The annotation also survives the close of the
    // last window, which would otherwise clear the canvas.
    delegate->endSessionWithoutAsking();
    EXPECT_TRUE(window->close());
    delegate->requestQuit();
    EXPECT_TRUE(prompts->discardQuestions.empty());
    EXPECT_EQ(model.annotations().size(), 1u);
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_EQ(terminations, 1);
}

TEST_F(AppDelegateTest, ConsentSwitchesRemoteExportAndAQuitWaitsForItsShutdown) {
    test::TraceReceiver receiver;
    // The collector is configured but SetUp has refused consent, so the launch leaves export off;
    // an endpoint alone is not enough.
    makeDelegate(TelemetrySettings{
        {"OTEL_EXPORTER_OTLP_ENDPOINT", "http://127.0.0.1:" + std::to_string(receiver.port())}});
    delegate->applicationDidFinishLaunching();
    EXPECT_FALSE(delegate->hasRemoteTelemetry());

    // Consent given: export starts with a session span.
    privacy.choose(true);
    ASSERT_TRUE(delegate->hasRemoteTelemetry());
    showEditor();

    QElapsedTimer clock;
    clock.start();
    delegate->requestQuit();
    EXPECT_TRUE(delegate->isTerminationPending());
    // Unlike a quit without export, the signal has not been sent when requestQuit returns. It
    // follows from the event loop once the shutdown ends.
    EXPECT_EQ(terminations, 0);
    // A second request while waiting asks nothing and changes nothing.
    delegate->requestQuit();
    ASSERT_TRUE(test::spinUntil([&] { return terminations == 1; }, 4000));
    // Read before waiting for the receiver, so the time spent there does not count against the
    // quit's limit.
    const qint64 waited = clock.elapsed();
    EXPECT_LE(waited, 2500);
    ASSERT_TRUE(receiver.waitForCalls(1, std::chrono::milliseconds(1000)));
    bool sawSession = false;
    // The calls may carry other spans as well, so the session span is searched for by name rather
    // than expected at a fixed place.
    for (const auto& span : receiver.spans()) {
        sawSession = sawSession || span.name() == "analytics_session_started";
    }
    EXPECT_TRUE(sawSession);
    std::cout << "quit with remote telemetry took " << waited << " ms\n";

    // Withdrawing consent stops export at once.
    privacy.choose(false);
    EXPECT_FALSE(delegate->hasRemoteTelemetry());
}

TEST_F(AppDelegateTest, AQuitGoesThroughEvenWhenTheCollectorNeverAnswers) {
    test::TraceReceiver hanging(test::TraceReceiver::Behaviour::neverAnswer);
    ASSERT_NO_FATAL_FAILURE(shareWith(hanging));
    QElapsedTimer clock;
    clock.start();
    delegate->requestQuit();
    EXPECT_EQ(terminations, 0);
    // The wait allows more than the 3000 ms checked below, so a quit that takes 3500 ms fails with
    // its measured time instead of a bare timeout.
    ASSERT_TRUE(test::spinUntil([&] { return terminations == 1; }, 5000));
    // The shutdown gives up after its limit (about two seconds).
    EXPECT_LE(clock.elapsed(), 3000);
    std::cout << "quit with a collector that never answers took " << clock.elapsed() << " ms\n";
    hanging.stop();
}

// The first launch asks for consent once the window shows, but only where
// something could ever be sent: a build without a collector neither asks nor
// offers the switch, and its privacy pane says that nothing is sent.
TEST_F(AppDelegateTest, TheFirstLaunchAsksForConsentOnlyWhereABuildCanSend) {
    struct Case {
        const char* name;
        std::string builtInEndpoint;
        bool isReleaseBuild;
        TelemetrySettings environment;
        // Expected value for all the checks of a row: whether usage data can be sent, whether the
        // consent sheet appears, whether the pane has a switch and, inverted, whether it says that
        // nothing is sent.
        bool asks;
    };
    const TelemetrySettings collectorInEnvironment{
        {"OTEL_EXPORTER_OTLP_ENDPOINT", "http://127.0.0.1:4317"}};
    // The last two rows differ only in isReleaseBuild. With the same collector in the environment
    // and no built-in one, the release build stays silent and the development build asks.
    const Case cases[] = {
        {"built-in collector", "https://collector.invalid:4317", true, {}, true},
        {"no collector", "", true, {}, false},
        // A release build never takes the endpoint from the environment.
        {"release build, collector only in the environment", "", true, collectorInEnvironment,
         false},
        {"development build, collector in the environment", "", false, collectorInEnvironment,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's preferences already hold a choice, which would keep the sheet away, so
        // each row starts with an empty store.
        PrivacyPreferences fresh{std::make_shared<InMemorySettingsStore>()};
        AppDelegate::Options options;
        options.privacy = &fresh;
        options.launchAtLogin = &launchAtLogin;
        options.telemetry = &telemetry.telemetry;
        options.useTray = false;
        options.builtInEndpoint = c.builtInEndpoint;
        options.isReleaseBuild = c.isReleaseBuild;
        options.environment = c.environment;
        delegate = std::make_unique<AppDelegate>(model, std::move(options));
        EXPECT_EQ(delegate->canSendUsageData(), c.asks);
        showEditor();
        const auto sheetShown = [&] { return window->findChild<AnalyticsConsent*>() != nullptr; };
        if (c.asks) {
            EXPECT_TRUE(test::spinUntil(sheetShown));
        } else {
            // Absence cannot be waited for, so the event loop gets 50 ms in which a sheet could
            // still appear before the check.
            QTest::qWait(50);
            EXPECT_FALSE(sheetShown());
            EXPECT_FALSE(fresh.hasChosen());
        }

        delegate->openSettings();
        ASSERT_NE(delegate->settingsWindow(), nullptr);
        PrivacySettings* pane = delegate->settingsWindow()->privacyPane();
        EXPECT_EQ(pane->sharingSwitch() != nullptr, c.asks);
        const bool saysNothingIsSent =
            std::ranges::any_of(pane->findChildren<QLabel*>(), [](const QLabel* label) {
                return label->text() == PrivacySettings::noCollectorText;
            });
        EXPECT_EQ(saysNothingIsSent, !c.asks);
        // The pane belongs to this window and must not be used after this line.
        delete delegate->settingsWindow();
        // Both hold on to this case's preferences.
        window.reset();
        delegate.reset();
    }
}

TEST_F(AppDelegateTest, DuringTheQuitWaitHandOversAndTheTrayOpenAreRefused) {
    test::TraceReceiver hanging(test::TraceReceiver::Behaviour::neverAnswer);
    ASSERT_NO_FATAL_FAILURE(shareWith(hanging));
    int waitsStarted = 0;
    // Connected before the quit because the signal is sent during requestQuit; the count is
    // checked without running the event loop.
    QObject::connect(delegate.get(), &AppDelegate::quitWaitStarted, [&] { ++waitsStarted; });
    delegate->requestQuit();
    ASSERT_TRUE(delegate->isTerminationPending());
    EXPECT_EQ(waitsStarted, 1);

    const int revision = model.imageRevision();
    // Hidden first, so that a hand-over or tray request that wrongly brought the window back would
    // be noticed at the end.
    window->hide();
    EXPECT_FALSE(delegate->receiveFile(image(QStringLiteral("late.png"))));
    EXPECT_FALSE(delegate->openFiles({image(QStringLiteral("later.png"))}));
    delegate->openImageFromTray();
    // No file question means that the tray's open was refused before its file dialog, not
    // cancelled in it.
    EXPECT_EQ(prompts->fileQuestions, 0);
    EXPECT_EQ(model.imageRevision(), revision);
    EXPECT_FALSE(window->isVisible()) << "the window came back only to be dropped";
    ASSERT_TRUE(test::spinUntil([&] { return terminations == 1; }, 5000));
    hanging.stop();
}

// Without a tray, the first close says that closing quits (whatever the
// launch opened: the opened file's status is not pushed aside) and quits once
// that is read; later closes and a quit just quit.
TEST_F(AppDelegateTest, WithoutATrayTheFirstCloseSaysThatClosingQuitsThenQuits) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        GTEST_SKIP() << "this desktop has a tray";
    }
    QTemporaryDir config;
    // Sends the user settings to a temporary directory, so the notice counts as unread at the
    // start and the real settings are not used. The path holds for the whole process, which is why
    // the next test sets its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    // Finds the notice by object name among the visible top-level widgets, or gives null. A box
    // that was closed but not yet deleted does not count.
    const auto notice = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == AppDelegate::noTrayNoticeName && widget->isVisible()) {
                return qobject_cast<QMessageBox*>(widget);
            }
        }
        // The cast gives this return the same type as the one above, which a lambda with a deduced
        // return type requires.
        return static_cast<QMessageBox*>(nullptr);
    };
    makeDelegate({}, true);
    delegate->applicationDidFinishLaunching();
    EXPECT_TRUE(delegate->receiveFile(image(QStringLiteral("first.png"))));
    showEditor();
    model.settleImageOpens();
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QStringLiteral("Opened \u00B7 first.png")));
    EXPECT_EQ(notice(), nullptr) << "nothing is said before a close";

    EXPECT_TRUE(window->close());
    QMessageBox* shown = nullptr;
    ASSERT_TRUE(test::spinUntil([&] { return (shown = notice()) != nullptr; }));
    EXPECT_EQ(shown->text(), AppDelegate::noTrayNotice);
    // Gives a quit that did not wait for the notice time to arrive, so that the zero below means
    // something.
    QTest::qWait(50);
    EXPECT_EQ(terminations, 0) << "the quit waits until the notice is read";
    shown->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(test::spinUntil([&] { return terminations == 1; }));

    // The next launch's close quits without a word.
    terminations = 0;
    // A new delegate plays the next launch. What carries over is the stored noTrayNoticeKey, so
    // this close goes straight to the quit.
    makeDelegate({}, true);
    delegate->applicationDidFinishLaunching();
    showEditor();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(test::spinUntil([&] { return terminations == 1; }));
    EXPECT_EQ(notice(), nullptr);

    // A quit closes the window without the notice, even where it was
    // never shown.
    QSettings().remove(AppDelegate::noTrayNoticeKey);
    terminations = 0;
    makeDelegate({}, true);
    delegate->applicationDidFinishLaunching();
    showEditor();
    delegate->requestQuit();
    EXPECT_TRUE(test::spinUntil([&] { return terminations == 1; }));
    EXPECT_TRUE(window->close());
    QTest::qWait(50);
    EXPECT_EQ(notice(), nullptr);
}

// Without a tray, the session's UI ends with the last visible window,
// whichever it is: the editor closed while settings is open leaves the
// process running until settings closes too, and then it quits.
TEST_F(AppDelegateTest, WithoutATrayTheLastWindowToCloseEndsTheSessionWhicheverItIs) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        GTEST_SKIP() << "this desktop has a tray";
    }
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    // The notice of the first close was read before.
    QSettings().setValue(AppDelegate::noTrayNoticeKey, true);
    makeDelegate({}, true);
    delegate->applicationDidFinishLaunching();
    showEditor();
    delegate->openSettings();
    // The delegate's settings window is deleted after it closes; the QPointer lets the last check
    // see that without using a stale pointer.
    QPointer<SettingsRootView> settings = delegate->settingsWindow();
    ASSERT_NE(settings, nullptr);
    // Settings must really be on screen before the editor closes, or the editor would count as the
    // last visible window and the quit would come too early.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));

    EXPECT_TRUE(window->close());
    QTest::qWait(50);
    EXPECT_EQ(terminations, 0) << "settings is still open";

    settings->close();
    EXPECT_TRUE(test::spinUntil([&] { return terminations == 1; }));
    EXPECT_TRUE(settings.isNull());
}

TEST_F(AppDelegateTest, SettingsOpensOverTheEditorWindow) {
    delegate->applicationDidFinishLaunching();
    showEditor();
    window->move(40, 30);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    delegate->openSettings();
    QPointer<SettingsRootView> settings = delegate->settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    // A widget has no window handle until its native window exists, so both windows are waited for
    // before the handles are compared.
    ASSERT_NE(settings->windowHandle(), nullptr);
    EXPECT_EQ(settings->windowHandle()->transientParent(), window->windowHandle());
    const QPoint offset = settings->frameGeometry().center() - window->frameGeometry().center();
    // Allows a few pixels for rounding and frames: 2 across and 2 down pass, 3 across and 2 down
    // do not.
    EXPECT_LE(offset.manhattanLength(), 4)
        << "settings centred at " << settings->frameGeometry().center().x() << ","
        << settings->frameGeometry().center().y();
    // Not the editor's child: it stays when the editor window goes.
    EXPECT_EQ(settings->parentWidget(), nullptr);
    settings->close();
}

TEST_F(AppDelegateTest, BecomingActiveRereadsLaunchAtLogin) {
    delegate->applicationDidFinishLaunching();
    // Taken after the launch so that reads made during startup do not count; activation must add
    // exactly one.
    const int before = loginItems->statusReads;
    // Sends the application's own signal by hand, so the test does not depend on the desktop
    // giving it focus.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(loginItems->statusReads, before + 1);
}

TEST_F(AppDelegateTest, TheClipboardsImageOpensAsANewImage) {
    showEditor();
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString copied = image(QStringLiteral("copied.png"));

    struct Case {
        const char* clipboard;
        QString type;
        QByteArray bytes;
        std::optional<QString> opened; // the status's file name; nullopt: the alert
        QSizeF size{};
    };
    // The second row carries no pixels, only the word copy and a file URL on the next line. The
    // URL names copied.png, so the expected size is that of image(), 64 by 48, and the status
    // shows the file's own name.
    const Case cases[] = {
        {"image data", QStringLiteral("image/png"), png, QStringLiteral("Pasted Image.png"),
         QSizeF(30, 20)},
        {"a file manager's copy", QStringLiteral("x-special/gnome-copied-files"),
         "copy\n" + QUrl::fromLocalFile(copied).toEncoded(), QStringLiteral("copied.png"),
         QSizeF(64, 48)},
        {"text", QStringLiteral("text/plain"), "hello", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        // Clears an error left by an earlier row, so that the rows do not depend on their order.
        model.setShowingError(false);
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        auto* data = new QMimeData;
        data->setData(c.type, c.bytes);
        QApplication::clipboard()->setMimeData(data);
        const int revision = model.imageRevision();
        delegate->openFromClipboard();
        model.settleImageOpens();
        if (c.opened) {
            EXPECT_FALSE(model.showingError());
            EXPECT_EQ(model.imageSize(), c.size);
            EXPECT_EQ(model.statusMessage(),
                      std::optional<QString>(AppDelegate::openedStatusPrefix + *c.opened));
        } else {
            EXPECT_TRUE(model.showingError());
            EXPECT_EQ(model.errorMessage(),
                      std::optional<QString>(QString::fromUtf8(ClipboardImage::noImageMessage)));
            EXPECT_EQ(model.imageRevision(), revision);
        }
    }
}

TEST_F(AppDelegateTest, RequestsFromALaunchWaitForTheEditor) {
    QImage picture(12, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QApplication::clipboard()->setMimeData(data);
    delegate->receiveRequest(QStringLiteral("--clipboard"));
    // The request is kept, not dropped: nothing opens until showEditor connects an editor, and
    // then the clipboard is read.
    EXPECT_FALSE(model.sourceURL().has_value());
    showEditor();
    model.settleImageOpens();
    EXPECT_EQ(model.imageSize(), QSizeF(12, 10));
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(AppDelegate::openedStatusPrefix +
                                     QString::fromUtf8(ClipboardImage::pastedImageName)));
}

// What a later launch hands over: several files name the rest in the status,
// an image from its standard input waits for a window not shown yet (a
// start at login) and brings it up, and a plain launch shows the window.
TEST_F(AppDelegateTest, HandOversOpenWhatTheLaunchAskedAndBringTheWindowUp) {
    // Configured but not shown, so showEditor is not used. The wait below can succeed only if the
    // hand-over itself shows the window.
    window = std::make_unique<EditorWindow>(model);
    delegate->configureEditorWindow(window.get());
    HandOver image;
    image.kind = HandOver::Kind::standardInputImage;
    image.image = test::smallPng(20, 16, Qt::blue);
    delegate->receiveHandOver(image);
    ASSERT_TRUE(test::spinUntil([&] { return delegate->connectedEditor() != nullptr; }));
    model.settleImageOpens();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(model.imageSize(), QSizeF(20, 16));
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QStringLiteral("Opened \u00B7 Screenshot.png")));

    HandOver files;
    files.kind = HandOver::Kind::file;
    // The local variables image and files hide the fixture's members of the same names, hence
    // this->. Inside the helper, files is still the temporary directory.
    files.path = this->image(QStringLiteral("first.png"));
    files.notOpened = {QStringLiteral("second.png"), QStringLiteral("third.png")};
    delegate->receiveHandOver(files);
    model.settleImageOpens();
    EXPECT_EQ(model.sourceURL(), std::optional<QString>(files.path));
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QStringLiteral(
                  "Opened \u00B7 first.png \u00B7 Not opened: second.png, third.png")));

    window->hide();
    // A default hand-over names nothing to open and stands for a plain launch, so its only effect
    // checked here is that the hidden window returns.
    delegate->receiveHandOver(HandOver{});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AppDelegateTest, WithoutAPortalOrAnX11ScreenAScreenshotSaysWhatItNeeds) {
    showEditor();
    const int revision = model.imageRevision();
    // The fixture's portal has no bus behind it, which leaves only the fallback. The error is set
    // before the call returns, so no event loop is needed, and the image stays as it was.
    delegate->takeScreenshot();
    EXPECT_TRUE(model.showingError());
    EXPECT_EQ(model.errorMessage(),
              std::optional<QString>(AppDelegate::screenshotNeedsPortalMessage));
    EXPECT_EQ(model.imageRevision(), revision);
}

} // namespace
} // namespace quibbet
