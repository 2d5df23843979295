/*
 * Keeps a dark flag and a reduced-motion flag in step with the desktop portal's settings over
 * D-Bus. The constructor starts from the palette and the motion override, sends its Read calls
 * without waiting, then subscribes to SettingChanged. Replies are collected by takeAnswers(), run
 * either by a call's watcher or by awaitPortal(). Replies and change signals both end in setDark()
 * and setReduceMotion(), which emit only when the value differs.
 */
#include "desktop/desktop_appearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>

namespace quibbet {

namespace {

// Older portals wrap the value of Read in one more variant; unwrap them all.
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

// Gives nullopt for a value that is no number, for no preference and for an unknown number;
// callers then fall back to the palette.
std::optional<bool> darkFromScheme(const QVariant& value) {
    bool ok = false;
    const uint scheme = value.toUInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    switch (static_cast<DesktopAppearance::ColorScheme>(scheme)) {
    case DesktopAppearance::ColorScheme::preferDark:
        return true;
    case DesktopAppearance::ColorScheme::preferLight:
        return false;
    case DesktopAppearance::ColorScheme::noPreference:
        break;
    }
    return std::nullopt;
}

} // namespace

DesktopAppearance::DesktopAppearance(QObject* parent) : DesktopAppearance(Options{}, parent) {}

// `bus_` reads `options_`, not the moved-from parameter, so `options_` has to be declared before
// it in the class.
DesktopAppearance::DesktopAppearance(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)),
      bus_(options_.bus.value_or(QDBusConnection::sessionBus())) {
    // Filling in both hooks here lets the other methods call them without checking for an empty
    // function.
    if (!options_.platformPalette) {
        options_.platformPalette = [] { return QGuiApplication::palette(); };
    }
    if (!options_.reduceMotionOverride) {
        options_.reduceMotionOverride = [] { return qgetenv(reduceMotionVariable); };
    }

    dark_ = isDarkPalette(options_.platformPalette());
    if (const std::optional<bool> forced = motionOverride()) {
        reduceMotion_ = *forced;
    }
    scheme_ = ask(QString::fromLatin1(appearanceNamespace), QString::fromLatin1(colorSchemeKey));
    // With an override in force `animations_` holds no call, so awaitPortal() does not wait for
    // it.
    if (!motionOverride()) {
        animations_ =
            ask(QString::fromLatin1(interfaceNamespace), QString::fromLatin1(animationsKey));
    }

    if (bus_.isConnected()) {
        qRegisterMetaType<QDBusVariant>();
        // SLOT() is matched as text at run time, so this signature must change together with
        // settingChanged().
        bus_.connect(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                     QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
}

bool DesktopAppearance::isDarkPalette(const QPalette& palette) {
    // Judged by the window background: a grey of 50 has lightness 50 / 255, about 0.2, and counts
    // as dark, while 240 gives about 0.94.
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

DesktopAppearance::Question DesktopAppearance::ask(const QString& nameSpace, const QString& key) {
    Question question;
    // A question without a call counts as settled, so the starting values simply stay.
    if (!bus_.isConnected()) {
        return question;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
        QString::fromLatin1(settingsInterface), QStringLiteral("Read"));
    call << nameSpace << key;
    question.call = bus_.asyncCall(call, options_.timeoutMs);
    // An answer that comes after awaitPortal() is taken when it arrives.
    auto* watcher = new QDBusPendingCallWatcher(*question.call, this);
    // The watcher reports through the event loop, so the question returned below is already stored
    // in its member when takeAnswers() looks for it.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        takeAnswers();
        // Deleted later because the watcher is still emitting its signal at this point.
        watcher->deleteLater();
    });
    return question;
}

std::optional<QVariant> DesktopAppearance::answerOf(Question& question) {
    // The bus's own thread completes the call, so it can be looked at here
    // without running the event loop.
    if (!question.call || question.taken || !question.call->isFinished()) {
        return std::nullopt;
    }
    // Set before the reply is examined, so an error reply also settles the question and is not
    // waited for again.
    question.taken = true;
    const QDBusMessage reply = question.call->reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return unwrapped(reply.arguments().constFirst());
}

void DesktopAppearance::takeAnswers() {
    if (const std::optional<QVariant> scheme = answerOf(scheme_)) {
        // Set by any usable colour scheme reply, even one that states no preference.
        portalAnswered_ = true;
        setDark(darkFromScheme(*scheme).value_or(isDarkPalette(options_.platformPalette())));
    }
    if (const std::optional<QVariant> animations = answerOf(animations_)) {
        // The override is read anew on each call, so it is checked again now that the answer is
        // here.
        if (!motionOverride()) {
            setReduceMotion(!animations->toBool());
        }
    }
}

// Returns true once no question is open, which includes calls that failed. Answers are taken
// before the time is checked, so a wait of 0 ms still picks up a finished reply. The change
// signals may be emitted from inside this call.
bool DesktopAppearance::awaitPortal(int milliseconds) {
    const auto pending = [](const Question& q) { return q.call && !q.taken; };
    QElapsedTimer waited;
    waited.start();
    while (true) {
        takeAnswers();
        const bool left = pending(scheme_) || pending(animations_);
        if (!left || waited.elapsed() >= milliseconds) {
            return !left;
        }
        QThread::msleep(1);
    }
}

// Only "1" and "0" count, with surrounding spaces trimmed; an unset variable or other text leaves
// the choice to the portal.
std::optional<bool> DesktopAppearance::motionOverride() const {
    const QByteArray value = options_.reduceMotionOverride().trimmed();
    if (value == "1") {
        return true;
    }
    if (value == "0") {
        return false;
    }
    return std::nullopt;
}

void DesktopAppearance::settingChanged(const QString& nameSpace, const QString& key,
                                       const QDBusVariant& value) {
    const QVariant setting = unwrapped(value.variant());
    if (nameSpace == QLatin1String(appearanceNamespace) && key == QLatin1String(colorSchemeKey)) {
        setDark(darkFromScheme(setting).value_or(isDarkPalette(options_.platformPalette())));
    } else if (nameSpace == QLatin1String(interfaceNamespace) &&
               key == QLatin1String(animationsKey) && !motionOverride()) {
        // The setting says whether animations run, so it is inverted: true gives reduced motion
        // false.
        setReduceMotion(!setting.toBool());
    }
}

void DesktopAppearance::setDark(bool dark) {
    if (dark == dark_) {
        return;
    }
    // Stored before the signal, so a slot that reads the state back gets the new value.
    dark_ = dark;
    Q_EMIT appearanceChanged(dark_);
}

void DesktopAppearance::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_) {
        return;
    }
    reduceMotion_ = reduceMotion;
    Q_EMIT reduceMotionChanged(reduceMotion_);
}

} // namespace quibbet
