/*
 * Runs ScreenshotPortal against a portal played by the test itself, with each side on its own bus
 * connection so that calls and signals really cross the session bus. A test picks the answer,
 * takes a screenshot and spins the event loop until the result signal arrives; the fake serves on
 * the same thread, so it too needs that loop to run. Tests that need a portal call `startPortal`
 * first, and the teardown takes it off the bus again for the next test.
 */
#include "desktop/screenshot_portal.h"

#include "support/test_support.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// The desktop's screenshot portal as the tests need it, on a connection of
// its own: it answers each request the way it is told and keeps what it was
// asked.
class FakeScreenshotPortal : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")

public:
    enum class Answer {
        picture,      // response 0 with the file
        pictureEarly, // the same, sent before the call's own reply
        legacyPath,   // ignores handle_token and answers on a path of its own
        cancel,       // response 1
        failure,      // response 2
        silence,      // never answers
        refuse,       // the call itself fails
    };

    // A QDBusConnection is a shared handle, so this copy sends its signals through the same
    // connection that exports the object.
    explicit FakeScreenshotPortal(QDBusConnection bus) : bus_(std::move(bus)) {}

    Answer answer = Answer::picture;
    QString file;
    QString parentWindow;
    QVariantMap options;
    QString expectedPath;

public Q_SLOTS:
    QDBusObjectPath Screenshot(const QString& parent, const QVariantMap& givenOptions) {
        // Recorded before any answer is chosen, so the checks on what was asked hold for a refused
        // call too.
        parentWindow = parent;
        options = givenOptions;
        if (answer == Answer::refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not today"));
            return {};
        }
        // The path is worked out from the caller's bus name and token, as the client can do before
        // it calls. That lets the client listen there before the reply tells it the path.
        QString path = ScreenshotPortal::requestPath(
            message().service(), givenOptions.value(QStringLiteral("handle_token")).toString());
        expectedPath = path;
        if (answer == Answer::legacyPath) {
            path = QStringLiteral("/org/freedesktop/portal/desktop/request/legacy/1");
        }
        // Holds `path` by value because it mostly runs from a timer, after the slot has returned.
        // `answer` and `file` are read only when it runs.
        const auto respond = [this, path] {
            const uint response = answer == Answer::cancel ? 1 : answer == Answer::failure ? 2 : 0;
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            QVariantMap results;
            if (response == 0) {
                // The picture is named by a file URL, so the client has to turn it back into a
                // local path to match the fixture.
                results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString());
            }
            signal << response << results;
            bus_.send(signal);
        };
        // Sent from inside the slot, the signal leaves ahead of the method's reply on the same
        // connection. A client that subscribed only after the reply would miss it.
        if (answer == Answer::pictureEarly) {
            respond();
        } else if (answer != Answer::silence) {
            // 50 ms puts the signal after the reply. It is well within the 500 ms timeout of the
            // table test and well past the 1 ms timeout of the late-answer test, so changing it
            // affects both.
            QTimer::singleShot(50, this, respond);
        }
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
};

class ScreenshotPortalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected())
            << "run under dbus-run-session: the test needs a private session bus";
        ASSERT_TRUE(folder.isValid());
        QImage picture(16, 9, QImage::Format_RGB32);
        picture.fill(Qt::magenta);
        // The spaces in the name make its trip through a URL part of the test.
        fixture = folder.filePath(QStringLiteral("Screenshot from today.png"));
        ASSERT_TRUE(picture.save(fixture));
    }
    void TearDown() override {
        // Without `startPortal` there is nothing to unregister, and `portalBus` is still the
        // unconnected handle it began as.
        if (fake) {
            portalBus.unregisterObject(QString::fromUtf8(ScreenshotPortal::objectPath));
            portalBus.unregisterService(QString::fromUtf8(ScreenshotPortal::service));
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
    }

    void startPortal() {
        portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                  QStringLiteral("fake-portal"));
        ASSERT_TRUE(portalBus.isConnected());
        fake = std::make_unique<FakeScreenshotPortal>(portalBus);
        fake->file = fixture;
        // Only the slots are exported, since the Response signal is built by hand for a path other
        // than this object's. The service name follows the object, so whoever finds the name can
        // call it.
        ASSERT_TRUE(portalBus.registerObject(QString::fromUtf8(ScreenshotPortal::objectPath),
                                             fake.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus.registerService(QString::fromUtf8(ScreenshotPortal::service)));
    }

    // Takes one screenshot; the result once it arrives.
    std::optional<ScreenshotPortal::Result> take(ScreenshotPortal& portal) {
        std::optional<ScreenshotPortal::Result> result;
        // Connected before the request is made, so that no result can slip by. An empty return
        // value means that none came within the 5 seconds.
        QObject::connect(&portal, &ScreenshotPortal::finished,
                         [&](const ScreenshotPortal::Result& r) { result = r; });
        EXPECT_TRUE(portal.take(QStringLiteral("x11:2a")));
        EXPECT_TRUE(portal.isBusy());
        test::spinUntil([&] { return result.has_value(); }, 5000);
        return result;
    }

    QTemporaryDir folder;
    QString fixture;
    // QDBusConnection has no default constructor; a name that was never connected gives a
    // disconnected handle until `startPortal` replaces it.
    QDBusConnection portalBus{QStringLiteral("unset")};
    std::unique_ptr<FakeScreenshotPortal> fake;
};

