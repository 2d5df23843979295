// The clipboard representations of an export: HTML with the PNG inline, RTF
// with the PNG embedded (the rich item word processors paste), plain text and
// the PNG itself.
#include "output/canvas_export.h"

#include "output/clipboard_failure.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QtEndian>

#include <algorithm>

namespace quibbet::CanvasExport {

namespace {

const QString mimeRtf = QStringLiteral("text/rtf");
const QString mimeHtml = QStringLiteral("text/html");
const QString mimeUtf8Text = QStringLiteral("text/plain;charset=utf-8");
const QString mimeText = QStringLiteral("text/plain");
const QString mimePng = QStringLiteral("image/png");

// Twips per pixel at 96 dpi, so the picture pastes at its pixel size on a
// standard-density screen.
constexpr int twipsPerPixel = 15;
// The text width of a letter or A4 page with one-inch margins, 6.5 inches: a
// wider picture is shown scaled down to it so it pastes within the page.
constexpr quint64 maxDisplayWidthTwips = 9360;
constexpr int hexCharsPerLine = 128;

struct PixelSize {
    quint32 width = 0;
    quint32 height = 0;
};

// Reads the size from the IHDR chunk, which a PNG must start with; no decode.
std::optional<PixelSize> pngPixelSize(const QByteArray& png) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (png.size() < 24 || !png.startsWith(signature) || png.mid(12, 4) != "IHDR")
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const uchar*>(png.constData());
    return PixelSize{qFromBigEndian<quint32>(bytes + 16), qFromBigEndian<quint32>(bytes + 20)};
}

// The displayed size in twips: the pixel size at 96 dpi, scaled down to the
// text width when wider, keeping the aspect ratio.
struct TwipSize {
    quint64 width = 0;
    quint64 height = 0;
};

TwipSize displaySizeTwips(PixelSize pixels) {
    const quint64 width = quint64(pixels.width) * twipsPerPixel;
    const quint64 height = quint64(pixels.height) * twipsPerPixel;
    if (width <= maxDisplayWidthTwips)
        return {width, height};
    const quint64 scaled =
        (quint64(pixels.height) * maxDisplayWidthTwips + pixels.width / 2) / pixels.width;
    return {maxDisplayWidthTwips, pixels.height == 0 ? 0 : std::max<quint64>(scaled, 1)};
}

// The family the desktop uses for text, which every reader on this desktop
// has; without a GUI application (command-line tools) fontconfig's generic
// name.
QString desktopTextFontFamily() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        const QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        if (!family.isEmpty())
            return family;
    }
    return QStringLiteral("sans-serif");
}

// The picture data as lowercase hex in lines of 128 digits, written straight
// into the document: a screenshot's PNG runs to megabytes, and the copy
// command waits for this on the main thread.
void appendHexLines(QByteArray& out, const QByteArray& bytes) {
    constexpr qsizetype bytesPerLine = hexCharsPerLine / 2;
    static constexpr char digits[] = "0123456789abcdef";
    const qsizetype lines = (bytes.size() + bytesPerLine - 1) / bytesPerLine;
    const qsizetype start = out.size();
    out.resize(start + bytes.size() * 2 + lines);
    char* at = out.data() + start;
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        *at++ = digits[in[i] >> 4];
        *at++ = digits[in[i] & 0x0f];
        if ((i + 1) % bytesPerLine == 0 || i + 1 == bytes.size())
            *at++ = '\n';
    }
}

void appendRtfEscaped(QByteArray& out, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r' || c == u'\n' || c == u'\u2029') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            out += "\\par\n";
        } else if (c == u'\u2028') {
            out += "\\line\n";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // RTF's \u takes a signed 16-bit number; characters beyond the BMP
            // go out as their two surrogates, which readers recombine. The
            // "?" is the fallback that \uc1 tells readers to skip.
            out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + '?';
        }
    }
}

