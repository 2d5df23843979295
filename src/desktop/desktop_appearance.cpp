#include "desktop/desktop_appearance.h"

#include <QDBusMessage>
#include <QGuiApplication>

namespace quibbet {

namespace {

// Older portals wrap the value of Read in one more variant; unwrap them all.
QVariant unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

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

DesktopAppearance::DesktopAppearance(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)),
      bus_(options_.bus.value_or(QDBusConnection::sessionBus())) {
    if (!options_.platformPalette) {
        options_.platformPalette = [] { return QGuiApplication::palette(); };
    }
    if (!options_.reduceMotionOverride) {
        options_.reduceMotionOverride = [] { return qgetenv(reduceMotionVariable); };
    }

    const auto scheme =
        readSetting(QString::fromLatin1(appearanceNamespace), QString::fromLatin1(colorSchemeKey));
    portalAnswered_ = scheme.has_value();
    const std::optional<bool> schemeDark = scheme ? darkFromScheme(*scheme) : std::nullopt;
    dark_ = schemeDark.value_or(isDarkPalette(options_.platformPalette()));

    if (const std::optional<bool> forced = motionOverride()) {
        reduceMotion_ = *forced;
    } else if (const auto animations = readSetting(QString::fromLatin1(interfaceNamespace),
                                                   QString::fromLatin1(animationsKey))) {
        reduceMotion_ = !animations->toBool();
    }

    if (bus_.isConnected()) {
        qRegisterMetaType<QDBusVariant>();
        bus_.connect(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                     QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QString, QString, QDBusVariant)));
    }
}

bool DesktopAppearance::isDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

std::optional<QVariant> DesktopAppearance::readSetting(const QString& nameSpace,
                                                       const QString& key) const {
    if (!bus_.isConnected()) {
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
        QString::fromLatin1(settingsInterface), QStringLiteral("Read"));
    call << nameSpace << key;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, options_.timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return unwrapped(reply.arguments().constFirst());
}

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
        setReduceMotion(!setting.toBool());
    }
}

void DesktopAppearance::setDark(bool dark) {
    if (dark == dark_) {
        return;
    }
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