TEST_F(ScreenshotPortalTest, TheRequestPathFollowsTheSendersName) {
    // The leading colon is dropped and the dot becomes an underscore, because neither may stand in
    // a D-Bus object path.
    EXPECT_EQ(ScreenshotPortal::requestPath(QStringLiteral(":1.42"), QStringLiteral("quibbet7")),
              QStringLiteral("/org/freedesktop/portal/desktop/request/1_42/quibbet7"));
}

TEST_F(ScreenshotPortalTest, IsAvailableOnlyWhileAPortalIsOnTheBus) {
    ScreenshotPortal portal;
    EXPECT_FALSE(portal.isAvailable());
    startPortal();
    EXPECT_TRUE(portal.isAvailable());
    // The portal is on the bus at this point, so only the unconnected handle can make this false.
    ScreenshotPortal offBus(QDBusConnection(QStringLiteral("no-such-connection")));
    EXPECT_FALSE(offBus.isAvailable());
}

TEST_F(ScreenshotPortalTest, EachAnswerOfThePortalEndsTheRequest) {
    startPortal();
    using Answer = FakeScreenshotPortal::Answer;
    using Outcome = ScreenshotPortal::Outcome;
    struct Case {
        const char* answer;
        Answer given;
        Outcome outcome;
        const char* reasonContains = "";
    };
    const Case cases[] = {
        {"a picture", Answer::picture, Outcome::taken},
        {"a picture before the call returns", Answer::pictureEarly, Outcome::taken},
        {"a picture on a path of the portal's choosing", Answer::legacyPath, Outcome::taken},
        {"the user cancelled", Answer::cancel, Outcome::cancelled},
        {"the portal failed", Answer::failure, Outcome::failed, "response 2"},
        {"the call was refused", Answer::refuse, Outcome::failed, "not today"},
        {"no answer in time", Answer::silence, Outcome::failed, "in time"},
    };
    // One fake serves all the rows and only its answer changes, while each row gets a new client.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        fake->answer = c.given;
        ScreenshotPortal portal;
        // Keeps the silent row short yet leaves the 50 ms answers ample room.
        portal.setTimeout(std::chrono::milliseconds(500));
        const std::optional<ScreenshotPortal::Result> result = take(portal);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->outcome, c.outcome);
        EXPECT_EQ(result->file, c.outcome == Outcome::taken ? fixture : QString());
        EXPECT_TRUE(result->reason.contains(QString::fromUtf8(c.reasonContains)))
            << result->reason.toStdString();
        EXPECT_FALSE(portal.isBusy());
        // The portal was asked for an interactive screenshot under a token
        // of ours, for our window.
        EXPECT_EQ(fake->parentWindow, QStringLiteral("x11:2a"));
        EXPECT_EQ(fake->options.value(QStringLiteral("interactive")), QVariant(true));
        EXPECT_FALSE(fake->options.value(QStringLiteral("handle_token")).toString().isEmpty());
    }
}

TEST_F(ScreenshotPortalTest, ALateAnswerAfterTheTimeoutIsIgnored) {
    startPortal();
    fake->answer = FakeScreenshotPortal::Answer::picture;
    ScreenshotPortal portal;
    portal.setTimeout(std::chrono::milliseconds(1));
    int finished = 0;
    QObject::connect(&portal, &ScreenshotPortal::finished,
                     [&](const ScreenshotPortal::Result& result) {
                         ++finished;
                         EXPECT_EQ(result.outcome, ScreenshotPortal::Outcome::failed);
                     });
    ASSERT_TRUE(portal.take());
    // A second request while one is under way is not sent.
    EXPECT_FALSE(portal.take());
    // The condition never holds, so this spins for the full 300 ms: the timeout fires after about
    // 1 ms, the picture comes at about 50 ms, and the count must still be 1.
    test::spinUntil([] { return false; }, 300);
    EXPECT_EQ(finished, 1);
}

} // namespace
} // namespace quibbet

#include "screenshot_portal_test.moc"
