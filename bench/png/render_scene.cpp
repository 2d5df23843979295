/*
 * Builds a fixed list of annotations and translates such a list into ImageMagick arguments. Blur
 * patches become region operations on the input picture, and the other kinds are appended to one
 * drawing script in list order, so later ones cover earlier ones. The script refers to sticker
 * artwork by file path, so writeSceneFiles has to fill the same folder before the command is run.
 * Positions come from the same geometry helpers the annotations use, in picture pixels.
 */
#include "render_scene.h"

#include "geometry/annotation_geometry.h"
#include "geometry/sticker_note_geometry.h"
#include "stickers/sticker_catalog.h"

#include <QDir>
#include <QPainterPath>

namespace quibbet::bench {
namespace {

// Scales the colour channels from 0..1 to 0..255 and cuts off the fraction, so 0.7 becomes 178.
// Alpha stays a fraction, as rgba() expects.
QString colour(const RGBA& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(int(c.red * 255))
        .arg(int(c.green * 255))
        .arg(int(c.blue * 255))
        .arg(c.alpha);
}

// Writes the path as absolute M, L and C commands. Closed outlines need no Z here, because
// QPainterPath stores the closing edge as an ordinary element. An empty path gives an empty
// string.
QString svgPath(const QPainterPath& path)
{
    QString d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            d += QStringLiteral("M %1 %2 ").arg(e.x).arg(e.y);
        else if (e.isLineTo())
            d += QStringLiteral("L %1 %2 ").arg(e.x).arg(e.y);
        else if (e.isCurveTo()) {
            // A cubic takes three elements: this one holds the first control point, the next two
            // hold the second control point and the end point.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element to = path.elementAt(i + 2);
            d += QStringLiteral("C %1 %2 %3 %4 %5 %6 ")
                     .arg(e.x).arg(e.y).arg(c2.x).arg(c2.y).arg(to.x).arg(to.y);
            // Steps over the two data elements just read; the loop's own increment then moves to
            // the next command.
            i += 2;
        }
    }
    return d.trimmed();
}

} // namespace

std::vector<Annotation> renderScene()
{
    std::vector<Annotation> scene;
    const RGBA colours[] = {RGBA::coral(), RGBA::namedBlue(), RGBA::black(),
                            RGBA{0.2, 0.7, 0.3, 1}};
    // The patches run diagonally down the picture with radii 10, 14 and 18. The last one covers x
    // 2700 to 3400 and y 1200 to 1600.
    for (int i = 0; i < 3; ++i)
        scene.push_back(Annotation{.kind = AnnotationKind::blur,
                                   .rect = QRectF(300 + i * 1200, 200 + i * 500, 700, 400),
                                   .blurRadius = 10.0 + i * 4});
    // All stickers share the catalog's first asset, so the catalog must not be empty.
    const QString assetID = StickerCatalog::shared().assets().front().id();
    // Fills a grid of five columns and four rows. Item 19 lands in column 4, row 3, at x 3030 and
    // y 1590. Kinds repeat every 7 items and colours every 4, so a kind changes colour when it
    // returns: arrows 0, 7 and 14 take colours 0, 3 and 2.
    for (int i = 0; i < 20; ++i) {
        const double x = 150 + (i % 5) * 720;
        const double y = 150 + (i / 5) * 480;
        const RGBA c = colours[i % 4];
        switch (i % 7) {
        case 0:
            scene.push_back(Annotation{.kind = AnnotationKind::arrow, .start = {x, y},
                                       .end = {x + 500, y + 300}, .color = c, .strokeWidth = 10});
            break;
        case 1:
            scene.push_back(Annotation{.kind = AnnotationKind::arrow, .start = {x, y + 300},
                                       .end = {x + 550, y}, .color = c, .strokeWidth = 8,
                                       .arrowPathStyle = ArrowPathStyle::quadratic,
                                       .arrowHeadStyle = ArrowHeadStyle::open});
            break;
        // Lines are items 2, 9 and 16, so i % 3 gives pattern values 2, 0 and 1.
        case 2:
            scene.push_back(Annotation{.kind = AnnotationKind::line, .start = {x, y},
                                       .end = {x + 600, y + 80}, .color = c, .strokeWidth = 8,
                                       .linePattern = LinePattern(i % 3)});
            break;
        case 3:
            scene.push_back(Annotation{.kind = AnnotationKind::square,
                                       .rect = QRectF(x, y, 520, 320), .color = c,
                                       .strokeWidth = 9});
            break;
        case 4:
            scene.push_back(Annotation{.kind = AnnotationKind::circle,
                                       .rect = QRectF(x, y, 480, 300), .color = c,
                                       .strokeWidth = 9});
            break;
        case 5: {
            // Texts are items 5, 12 and 19, which again gives 2, 0 and 1. Only the plain preset
            // uses the cycling colour.
            const TextStylePreset preset = TextStylePreset(i % 3);
            scene.push_back(Annotation{.kind = AnnotationKind::text,
                                       .rect = QRectF(x, y, 560, 200),
                                       .text = "Check the totals in this column before sending",
                                       .color = preset == TextStylePreset::plain
                                                    ? c
                                                    : TextAppearance::espresso(),
                                       .fontSize = 56,
                                       .textAppearance = TextAppearance::fromPreset(preset, 56)});
            break;
        }
        // Reached when i % 7 is 6, which is items 6 and 13.
        default: {
            StickerAnnotationData data{.assetID = assetID,
                                       .artworkFrame = QRectF(x + 260, y, 220, 220),
                                       .textBoxEnabled = true,
                                       .message = "Nice work!",
                                       .noteWidth = 280,
                                       .fontSize = 40};
            // The note has to be positioned first, because the annotation's rect is computed from
            // the finished data.
            StickerNoteGeometry::positionNote(data);
            scene.push_back(Annotation{.kind = AnnotationKind::sticker,
                                       .rect = StickerNoteGeometry::paintedBounds(data),
                                       .sticker = data});
            break;
        }
        }
    }
    return scene;
}

