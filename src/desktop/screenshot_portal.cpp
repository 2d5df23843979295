/*
 * Runs one portal request at a time, from take() to a single finished() signal. take() subscribes
 * to the request's Response signal before it sends the call; the request then ends with that
 * signal, with an error reply to the call or with the deadline. Each of these goes through
 * finish(), which clears busy_, stops the timer and drops the subscription, so the first to come
 * decides and later ones are ignored.
 */
#include "desktop/screenshot_portal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QRandomGenerator>
#include <QUrl>

namespace quibbet {

namespace {

// A token unique to this process's requests; the portal only needs it to
// differ from the sender's other open requests.
QString newToken() {
    return QStringLiteral("quibbet%1").arg(QRandomGenerator::global()->generate());
}

} // namespace

ScreenshotPortal::ScreenshotPortal(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        finish({.outcome = Outcome::failed,
                .file = {},
                .reason = QStringLiteral("the screenshot portal did not answer in time")});
    });
}

ScreenshotPortal::~ScreenshotPortal() {
    stopListening();
}

// Follows the portal's rule for request paths: the leading colon goes and dots become underscores.
// The name ":1.42" with the token "quibbet7" gives
// "/org/freedesktop/portal/desktop/request/1_42/quibbet7".
QString ScreenshotPortal::requestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':'))) {
        sender.remove(0, 1);
    }
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

bool ScreenshotPortal::isAvailable() const {
    if (!bus_.isConnected()) {
        return false;
    }
    QDBusConnectionInterface* daemon = bus_.interface();
    if (!daemon) {
        return false;
    }
    const QString name = QString::fromUtf8(service);
    // An error reply reads as false here, so it only leads on to the second question.
    if (daemon->isServiceRegistered(name).value()) {
        return true;
    }
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

// One path is listened on at a time, so an earlier subscription is dropped first.
bool ScreenshotPortal::listenOn(const QString& path) {
    stopListening();
    listenedPath_ = path;
    return bus_.connect(QString::fromUtf8(service), path, QString::fromUtf8(requestInterface),
                        QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
}

void ScreenshotPortal::stopListening() {
    if (listenedPath_.isEmpty()) {
        return;
    }
    bus_.disconnect(QString::fromUtf8(service), listenedPath_, QString::fromUtf8(requestInterface),
                    QStringLiteral("Response"), this, SLOT(onResponse(uint, QVariantMap)));
    // The empty path marks that nothing is subscribed, which lets finish() and the destructor both
    // call this.
    listenedPath_.clear();
}

bool ScreenshotPortal::take(const QString& parentWindow) {
    if (busy_) {
        return false;
    }
    // Set before anything can fail, because finish() drops a result that comes while busy_ is
    // false.
    busy_ = true;
    const quint64 request = ++request_;
    const QString token = newToken();
    if (!bus_.isConnected() || !listenOn(requestPath(bus_.baseService(), token))) {
        // Reported after the caller returns, as every other outcome is.
        QMetaObject::invokeMethod(
            this,
            [this] {
                finish({.outcome = Outcome::failed,
                        .file = {},
                        .reason = QStringLiteral("no session bus to reach the portal on")});
            },
            Qt::QueuedConnection);
        return true;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromUtf8(service), QString::fromUtf8(objectPath),
                                       QString::fromUtf8(interface), QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("interactive"), true},
                              {QStringLiteral("modal"), true}};
    call << parentWindow << options;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *answered;
                // The Response or the deadline may have ended this request before the reply came,
                // and a newer one may be running by now; the reply must not touch that one's
                // subscription or outcome.
                if (!busy_ || request != request_) {
                    return;
                }
                if (reply.isError()) {
                    finish({.outcome = Outcome::failed,
                            .file = {},
                            .reason = QStringLiteral("the screenshot portal refused: %1")
                                          .arg(reply.error().message())});
                    return;
                }
                // Portals older than the handle_token convention choose their
                // own path; the answer then comes there.
                const QString handle = reply.value().path();
                if (handle != listenedPath_) {
                    listenOn(handle);
                }
            });
    // The time includes the user's choice in the portal's dialog, as only finish() stops the
    // timer.
    deadline_.start(timeout_);
    return true;
}

void ScreenshotPortal::onResponse(uint response, const QVariantMap& results) {
    if (!busy_) {
        return;
    }
    // Response 1 is the user's own cancel, kept apart from failures; 0 means success, and any
    // other value is reported as a failure with its number.
    if (response == 1) {
        finish({.outcome = Outcome::cancelled, .file = {}, .reason = {}});
        return;
    }
    if (response != 0) {
        finish({.outcome = Outcome::failed,
                .file = {},
                .reason =
                    QStringLiteral("the screenshot portal gave up (response %1)").arg(response)});
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile() || uri.toLocalFile().isEmpty()) {
        finish({.outcome = Outcome::failed,
                .file = {},
                .reason = QStringLiteral("the screenshot portal answered without a local file")});
        return;
    }
    finish({.outcome = Outcome::taken, .file = uri.toLocalFile(), .reason = {}});
}

void ScreenshotPortal::finish(Result result) {
    if (!busy_) {
        return;
    }
    // All state is reset before the signal goes out, so a slot connected directly may call take()
    // again from within finished().
    busy_ = false;
    deadline_.stop();
    stopListening();
    Q_EMIT finished(result);
}

} // namespace quibbet
