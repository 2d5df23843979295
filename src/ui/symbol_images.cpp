/*
 * Turns a dotted symbol name into a tinted square image, a drawing on a painter or an icon. All
 * three routes end in image(), which checks the name, then looks for the tinted raster in one
 * cache and the untinted raster in a second, rendering the SVG only when both miss. paint() and
 * the icon engine just choose side, colour and pixel ratio before calling it. Both caches are
 * function statics shared by all callers, and code that reads the resources calls
 * registerSymbolResources() first.
 */
#include "ui/symbol_images.h"

#include "ui/raster_cache.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <memory>

// The symbols are compiled into quibbet_resources; naming the initialiser here
// keeps them in every program that reaches them through this library.
static void registerSymbolResources() {
    // The macro declares an external function, so it has to be expanded outside any namespace.
    Q_INIT_RESOURCE(symbols);
}

namespace quibbet::SymbolImages {

namespace {

const QString prefix = QStringLiteral(":/QuibbetSymbols/");

// Names are dotted lower-case words; anything else (a path, say) is unknown.
bool wellFormed(QStringView name) {
    if (name.isEmpty() || name.startsWith(u'.') || name.endsWith(u'.')) {
        return false;
    }
    for (const QChar c : name) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'.')) {
            return false;
        }
    }
    return true;
}

// An empty result marks a malformed name, which callers test before touching the resources;
// "trash" gives ":/QuibbetSymbols/trash.svg".
QString pathOf(QStringView name) {
    if (!wellFormed(name)) {
        return {};
    }
    return prefix + name.toString() + QStringLiteral(".svg");
}

// Turns black-on-transparent art into `colour` with coverage = alpha x ink
// darkness, so white strokes drawn over black fills become holes.
void tint(QImage& art, const QColor& colour) {
    const QColor rgb = colour.toRgb();
    const double alpha = rgb.alphaF();
    for (int y = 0; y < art.height(); ++y) {
        // The non-const scanLine() detaches the image, so tinting leaves the untinted copy held by
        // the artwork cache unchanged.
        auto* line = reinterpret_cast<QRgb*>(art.scanLine(y));
        for (int x = 0; x < art.width(); ++x) {
            const QRgb pixel = line[x];
            const int a = qAlpha(pixel);
            // A fully transparent pixel is already right, and skipping it avoids dividing by zero
            // below.
            if (a == 0) {
                continue;
            }
            // Premultiplied: the unpremultiplied lightness is grey / alpha.
            const double lightness = std::clamp(qGray(pixel) / static_cast<double>(a), 0.0, 1.0);
            const double coverage = a / 255.0 * (1 - lightness) * alpha;
            const int c = static_cast<int>(std::lround(coverage * 255));
            // Channels are scaled by c because the format is premultiplied: half-covered black (a
            // = 128) under an opaque colour with red 200 gives c = 128 and red 100.
            line[x] = qRgba(rgb.red() * c / 255, rgb.green() * c / 255, rgb.blue() * c / 255, c);
        }
    }
}

class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor colour) : name_(std::move(name)), colour_(colour) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor colour = colour_;
        if (mode == QIcon::Disabled) {
            colour.setAlphaF(colour.alphaF() * 0.5f);
        }
        // Qualified because the member paint() hides the namespace function of the same name.
        SymbolImages::paint(*painter, name_, rect, colour);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        QColor colour = colour_;
        if (mode == QIcon::Disabled) {
            colour.setAlphaF(colour.alphaF() * 0.5f);
        }
        // The shorter side wins, so a 24 by 16 request yields a 16 by 16 symbol.
        const double side = std::min(size.width(), size.height());
        return QPixmap::fromImage(image(name_, side, colour, scale));
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(name_, colour_); }

private:
    QString name_;
    QColor colour_;
};

} // namespace

QStringList names() {
    registerSymbolResources();
    QStringList result;
    for (const QString& file :
         QDir(prefix).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name)) {
        result.append(file.chopped(4));
    }
    return result;
}

bool contains(QStringView name) {
    registerSymbolResources();
    const QString path = pathOf(name);
    return !path.isEmpty() && QFile::exists(path);
}

QImage image(QStringView name, double size, const QColor& colour, qreal devicePixelRatio) {
    registerSymbolResources();
    const QString path = pathOf(name);
    // The negated comparisons also reject NaN, which a plain "<= 0" would let through.
    if (path.isEmpty() || !(size > 0) || !(devicePixelRatio > 0) || !std::isfinite(size) ||
        !std::isfinite(devicePixelRatio)) {
        return {};
    }
    // Rounds to whole pixels with a floor of one: 13 at ratio 1.5 is 19.5, so 20 pixels.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * devicePixelRatio)));
    // Buttons repaint their symbol on every frame of a hover fade: the SVG is
    // read and rasterised once per pixel size, and tinted once per colour.
    static RasterCache artwork(256);
    static RasterCache tinted(1024);
    const QString artKey = path + QLatin1Char('@') + QString::number(pixels);
    // The ratio belongs in the key because the stored image carries it: 16 at 2x and 32 at 1x
    // share one 32-pixel artwork but need separate tinted entries.
    const QString key = artKey + QLatin1Char('#') +
                        QString::number(static_cast<quint64>(colour.rgba64()), 16) +
                        QLatin1Char('x') + QString::number(devicePixelRatio, 'g', 17);
    return tinted.get(key, [&] {
        QImage art = artwork.get(artKey, [&]() -> QImage {
            QSvgRenderer renderer(path);
            if (!renderer.isValid()) {
                return {};
            }
            QImage raster(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            raster.fill(Qt::transparent);
            QPainter painter(&raster);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, pixels, pixels));
            return raster;
        });
        // A null result is not cached, so a failed load is tried again on the next call.
        if (art.isNull()) {
            return art;
        }
        tint(art, colour);
        art.setDevicePixelRatio(devicePixelRatio);
        return art;
    });
}

void paint(QPainter& painter, QStringView name, const QRectF& rect, const QColor& colour) {
    const double side = std::min(rect.width(), rect.height());
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // A scaled painter needs more pixels: side 16 at ratio 2 and scale 1.5 is rendered at 48. The
    // absolute value keeps a mirrored painter's factor positive, as image() requires.
    const double scale = std::max(std::abs(painter.worldTransform().m11()), 1e-6);
    const QImage art = image(name, side, colour, ratio * scale);
    if (art.isNull()) {
        return;
    }
    const QRectF target(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, art);
    painter.restore();
}

QIcon icon(QStringView name, const QColor& colour) {
    // The QIcon takes ownership of the engine, and toString() copies the name so that the icon can
    // outlive the caller's view.
    return QIcon(new SymbolIconEngine(name.toString(), colour));
}

} // namespace quibbet::SymbolImages
