/*
 * Answers settings reads on the session bus from a thread of its own, so a caller that blocks its
 * thread on a D-Bus call still gets its reply. The outer class hands each write and the delay to
 * the exported object by a blocking queued call, which keeps the stored values on the serving
 * thread without a lock. The constructor starts that thread before the first such call, and the
 * destructor makes its last call before it stops the thread.
 */
#include "fake_settings_portal.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QThread>
#include <QUuid>

namespace quibbet::test {

namespace {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");

QString keyOf(const QString& nameSpace, const QString& key) {
    return nameSpace + QLatin1Char(' ') + key;
}
} // namespace

QDBusVariant FakeSettingsPortalObject::Read(const QString& nameSpace, const QString& key) {
    // The sleep holds the whole serving thread, so a `set` or `change` made meanwhile also waits
    // until this answer is done.
    if (answerDelayMs > 0) {
        QThread::msleep(std::uint64_t(answerDelayMs));
    }
    const auto found = values.constFind(keyOf(nameSpace, key));
    if (found == values.constEnd()) {
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        // The error already is the reply; Qt does not send this empty value after it.
        return {};
    }
    return QDBusVariant(QVariant::fromValue(QDBusVariant(*found)));
}

void FakeSettingsPortalObject::change(const QString& nameSpace, const QString& key,
                                      const QVariant& value) {
    // Stored before it is announced, so a listener that reads on the signal finds the new value.
    values.insert(keyOf(nameSpace, key), value);
    Q_EMIT SettingChanged(nameSpace, key, QDBusVariant(value));
}

FakeSettingsPortal::FakeSettingsPortal()
    : connectionName_(QStringLiteral("fake-portal-") + QUuid::createUuid().toString()) {
    // Announcing a change carries a variant; its type must be known first.
    qRegisterMetaType<QDBusVariant>();
    thread_.start();
    object_ = new FakeSettingsPortalObject;
    object_->moveToThread(&thread_);
    // Exporting makes helper objects beside the object, so it happens on the
    // object's own thread.
    QMetaObject::invokeMethod(
        object_,
        [this] {
            QDBusConnection bus =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
            // The name is claimed last: a client that sees it on the bus finds the object already
            // exported.
            ok_ = bus.isConnected() &&
                  bus.registerObject(path, object_,
                                     QDBusConnection::ExportAllSlots |
                                         QDBusConnection::ExportAllSignals) &&
                  bus.registerService(service);
        },
        Qt::BlockingQueuedConnection);
}

FakeSettingsPortal::~FakeSettingsPortal() {
    // The object goes while the connection that exported it still exists.
    QMetaObject::invokeMethod(
        object_,
        [this] {
            QDBusConnection bus(connectionName_);
            bus.unregisterService(service);
            bus.unregisterObject(path);
            delete object_;
            QDBusConnection::disconnectFromBus(connectionName_);
        },
        Qt::BlockingQueuedConnection);
    // The wait is needed because a QThread must not be destroyed while it runs.
    thread_.quit();
    thread_.wait();
}

void FakeSettingsPortal::delayAnswers(int milliseconds) {
    QMetaObject::invokeMethod(
        object_, [this, milliseconds] { object_->answerDelayMs = milliseconds; },
        Qt::BlockingQueuedConnection);
}

void FakeSettingsPortal::set(const QString& nameSpace, const QString& key, const QVariant& value) {
    QMetaObject::invokeMethod(
        object_,
        [this, nameSpace, key, value] { object_->values.insert(keyOf(nameSpace, key), value); },
        Qt::BlockingQueuedConnection);
}

void FakeSettingsPortal::change(const QString& nameSpace, const QString& key,
                                const QVariant& value) {
    QMetaObject::invokeMethod(
        object_, [this, nameSpace, key, value] { object_->change(nameSpace, key, value); },
        Qt::BlockingQueuedConnection);
}

} // namespace quibbet::test
