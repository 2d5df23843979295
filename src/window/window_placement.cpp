/*
 * Restores a window's frame from the settings and stores it again. The event filter is a small
 * state machine on placed_: a Show hooks the native window, its first real exposure calls place(),
 * and from then on a Hide calls remember(). A Hide before that stores nothing, so an unplaced
 * frame does not replace the saved one.
 */
#include "window/window_placement.h"

#include "geometry/editor_layout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <QWindow>

namespace quibbet {

QRect WindowPlacement::chooseFrame(const std::optional<QRect>& saved, const QRect& placed,
                                   const std::optional<QRect>& available,
                                   const QList<QRect>& screens) {
    if (saved && saved->isValid()) {
        for (const QRect& screen : screens) {
            // The whole frame has to fit on one screen: 400 wide at x = 1800 on a screen 1920 wide
            // is turned down, even if a second screen shows the rest.
            if (screen.contains(*saved)) {
                return *saved;
            }
        }
    }
    const std::optional<QRectF> visible =
        available ? std::optional<QRectF>(QRectF(*available)) : std::nullopt;
    return EditorLayout::defaultWindowFrame(QRectF(placed), visible).toRect();
}

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
    // The window stays on screen while the program ends; its frame is kept
    // all the same.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (window_->isVisible()) {
            remember();
        }
    });
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Show && !placed_) {
        // The native window exists now; it is placed on its first exposure.
        if (QWindow* handle = window_->windowHandle()) {
            handle->installEventFilter(this);
        }
    } else if (watched == window_ && event->type() == QEvent::Hide && placed_) {
        remember();
    } else if (watched == window_->windowHandle() && event->type() == QEvent::Expose && !placed_ &&
               window_->windowHandle()->isExposed()) {
        window_->windowHandle()->removeEventFilter(this);
        place();
    }
    // False lets the event go on to its own receiver.
    return false;
}

void WindowPlacement::place() {
    placed_ = true;
    const QRect frame = window_->frameGeometry();
    const QRect content = window_->geometry();
    const QSize decorations = frame.size() - content.size();
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens << screen->availableGeometry();
    }
    const QVariant stored = QSettings().value(frameKey);
    // A stored value that is no rectangle turns into an invalid one, which chooseFrame() skips.
    const std::optional<QRect> saved =
        stored.isValid() ? std::optional<QRect>(stored.toRect()) : std::nullopt;
    const QScreen* screen = window_->screen();
    const QRect wanted = chooseFrame(
        saved, frame, screen ? std::optional(screen->availableGeometry()) : std::nullopt, screens);
    if (wanted == frame) {
        return;
    }
    // resize() takes the content's size while move() takes the frame's corner: with a title bar 30
    // high, a wanted height of 830 means resizing to 800.
    window_->resize(wanted.size() - decorations);
    if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        window_->move(wanted.topLeft());
    }
}

void WindowPlacement::remember() const {
    QSettings().setValue(frameKey, window_->frameGeometry());
}

} // namespace quibbet
