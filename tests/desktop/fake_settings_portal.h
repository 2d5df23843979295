#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QThread>

#include <memory>

namespace quibbet::test {

// The settings object of a desktop portal, served on its own thread and its
// own connection to the session bus, so a caller in the same process talks
// to it over the bus as to a real portal.
class FakeSettingsPortalObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    using QObject::QObject;
    QMap<QString, QVariant> values; // "namespace key" -> value
    // How long each answer takes, as a portal the bus starts first.
    int answerDelayMs = 0;

public Q_SLOTS:
    // Answers the way older portals do: the value inside one more variant.
    QDBusVariant Read(const QString& nameSpace, const QString& key);
    void change(const QString& nameSpace, const QString& key, const QVariant& value);

Q_SIGNALS:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);
};

class FakeSettingsPortal {
public:
    // Takes the portal's name on the session bus; `ok()` says whether it could.
    FakeSettingsPortal();
    ~FakeSettingsPortal();

    bool ok() const { return ok_; }
    // Sets a value before anyone reads it.
    void set(const QString& nameSpace, const QString& key, const QVariant& value);
    // Sets a value and announces the change as the portal does.
    void change(const QString& nameSpace, const QString& key, const QVariant& value);
    // Every answer from now on comes `milliseconds` late.
    void delayAnswers(int milliseconds);

private:
    QThread thread_;
    FakeSettingsPortalObject* object_ = nullptr;
    QString connectionName_;
    bool ok_ = false;
};

} // namespace quibbet::test
