#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QObject>
#include <QPalette>

#include <functional>
#include <optional>

namespace quibbet {

// What the desktop asks of the interface's look: dark or light, and whether
// things may move. Asked once at start and followed live.
//
// The questions at start do not wait for the portal: a portal that is not
// running yet is started by the bus first, which takes a tenth of a second
// and more, and the interface is built meanwhile from the platform's guess.
// Whoever shows the first window calls awaitPortal() just before, so the
// window opens in the desktop's look when the answer comes in time; a later
// answer is taken as a change.
//
// The freedesktop settings portal answers first (its appearance colour scheme
// and, on desktops that publish it, the animation switch) and tells of every
// change. Without the portal the platform's own palette decides dark or light
// by the lightness of its window colour, and animations stay on. The
// environment variable QUIBBET_REDUCE_MOTION ("1" or "0") overrides the
// animation setting from any source, so a person or a test can force it.
class DesktopAppearance : public QObject {
    Q_OBJECT

public:
    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
    static constexpr const char* colorSchemeKey = "color-scheme";
    static constexpr const char* interfaceNamespace = "org.gnome.desktop.interface";
    static constexpr const char* animationsKey = "enable-animations";
    static constexpr const char* reduceMotionVariable = "QUIBBET_REDUCE_MOTION";

    // The portal's colour scheme values.
    enum class ColorScheme : uint { noPreference = 0, preferDark = 1, preferLight = 2 };

    struct Options {
        // The bus the portal is asked on; default: the session bus.
        std::optional<QDBusConnection> bus;
        // The platform's palette, asked when the portal has no answer;
        // default: the application's palette at the time of the question.
        std::function<QPalette()> platformPalette;
        // The value of QUIBBET_REDUCE_MOTION; default: the process environment.
        std::function<QByteArray()> reduceMotionOverride;
        // How long a question to the portal may wait.
        int timeoutMs = 1000;
    };

    explicit DesktopAppearance(QObject* parent = nullptr);
    explicit DesktopAppearance(Options options, QObject* parent = nullptr);

    bool prefersDark() const { return dark_; }
    bool reduceMotion() const { return reduceMotion_; }
    // Whether the portal has answered the colour scheme question of the start.
    bool portalAnswered() const { return portalAnswered_; }

    // Waits up to `milliseconds` for the portal's answers to the questions
    // of the start and takes those that came; true when none is left.
    bool awaitPortal(int milliseconds);

    // Whether a palette reads as dark: its window colour is darker than mid grey.
    static bool isDarkPalette(const QPalette& palette);

Q_SIGNALS:
    void appearanceChanged(bool dark);
    void reduceMotionChanged(bool reduceMotion);

private Q_SLOTS:
    void settingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    struct Question {
        std::optional<QDBusPendingCall> call;
        bool taken = false;
    };

    Question ask(const QString& nameSpace, const QString& key);
    // The answer once it is in, once: null while it is still awaited, when
    // it was taken before or when the portal had none.
    std::optional<QVariant> answerOf(Question& question);
    void takeAnswers();
    std::optional<bool> motionOverride() const;
    void setDark(bool dark);
    void setReduceMotion(bool reduceMotion);

    Options options_;
    QDBusConnection bus_;
    bool dark_ = false;
    bool reduceMotion_ = false;
    bool portalAnswered_ = false;
    Question scheme_;
    Question animations_;
};

} // namespace quibbet
