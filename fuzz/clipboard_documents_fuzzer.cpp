// The rich clipboard item of a copy with a note. Word processors, mail
// programs and browsers read its HTML and RTF with their own readers, so the
// documents are read back here by small readers of the two formats written
// from the formats' rules, not from the code that writes them: the note must
// come back exactly (line breaks in the form each format has) and the picture
// byte for byte. The input's fields (fuzz_support.h) are the note as UTF-8
// and, optionally, eight bytes of picture width and height.

#include "fuzz_support.h"

#include "output/canvas_export.h"
#include "output/clipboard_failure.h"

#include <QMimeData>
#include <QtEndian>

#include <cctype>
#include <cmath>
#include <map>

namespace quibbet {
namespace {

// --- HTML --------------------------------------------------------------------

struct HtmlReading {
    QString bodyText; // the text of <body>, <br> as a line feed
    QStringList imageSources;
};

// A character reference after "&": the characters and how many bytes it
// took, or nothing when it is not one (the "&" then stands for itself).
std::optional<std::pair<QString, qsizetype>> characterReference(const QByteArray& text,
                                                                qsizetype at) {
    // at is the byte after the ampersand. The limit on the distance keeps a lone ampersand from
    // pairing with a semicolon far away in the text.
    const qsizetype semicolon = text.indexOf(';', at);
    if (semicolon < 0 || semicolon - at > 12)
        return std::nullopt;
    const QByteArray name = text.mid(at, semicolon - at);
    static const std::map<QByteArray, char32_t> named{
        {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", 0xA0},
    };
    char32_t code = 0;
    if (const auto found = named.find(name); found != named.end()) {
        code = found->second;
    } else if (name.startsWith('#') && name.size() > 1) {
        bool ok = false;
        const bool hex = name[1] == 'x' || name[1] == 'X';
        // The digits start after # or #x: #39 is read in base 10 and #x27 in base 16, both giving
        // 39. Missing or foreign digits leave ok false.
        code = char32_t(name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10));
        if (!ok || code > 0x10FFFF)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Counts the semicolon: for amp; the result is 4, which takes the caller from the ampersand to
    // the semicolon.
    return std::pair{QString::fromUcs4(&code, 1), semicolon + 1 - at};
}

// Plain bytes gather in run and are decoded together, since decoding them one by one would break
// multi-byte UTF-8 characters. A reference first flushes run, so the order is kept; an ampersand
// that starts none stays as a plain byte.
QString decodedText(const QByteArray& bytes) {
    QString text;
    QByteArray run;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '&') {
            if (const auto reference = characterReference(bytes, i + 1)) {
                text += QString::fromUtf8(run) + reference->first;
                run.clear();
                i += reference->second;
                continue;
            }
        }
        run += bytes[i];
    }
    return text + QString::fromUtf8(run);
}

// A scanner, not a tree builder: it steps over comments, collects text inside body and reads tags
// with their attributes. A tag other than body, br and img leaves no trace in the result, so note
// text that was not escaped goes missing and checkHtml sees a difference.
HtmlReading readHtml(QByteArray html) {
    // The input stream's line breaks come first, as in every HTML parser.
    html.replace("\r\n", "\n");
    // Runs after the CRLF pair is replaced, or one break would become two. A carriage return
    // written as a reference is decoded later and stays.
    html.replace('\r', '\n');
    HtmlReading reading;
    bool inBody = false;
    qsizetype i = 0;
    while (i < html.size()) {
        if (html.mid(i, 4) == "<!--") {
            const qsizetype end = html.indexOf("-->", i + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (html[i] != '<') {
            const qsizetype end = std::min(
                html.indexOf('<', i) < 0 ? html.size() : html.indexOf('<', i), html.size());
            if (inBody)
                reading.bodyText += decodedText(html.mid(i, end - i));
            i = end;
            continue;
        }
        // A tag: its name, then attributes whose values may be quoted.
        ++i;
        const bool closing = i < html.size() && html[i] == '/';
        if (closing)
            ++i;
        QByteArray name;
        while (i < html.size() &&
               (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '!'))
            name += char(std::tolower(static_cast<unsigned char>(html[i++])));
        std::map<QByteArray, QString> attributes;
        // Each pass consumes at least one byte, a separator, a key or an equals sign, so the loop
        // ends on malformed tags too.
        while (i < html.size() && html[i] != '>') {
            if (std::isspace(static_cast<unsigned char>(html[i])) || html[i] == '/') {
                ++i;
                continue;
            }
            QByteArray key;
            while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) &&
                   html[i] != '=' && html[i] != '>')
                key += char(std::tolower(static_cast<unsigned char>(html[i++])));
            QByteArray value;
            if (i < html.size() && html[i] == '=') {
                ++i;
                // A quoted value may hold spaces and closing angle brackets; an unquoted one ends
                // at either. Without its closing quote a value runs to the end of the input.
                if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                    const char quote = html[i++];
                    const qsizetype end = html.indexOf(quote, i);
                    value = html.mid(i, (end < 0 ? html.size() : end) - i);
                    i = end < 0 ? html.size() : end + 1;
                } else {
                    while (i < html.size() && !std::isspace(static_cast<unsigned char>(html[i])) &&
                           html[i] != '>')
                        value += html[i++];
                }
            }
            attributes[key] = decodedText(value);
        }
        // Steps over the closing bracket. When the input ends inside a tag, i goes one past the
        // end, which the loop condition accepts.
        ++i;
        if (name == "body")
            inBody = !closing;
        else if (inBody && name == "br" && !closing)
            reading.bodyText += QLatin1Char('\n');
        else if (name == "img" && !closing)
            reading.imageSources << attributes["src"];
    }
    return reading;
}

