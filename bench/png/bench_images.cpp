/*
 * Paints two synthetic pictures, a desktop full of windows and a grainy photograph, and saves them
 * as PNG files when the command line asks for it. Each painter function seeds its own generator
 * with a fixed number, so the sequence of draws is part of the picture: adding or moving one
 * changes everything painted after it. The desktop picture contains text, so a QGuiApplication has
 * to exist before it is painted.
 */
#include "bench_images.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstring>
#include <random>

namespace quibbet::bench {

QImage screenshotLike(int width, int height, const ScreenshotColours& colours)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient desktop(0, 0, width, height);
    desktop.setColorAt(0, colours.desktopFrom);
    desktop.setColorAt(1, colours.desktopTo);
    painter.fillRect(image.rect(), desktop);

    std::mt19937 random(42);
    const QColor accents[] = {QColor(230, 90, 70), QColor(60, 140, 220), QColor(90, 170, 90),
                              QColor(240, 190, 60), QColor(120, 120, 130)};
    const QStringList words = {"Quarterly", "report", "render", "settings", "canvas", "export",
                               "annotation", "folder", "window", "12:45", "OK", "Cancel",
                               "preview", "blur", "The", "quick", "brown", "fox"};
    QFont font("DejaVu Sans");
    for (int w = 0; w < 7; ++w) {
        // At 3840 x 2160 the left edge falls in 0..2559 and the top in 0..1079, with sizes of
        // 900..2299 by 700..1599, so windows overlap and may run off the picture, where the
        // painter clips them. Width and height must be at least 2, or a modulus here becomes zero.
        const QRect frame(int(random() % (width * 2 / 3)), int(random() % (height / 2)),
                          900 + int(random() % 1400), 700 + int(random() % 900));
        // The shadow is the frame moved by 8 pixels both ways and painted first; the panel then
        // covers all but a strip at the right and bottom.
        painter.fillRect(frame.adjusted(8, 8, 8, 8), QColor(0, 0, 0, 60));
        painter.fillRect(frame, colours.panel);
        painter.fillRect(QRect(frame.topLeft(), QSize(frame.width(), 44)), QColor(226, 228, 232));
        painter.fillRect(QRect(frame.left(), frame.top() + 44, 260, frame.height() - 44),
                         QColor(236, 238, 242));
        for (int c = 0; c < 3; ++c) {
            painter.setBrush(accents[c]);
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPoint(frame.left() + 22 + c * 26, frame.top() + 22), 8, 8);
        }
        QLinearGradient banner(frame.left(), 0, frame.right(), 0);
        banner.setColorAt(0, accents[w % 5]);
        // The offset of 2 gives the two ends different accents, wrapping round at five: window 4
        // runs from accent 4 to accent 1.
        banner.setColorAt(1, accents[(w + 2) % 5].lighter(130));
        painter.fillRect(QRect(frame.left() + 280, frame.top() + 64, frame.width() - 300, 120),
                         banner);
        // Text is drawn with the pen, which the title bar dots had switched off.
        painter.setPen(QColor(40, 40, 48));
        // Stops the baselines more than 20 pixels above the window's lower edge: a height of 700
        // gives 16 lines, the last at 670.
        for (int line = 0; line * 30 + 220 < frame.height() - 20; ++line) {
            // Set afresh for every line, because the sidebar entry below leaves the font at 15
            // pixels. That entry keeps the line's weight, so entries 0, 7 and 14 are bold too.
            font.setPixelSize(line % 7 == 0 ? 22 : 16);
            font.setBold(line % 7 == 0);
            painter.setFont(font);
            QString text;
            for (int i = 0; i < 12; ++i)
                text += words[int(random() % words.size())] + ' ';
            painter.drawText(frame.left() + 290, frame.top() + 220 + line * 30, text);
            // The last of at most 20 entries has its baseline at 80 + 19 * 28 = 612, inside even
            // the shortest window.
            if (line < 20) {
                font.setPixelSize(15);
                painter.setFont(font);
                painter.drawText(frame.left() + 40, frame.top() + 80 + line * 28,
                                 words[int(random() % words.size())]);
                painter.fillRect(QRect(frame.left() + 14, frame.top() + 68 + line * 28, 16, 16),
                                 accents[line % 5]);
            }
        }
    }
    return image;
}

QImage photoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(90, 150, 215));
    sky.setColorAt(0.55, QColor(220, 200, 170));
    sky.setColorAt(1, QColor(70, 100, 50));
    painter.fillRect(image.rect(), sky);
    std::mt19937 random(7);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        const QPointF centre(random() % width, random() % height);
        const double radius = 40 + random() % 500;
        QRadialGradient blob(centre, radius);
        const QColor colour = QColor::fromHsv(int(random() % 360), 80 + int(random() % 150),
                                              80 + int(random() % 170), 120);
        blob.setColorAt(0, colour);
        // The same colour at zero alpha, so that the blob fades out at its rim without shifting
        // towards another hue.
        blob.setColorAt(1, QColor(colour.red(), colour.green(), colour.blue(), 0));
        painter.setBrush(blob);
        painter.drawEllipse(centre, radius, radius);
    }
    // Ends all painting before the loop below edits the pixels directly.
    painter.end();
    // Sensor grain: what makes photographs expensive to compress losslessly.
    std::normal_distribution<float> grain(0, 3.5F);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // One sample serves all three channels, so the grain changes brightness rather than
            // hue. With n = 2.6 a channel of 100 becomes 103, and one of 254 would become 257 and
            // is clamped to 255.
            const float n = grain(random);
            const auto add = [n](int v) { return std::clamp(int(std::lround(v + n)), 0, 255); };
            // `qRgb` sets alpha to 255, at which premultiplied and plain channel values are the
            // same, so the result suits the image's format.
            line[x] = qRgb(add(qRed(line[x])), add(qGreen(line[x])), add(qBlue(line[x])));
        }
    }
    return image;
}

QString writeInputsIfAsked(int argc, char** argv)
{
    // The bound leaves room for the folder after the flag: a flag given as the last argument is
    // ignored and the result is empty. The first flag with a folder wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--write-inputs") != 0)
            continue;
        const QDir dir(QString::fromLocal8Bit(argv[i + 1]));
        QDir().mkpath(dir.path());
        screenshotLike().save(dir.filePath("screenshot.png"));
        photoLike().save(dir.filePath("photo.png"));
        return dir.path();
    }
    return {};
}

} // namespace quibbet::bench
