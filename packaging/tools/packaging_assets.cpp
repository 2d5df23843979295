// Build-time helper for the desktop files:
//   packaging_assets icon SVG SIZE PNG        renders the application icon
//   packaging_assets desktop TEMPLATE OUTPUT  fills in the desktop entry's
//                                             MimeType list from the formats
//                                             the editor opens
#include "editor/raster_image_formats.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Returns the exit status so that a caller can report and leave in a single return statement.
int fail(const QString& message) {
    std::fprintf(stderr, "packaging_assets: %s\n", qPrintable(message));
    return 1;
}

int renderIcon(const QString& svg, int size, const QString& png) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        return fail(QStringLiteral("cannot read %1").arg(svg));
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before the drawing is blended
    // onto it.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    if (!image.save(png, "PNG")) {
        return fail(QStringLiteral("cannot write %1").arg(png));
    }
    return 0;
}

int writeDesktopEntry(const QString& templatePath, const QString& outputPath) {
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("cannot read %1").arg(templatePath));
    }
    const QStringList types = quibbet::RasterImageFormats::openableMimeTypes();
    // Stops before the output is touched, so an entry with an empty type list is not written.
    if (types.isEmpty()) {
        return fail(QStringLiteral("no raster image decoders are installed"));
    }
    QByteArray text = in.readAll();
    // The list ends with a semicolon as well as being separated by them: image/png and image/jpeg
    // become "image/png;image/jpeg;".
    text.replace("@QUIBBET_MIME_TYPES@",
                 (types.join(QLatin1Char(';')) + QLatin1Char(';')).toUtf8());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed or
    // short write leaves an earlier output as it was.
    QSaveFile out(outputPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        return fail(QStringLiteral("cannot write %1").arg(outputPath));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The program name counts too: five arguments are the program, "icon", SVG, SIZE and PNG.
    if (args.size() == 5 && args.at(1) == QStringLiteral("icon")) {
        bool ok = false;
        const int size = args.at(3).toInt(&ok);
        // Text that is not a number clears ok; zero and negative sizes parse but make no image.
        if (!ok || size <= 0) {
            return fail(QStringLiteral("bad size %1").arg(args.at(3)));
        }
        return renderIcon(args.at(2), size, args.at(4));
    }
    if (args.size() == 4 && args.at(1) == QStringLiteral("desktop")) {
        return writeDesktopEntry(args.at(2), args.at(3));
    }
    return fail(
        QStringLiteral("usage: packaging_assets icon SVG SIZE PNG | desktop TEMPLATE OUTPUT"));
}