// Refuses lengths that are not a multiple of 4, foreign characters, data after padding and more
// than two padding signs; line breaks count as foreign. TQ== gives the values 19 and 16, so 12
// bits: the upper 8 make 77, the letter M, and the other 4 are dropped.
std::optional<QByteArray> base64Decoded(const QString& text) {
    static const QByteArray alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    if (text.size() % 4 != 0)
        return std::nullopt;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    int padding = 0;
    for (const QChar c : text) {
        if (c == u'=') {
            ++padding;
            continue;
        }
        const qsizetype value = c.unicode() < 0x80 ? alphabet.indexOf(char(c.unicode())) : -1;
        if (value < 0 || padding > 0)
            return std::nullopt;
        buffer = (buffer << 6) | quint32(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += char((buffer >> bits) & 0xFF);
        }
    }
    if (padding > 2)
        return std::nullopt;
    return bytes;
}

// --- RTF ---------------------------------------------------------------------

struct RtfReading {
    QString text; // the body text, \par as a line feed and \line as U+2028
    QByteArray picture;
    std::map<QByteArray, qint64> pictureWords;
    int pictures = 0;
    bool complete = false; // the outer group closed exactly at the end
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Walks the bytes once with a stack of states. Four things may come next: a brace, a control word,
// a control symbol or a plain byte; raw line breaks are passed over. complete stays false unless
// the closing brace of the outer group is the last byte.
RtfReading readRtf(const QByteArray& rtf) {
    struct State {
        bool skip = false;    // inside a destination that is not body text
        bool picture = false; // inside \pict
        int unicodeSkip = 1;  // \ucN
    };
    static const QByteArrayList destinations{"fonttbl", "colortbl", "stylesheet", "info",
                                             "pict",    "header",   "footer",     "field",
                                             "fldinst", "object"};
    RtfReading reading;
    std::vector<State> stack;
    State state;
    // True from an opening brace until the next word, symbol or text: only there does a word name
    // a destination.
    bool groupStart = false;
    int pendingSkip = 0;
    int pictureNibble = -1;

    const auto emit = [&](QChar c) {
        if (state.skip)
            return;
        reading.text += c;
    };
    const auto emitSkippable = [&](QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        emit(c);
    };

    qsizetype i = 0;
    if (!rtf.startsWith("{\\rtf1"))
        return reading;
    while (i < rtf.size()) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(state);
            groupStart = true;
            pendingSkip = 0;
            ++i;
            continue;
        }
        if (c == '}') {
            if (stack.empty())
                return reading;
            state = stack.back();
            stack.pop_back();
            groupStart = false;
            pendingSkip = 0;
            ++i;
            if (stack.empty()) {
                reading.complete = i == rtf.size();
                return reading;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size() && isLetter(rtf[i + 1])) {
            QByteArray word;
            ++i;
            while (i < rtf.size() && isLetter(rtf[i]))
                word += rtf[i++];
            std::optional<qint64> parameter;
            if (i < rtf.size() &&
                (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i])))) {
                const bool negative = rtf[i] == '-';
                if (negative)
                    ++i;
                qint64 value = 0;
                while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
                    // The cap keeps a long run of digits from overflowing, as 2 to the power 40
                    // times 10 still fits; any 32-bit picture size stays far below it and is
                    // exact.
                    value = std::min<qint64>(value * 10 + (rtf[i] - '0'), qint64(1) << 40);
                    ++i;
                }
                parameter = negative ? -value : value;
            }
            // One space ends a control word and belongs to it; a second one is text. Without this
            // each word would add a space to the note.
            if (i < rtf.size() && rtf[i] == ' ')
                ++i;
            if (groupStart && destinations.contains(word)) {
                state.skip = true;
                state.picture = word == "pict";
                if (state.picture)
                    ++reading.pictures;
            }
            groupStart = false;
            if (state.picture && parameter)
                reading.pictureWords[word] = *parameter;
            if (word == "uc" && parameter) {
                state.unicodeSkip = int(std::max<qint64>(0, *parameter));
            } else if (word == "u" && parameter) {
                const qint64 unit = *parameter < 0 ? *parameter + 65536 : *parameter;
                emit(QChar(char16_t(unit)));
                pendingSkip = state.unicodeSkip;
            } else if (word == "par") {
                emit(QLatin1Char('\n'));
            } else if (word == "line") {
                emit(QChar(u'\u2028'));
            } else if (word == "tab") {
                emit(QLatin1Char('\t'));
            }
            continue;
        }
        if (c == '\\' && i + 1 < rtf.size()) {
            const char symbol = rtf[i + 1];
            i += 2;
            if (symbol == '*' && groupStart) {
                // Marks a destination that a reader may ignore; it is skipped with all its nested
                // groups, which copy the flag.
                state.skip = true;
            } else if (symbol == '\\' || symbol == '{' || symbol == '}') {
                emitSkippable(QLatin1Char(symbol));
            } else if (symbol == '\'' && i + 1 < rtf.size() && hexValue(rtf[i]) >= 0 &&
                       hexValue(rtf[i + 1]) >= 0) {
                // The byte is taken as the code point of the same number, so \'e9 gives U+00E9.
                emitSkippable(QChar(char16_t(hexValue(rtf[i]) * 16 + hexValue(rtf[i + 1]))));
                i += 2;
            } else if (symbol == '~') {
                emit(QChar(u'\u00A0'));
            } else if (symbol == '_') {
                emit(QChar(u'\u2011'));
            } else if (symbol == '\n' || symbol == '\r') {
                emit(QLatin1Char('\n'));
            }
            groupStart = false;
            continue;
        }
        groupStart = false;
        ++i;
        if (state.picture) {
            const int nibble = hexValue(c);
            if (nibble >= 0) {
                // Digits pair up as high then low: 8 and 9 make 137. Other bytes, such as spaces,
                // are passed over.
                if (pictureNibble < 0) {
                    pictureNibble = nibble;
                } else {
                    reading.picture += char(pictureNibble * 16 + nibble);
                    pictureNibble = -1;
                }
            }
            continue;
        }
        // Plain text is in the document's code page; only ASCII is the same
        // in every reading.
        emitSkippable(QChar(char16_t(static_cast<unsigned char>(c))));
    }
    return reading;
}