// A font table entry's name: the name ends at ";" and control characters have
// no place in it, so both are left out; the rest is escaped like text.
void appendRtfFontName(QByteArray& out, const QString& family) {
    QString name;
    for (QChar c : family) {
        if (c != u';' && c.unicode() >= 0x20 && c.unicode() != 0x7f && c != u'\u2028' &&
            c != u'\u2029')
            name += c;
    }
    name = name.trimmed();
    appendRtfEscaped(out, name.isEmpty() ? QStringLiteral("sans-serif") : name);
}

} // namespace

QString htmlEscaped(const QString& note) {
    QString escaped = note;
    // The ampersand first, so the entities of later steps stay as they are.
    escaped.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    escaped.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    escaped.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    escaped.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    escaped.replace(QStringLiteral("'"), QStringLiteral("&#39;"));
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    escaped.replace(QStringLiteral("\r"), QStringLiteral("\n"));
    escaped.replace(QStringLiteral("\n"), QStringLiteral("<br>"));
    return escaped;
}

QByteArray htmlDocument(const QByteArray& png, const QString& note) {
    QByteArray html;
    html += "<!doctype html><html><head><meta charset=\"utf-8\"></head><body>";
    html += "<div><img alt=\"Annotated canvas\" src=\"data:image/png;base64,";
    html += png.toBase64();
    html += "\"></div>";
    html += "<br><br>";
    html += "<div style=\"margin-top:16px;white-space:pre-wrap;font-family:sans-serif;"
            "font-size:14px\">";
    html += htmlEscaped(note).toUtf8();
    html += "</div>";
    html += "</body></html>";
    return html;
}

QByteArray rtfDocument(const QByteArray& png, const QString& note) {
    return rtfDocument(png, note, desktopTextFontFamily());
}

QByteArray rtfDocument(const QByteArray& png, const QString& note, const QString& fontFamily) {
    const std::optional<PixelSize> size = pngPixelSize(png);
    if (!size)
        throw ClipboardFailure();
    const TwipSize display = displaySizeTwips(*size);

    QByteArray rtf;
    rtf.reserve(png.size() * 2 + png.size() / (hexCharsPerLine / 2) + note.size() * 8 + 512);
    rtf += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
           "{\\fonttbl{\\f0\\fswiss\\fcharset0 ";
    appendRtfFontName(rtf, fontFamily);
    rtf += ";}}\n"
           "{\\colortbl;\\red0\\green0\\blue0;}\n"
           "\\pard\\plain\n";
    rtf += "{\\pict\\pngblip\\picw" + QByteArray::number(size->width) + "\\pich" +
           QByteArray::number(size->height) + "\\picwgoal" + QByteArray::number(display.width) +
           "\\pichgoal" + QByteArray::number(display.height) + "\n";
    appendHexLines(rtf, png);
    rtf += "}";
    // The three line breaks and the note carry the note's font: 14 pt, black.
    rtf += "\\f0\\fs28\\cf1\\par\n\\par\n\\par\n";
    appendRtfEscaped(rtf, note);
    rtf += "}";
    return rtf;
}

std::unique_ptr<QMimeData> clipboardItem(const QByteArray& png, const QString& note) {
    auto item = std::make_unique<QMimeData>();
    if (hasNote(note)) {
        item->setData(mimeRtf, rtfDocument(png, note));
        item->setData(mimeHtml, htmlDocument(png, note));
        const QByteArray text = note.toUtf8();
        item->setData(mimeUtf8Text, text);
        // Plain "text/plain" too: X11 clients asking for UTF8_STRING reach it.
        item->setData(mimeText, text);
        item->setData(mimePng, png);
        return item;
    }
    item->setData(mimePng, png);
    const QImage image = QImage::fromData(png, "PNG");
    if (!image.isNull())
        item->setImageData(image);
    return item;
}

std::unique_ptr<QMimeData> noteClipboardItem(const QString& note) {
    auto item = std::make_unique<QMimeData>();
    const QByteArray text = note.toUtf8();
    item->setData(mimeUtf8Text, text);
    item->setData(mimeText, text);
    return item;
}

} // namespace quibbet::CanvasExport