// ImageMagick applies operations from left to right, so the result is ordered as input, blurs,
// drawing, output.
QStringList magickArguments(const std::vector<Annotation>& scene, const QString& input,
                            const QString& output, const QString& stickerFolder)
{
    QStringList args{input};
    // Blurs get a pass of their own ahead of the drawing, so they soften the picture and not the
    // annotations on top of it.
    for (const Annotation& a : scene) {
        if (a.kind != AnnotationKind::blur)
            continue;
        // Region geometry takes whole pixels, so the rect grows outwards to integer edges. The
        // first patch becomes 700x400+300+200.
        const QRect r = a.rect.toAlignedRect();
        // In 0x10 the zero lets ImageMagick pick the kernel size, and blurRadius serves as sigma.
        // +region ends the restriction so that the next operation sees the whole picture again.
        args << "-region"
             << QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y())
             << "-blur" << QStringLiteral("0x%1").arg(a.blurRadius) << "+region";
    }
    // A font file by path: ImageMagick's default font may not be installed.
    QString mvg = QStringLiteral("font '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'\n");
    for (const Annotation& a : scene) {
        // Drawing settings persist from one statement to the next, so each case must set stroke
        // and fill before it draws. This prefix does so for outlined shapes; fill none undoes the
        // fill a text or filled arrow head left behind.
        const QString stroke = QStringLiteral("stroke %1 stroke-width %2 stroke-linecap round "
                                              "stroke-linejoin round fill none\n")
                                   .arg(colour(a.color))
                                   .arg(a.strokeWidth);
        switch (a.kind) {
        case AnnotationKind::blur:
        // The benchmark's scene holds none of these.
        case AnnotationKind::step:
        case AnnotationKind::highlighter:
        case AnnotationKind::pen:
            break;
        case AnnotationKind::arrow: {
            const AnnotationGeometry::ArrowPaths p = AnnotationGeometry::paths(a);
            mvg += stroke + QStringLiteral("path '%1'\n").arg(svgPath(p.shaft));
            // A filled head is drawn without a stroke, which would make it larger by half the
            // stroke width all round. An open head uses the same pen as the shaft.
            if (a.arrowHeadStyle == ArrowHeadStyle::filled)
                mvg += QStringLiteral("stroke none fill %1 path '%2'\n")
                           .arg(colour(a.color), svgPath(p.head));
            else
                mvg += stroke + QStringLiteral("path '%1'\n").arg(svgPath(p.head));
            break;
        }
        case AnnotationKind::line: {
            // An empty pattern means a solid line; otherwise at least two entries are needed, dash
            // and gap. A dash of 0 is raised to 0.01, which the round caps turn into a dot.
            const std::vector<double> dashes = dashPattern(a.linePattern, a.strokeWidth);
            mvg += stroke;
            mvg += dashes.empty() ? QStringLiteral("stroke-dasharray none\n")
                                  : QStringLiteral("stroke-dasharray %1 %2\n")
                                        .arg(std::max(dashes[0], 0.01))
                                        .arg(dashes[1]);
            // The dash setting is cleared after the line, since the shared stroke prefix does not
            // reset it and later outlines would come out dashed.
            mvg += QStringLiteral("line %1,%2 %3,%4\nstroke-dasharray none\n")
                       .arg(a.start.x()).arg(a.start.y()).arg(a.end.x()).arg(a.end.y());
            break;
        }
        case AnnotationKind::square:
            mvg += stroke + QStringLiteral("rectangle %1,%2 %3,%4\n")
                                .arg(a.rect.left()).arg(a.rect.top())
                                .arg(a.rect.right()).arg(a.rect.bottom());
            break;
        // An ellipse is given by centre and radii, not corners. Item 4, at 3030,150 and 480 x 300,
        // becomes 3270,300 240,150.
        case AnnotationKind::circle:
            mvg += stroke + QStringLiteral("ellipse %1,%2 %3,%4 0,360\n")
                                .arg(a.rect.center().x()).arg(a.rect.center().y())
                                .arg(a.rect.width() / 2).arg(a.rect.height() / 2);
            break;
        case AnnotationKind::text: {
            const TextAppearance& t = a.textAppearance;
            // The box comes before the text so that it lies behind it. A missing fill or border is
            // written as none, and with neither there is no box. One arg() call fills both %8
            // markers, the two corner radii.
            if (t.fill || t.border)
                mvg += QStringLiteral("stroke %1 stroke-width %2 fill %3 "
                                      "roundrectangle %4,%5 %6,%7 %8,%8\n")
                           .arg(t.border ? colour(*t.border) : QStringLiteral("none"))
                           .arg(t.borderWidth)
                           .arg(t.fill ? colour(*t.fill) : QStringLiteral("none"))
                           .arg(a.rect.left()).arg(a.rect.top())
                           .arg(a.rect.right()).arg(a.rect.bottom())
                           .arg(t.cornerRadius);
            // The y coordinate is the baseline, so the font size is added to the padded top edge.
            // The text goes in last, so a marker such as %1 within it is not replaced by a later
            // arg(). At size 56 the white outline is 0.84 wide.
            mvg += QStringLiteral("stroke white stroke-width %1 fill %2 font-size %3 "
                                  "text %4,%5 '%6'\n")
                       .arg(a.fontSize * 0.015)
                       .arg(colour(a.color))
                       .arg(a.fontSize)
                       .arg(a.rect.left() + t.padding.width())
                       .arg(a.rect.top() + t.padding.height() + a.fontSize)
                       .arg(a.text);
            break;
        }
        case AnnotationKind::sticker: {
            // A sticker annotation must carry sticker data, and its asset must be in the catalog.
            const StickerAnnotationData& s = *a.sticker;
            const QRectF note = StickerNoteGeometry::noteRect(s);
            const QRectF text = StickerNoteGeometry::textRect(s);
            const QRectF art = StickerCatalog::shared().asset(s.assetID)->fullImageFrame(s.artworkFrame);
            mvg += QStringLiteral("stroke none fill rgb(255,242,224) "
                                  "roundrectangle %1,%2 %3,%4 12,12\n")
                       .arg(note.left()).arg(note.top()).arg(note.right()).arg(note.bottom());
            mvg += QStringLiteral("fill %1 font-size %2 text %3,%4 '%5'\n")
                       .arg(colour(s.messageColor)).arg(s.fontSize)
                       .arg(text.left()).arg(text.top() + s.fontSize).arg(s.message);
            // Drawn after the note and message, so the artwork lies on top where they overlap. The
            // file name must match the one writeSceneFiles uses.
            mvg += QStringLiteral("image over %1,%2 %3,%4 '%5'\n")
                       .arg(art.left()).arg(art.top()).arg(art.width()).arg(art.height())
                       .arg(QDir(stickerFolder).filePath(s.assetID + ".png"));
            break;
        }
        }
    }
    // The whole script is a single argument; its line breaks separate statements.
    args << "-draw" << mvg << output;
    return args;
}

void writeSceneFiles(const std::vector<Annotation>& scene, const QString& folder)
{
    QDir().mkpath(folder);
    // Stickers that share an asset write the same file again, with the same content.
    for (const Annotation& a : scene)
        if (a.sticker)
            StickerCatalog::shared().asset(a.sticker->assetID)->image().save(
                QDir(folder).filePath(a.sticker->assetID + ".png"));
}

} // namespace quibbet::bench