// --- The checks ----------------------------------------------------------------

constexpr qint64 twipsPerPixel = 15;
// At 15 twips per pixel this is 624 pixels, the widest picture shown at full size.
constexpr qint64 textWidthTwips = 9360; // 6.5 inches

// Only a PNG's beginning: signature and header with the wanted size, no image data. The bytes
// behind it include braces, a backslash, a space, NUL and 0xFF, so a picture copied into the RTF
// without encoding would not read back.
QByteArray pngWithSize(quint32 width, quint32 height) {
    QByteArray header(8, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    return fuzz::literalBytes("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR") + header +
           fuzz::literalBytes("\x08\x06\0\0\0\x12\x34\x56\x78{}\\ \0\xFF");
}

QString describe(const QString& note) {
    return QStringLiteral("note \"") + fuzz::shown(note) + QLatin1Char('"');
}

void checkHtml(const QByteArray& png, const QString& note) {
    const HtmlReading reading = readHtml(CanvasExport::htmlDocument(png, note));
    QString expected = note;
    // The pair goes first, or a CRLF would count as two breaks. In HTML the three kinds of break
    // are one and the same.
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Two breaks separate the picture from the note.
    QUIBBET_FUZZ_CHECK(reading.bodyText == QStringLiteral("\n\n") + expected,
                       describe(note) + QStringLiteral(" reads back from HTML as \"") +
                           fuzz::shown(reading.bodyText) + QLatin1Char('"'));
    QUIBBET_FUZZ_CHECK(reading.imageSources.size() == 1, describe(note));
    const QString prefix = QStringLiteral("data:image/png;base64,");
    const QString source = reading.imageSources.value(0);
    QUIBBET_FUZZ_CHECK(source.startsWith(prefix) && base64Decoded(source.mid(prefix.size())) == png,
                       describe(note) + QStringLiteral(": the HTML picture differs"));
}

void checkRtf(const QByteArray& png, const QString& note, quint32 width, quint32 height) {
    QByteArray rtf;
    try {
        rtf = CanvasExport::rtfDocument(png, note);
    } catch (const ClipboardFailure&) {
        // pngWithSize always supplies a PNG header, so a refusal counts as a failure here and not
        // as a valid answer.
        fuzz::fail("the RTF of a PNG was refused", describe(note));
    }
    const RtfReading reading = readRtf(rtf);
    QUIBBET_FUZZ_CHECK(reading.complete, describe(note) + QStringLiteral(": unbalanced RTF"));
    QString expected = note;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    expected.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The paragraph separator comes back from \par as a line feed; U+2028 has its own word, \line,
    // and stays as it is.
    expected.replace(QChar(u'\u2029'), QLatin1Char('\n'));
    // Three paragraph breaks separate the picture from the note.
    QUIBBET_FUZZ_CHECK(reading.text == QStringLiteral("\n\n\n") + expected,
                       describe(note) + QStringLiteral(" reads back from RTF as \"") +
                           fuzz::shown(reading.text) + QLatin1Char('"'));

    QUIBBET_FUZZ_CHECK(reading.pictures == 1 && reading.picture == png,
                       describe(note) + QStringLiteral(": the RTF picture differs"));
    const auto word = [&](const char* name) {
        const auto found = reading.pictureWords.find(name);
        // Minus 1 cannot equal an unsigned size, so a missing word fails even for a picture of
        // width 0.
        return found == reading.pictureWords.end() ? qint64(-1) : found->second;
    };
    const QString size = QStringLiteral("%1 x %2: ").arg(width).arg(height);
    QUIBBET_FUZZ_CHECK(
        word("picw") == qint64(width) && word("pich") == qint64(height),
        size + QStringLiteral("\\picw %1 \\pich %2").arg(word("picw")).arg(word("pich")));
    // The picture shows at its pixel size on a standard screen, but never
    // wider than the text of a page; the height keeps the aspect ratio.
    const qint64 goalWidth = word("picwgoal");
    const qint64 goalHeight = word("pichgoal");
    const QString goals =
        size + QStringLiteral("\\picwgoal %1 \\pichgoal %2").arg(goalWidth).arg(goalHeight);
    // The product is taken in 64 bits, as a width near the 32-bit limit would overflow. 624 pixels
    // make exactly 9360 and still fit; 625 make 9375 and go to the other branch.
    if (qint64(width) * twipsPerPixel <= textWidthTwips) {
        QUIBBET_FUZZ_CHECK(goalWidth == qint64(width) * twipsPerPixel &&
                               goalHeight == qint64(height) * twipsPerPixel,
                           goals);
    } else {
        // Within one twip of the exact height, whichever way it was rounded.
        const qint64 exact = qint64(height) * textWidthTwips;
        // Multiplied out instead of divided: for 625 by 3 the exact height is 28080 / 625 =
        // 44.928, so 44 (off by 580) and 45 (off by 45) pass, both within 625. long double holds
        // the product, which could exceed 64 bits if the document names a huge height.
        QUIBBET_FUZZ_CHECK(goalWidth == textWidthTwips &&
                               std::abs(static_cast<long double>(goalHeight) * width - exact) <=
                                   static_cast<long double>(width),
                           goals);
    }
}

void checkItem(const QByteArray& png, const QString& note) {
    const std::unique_ptr<QMimeData> item = CanvasExport::clipboardItem(png, note);
    QUIBBET_FUZZ_CHECK(item->data(QStringLiteral("image/png")) == png, describe(note));
    // The picture is offered for every note, the four text formats exactly when hasNote says so; a
    // format left over from an empty note fails as much as a missing one.
    const bool rich = CanvasExport::hasNote(note);
    for (const char* format : {"text/rtf", "text/html", "text/plain;charset=utf-8", "text/plain"})
        QUIBBET_FUZZ_CHECK(item->hasFormat(QString::fromLatin1(format)) == rich,
                           describe(note) + QStringLiteral(": ") + QString::fromLatin1(format));
    if (rich)
        QUIBBET_FUZZ_CHECK(item->data(QStringLiteral("text/plain;charset=utf-8")) == note.toUtf8(),
                           describe(note));
}

void check(const std::vector<QByteArray>& fields) {
    // Invalid UTF-8 becomes U+FFFD here, so the checks compare against the decoded note and not
    // the raw input. fields must hold at least one entry.
    const QString note = QString::fromUtf8(fields[0]);
    // Small enough by default that the page width does not come into it.
    quint32 width = 320;
    quint32 height = 240;
    // A shorter second field leaves the default size. Any 32-bit values are allowed, 0 too, since
    // pngWithSize only writes them into the header.
    if (fields.size() > 1 && fields[1].size() >= 8) {
        width = qFromBigEndian<quint32>(fields[1].constData());
        height = qFromBigEndian<quint32>(fields[1].constData() + 4);
    }
    const QByteArray png = pngWithSize(width, height);
    checkHtml(png, note);
    checkRtf(png, note, width, height);
    checkItem(png, note);
}

QByteArray sizeField(quint32 width, quint32 height) {
    QByteArray bytes(8, '\0');
    qToBigEndian(width, bytes.data());
    qToBigEndian(height, bytes.data() + 4);
    return bytes;
}

std::vector<fuzz::Seed> seeds() {
    // Covers escapes of both formats, each kind of line break, an emoji, control bytes, a blank
    // and an empty note, and sizes on both sides of the 624 pixel limit.
    const std::vector<QByteArray> inputs = {
        "Plain note",
        "a & b < c > d \"quoted\" 'single' &amp; &#39; &lt;",
        "back\\slash {braces} }{ \\par \\u1234?",
        "tab\there\r\nCRLF\rCR\nLF\r\r\n\n",
        "\xE2\x80\xA8line separator\xE2\x80\xA9paragraph separator",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xE4\xB8\xAD\xEF\xBF\xBD",
        fuzz::literalBytes("nul\0inside\x01\x1F\x7F"),
        "   \t\n  ",
        "",
        "<br><script>alert(1)</script><!-- x -->",
        fuzz::joinedFields({"wide screenshot", sizeField(2560, 1600)}),
        fuzz::joinedFields({"narrow", sizeField(624, 100)}),
        fuzz::joinedFields({"one pixel past", sizeField(625, 3)}),
        fuzz::joinedFields({"huge", sizeField(0xFFFFFFFF, 0xFFFFFFFF)}),
        fuzz::joinedFields({"empty", sizeField(0, 0)}),
    };
    std::vector<fuzz::Seed> result;
    int n = 0;
    for (const QByteArray& input : inputs)
        result.push_back({QStringLiteral("clipboard-%1").arg(++n), input});
    return result;
}

} // namespace
} // namespace quibbet

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    quibbet::fuzz::initialize((*argv)[0], quibbet::fuzz::Application::gui, quibbet::seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A finding is reported by the checks themselves, not by the return value; libFuzzer expects
    // 0.
    quibbet::check(quibbet::fuzz::fields(data, size, 2));
    return 0;
}
