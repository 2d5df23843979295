// Renders the sticker SVG sources to the PNGs the application ships.
// Usage: render_stickers <size> <out-dir> <file.svg>...
// Each PNG is <size> x <size> pixels with a transparent background.
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: render_stickers <size> <out-dir> <file.svg>...\n");
        return 2;
    }
    const int size = args.at(1).toInt();
    const QString outDir = args.at(2);
    for (qsizetype i = 3; i < args.size(); ++i) {
        QSvgRenderer renderer(args.at(i));
        if (!renderer.isValid()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(i)));
            return 1;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString out = outDir + QLatin1Char('/') + QFileInfo(args.at(i)).completeBaseName() +
                            QStringLiteral(".png");
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
