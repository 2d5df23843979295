/*
 * Reads the primary screen through Qt after a delay and hands the picture to a callback, which
 * also runs, with a null image, when there is no screen to read.
 */
#include "desktop/screenshot_grab.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace quibbet::ScreenshotGrab {

bool isSupported() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

void grabScreen(QObject* context, std::function<void(const QImage&)> done,
                std::chrono::milliseconds delay) {
    QTimer::singleShot(delay, context, [done = std::move(done)] {
        QImage picture;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            picture = screen->grabWindow(0).toImage();
        }
        done(picture);
    });
}

} // namespace quibbet::ScreenshotGrab
