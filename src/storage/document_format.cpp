/*
 * Turns an EditableDocument into JSON text and back. Writing builds a JSON tree from one helper
 * per type and dumps it; reading bounds and parses the text, then rebuilds the same types through
 * small field readers that check presence, type and range. The first failed check throws, so a
 * caller gets a complete document or none. The two directions must agree on key names and on the
 * tables of case names, so a change to one side needs its match on the other.
 */
#include "storage/document_format.h"

#include "document/annotation.h"

#include <QUuid>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <set>
#include <string_view>
#include <utility>

namespace quibbet::DocumentFormat {

namespace {

using nlohmann::json;

[[noreturn]] void damaged() {
    throw DocumentFormatError(DocumentFormatError::Kind::damaged,
                              QString::fromUtf8(damagedMessage));
}

// Throws when the condition fails, so code after a call may rely on it, for example by
// dereferencing an optional it has just checked.
void require(bool condition) {
    if (!condition) {
        damaged();
    }
}

// The head style and the font weight have no raw values of their own; the
// file names them by their case names.
constexpr std::array<std::pair<ArrowHeadStyle, std::string_view>, 2> headStyleNames{{
    {ArrowHeadStyle::filled, "filled"},
    {ArrowHeadStyle::open, "open"},
}};
constexpr std::array<std::pair<AnnotationFontWeight, std::string_view>, 2> fontWeightNames{{
    {AnnotationFontWeight::regular, "regular"},
    {AnnotationFontWeight::bold, "bold"},
}};

// A value missing from the table gives an empty string, which caseNameField refuses on reading. A
// new enumerator therefore needs its table entry before it can be stored.
template <class E, std::size_t N>
std::string caseName(const std::array<std::pair<E, std::string_view>, N>& names, E value) {
    for (const auto& [candidate, name] : names) {
        if (candidate == value) {
            return std::string(name);
        }
    }
    return {};
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// nlohmann makes an object, not an array, of a braced list whose items are all pairs starting with
// a string. The helpers below rely on this too.
json pointJson(QPointF p) {
    return {{"x", p.x()}, {"y", p.y()}};
}
json sizeJson(QSizeF s) {
    return {{"width", s.width()}, {"height", s.height()}};
}
json rectJson(const QRectF& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

// The colour text when it stands for the colour exactly (every palette
// colour does); the components otherwise, so that no colour changes on the
// way through a file.
json colourJson(const RGBA& colour) {
    const QString hex = colour.hexString();
    // fromHex returns an optional, so a text it cannot parse also compares unequal and falls
    // through to the components. The reader tells the two forms apart by JSON type, string or
    // object.
    if (RGBA::fromHex(hex) == colour) {
        return utf8(hex);
    }
    return {{"red", colour.red},
            {"green", colour.green},
            {"blue", colour.blue},
            {"alpha", colour.alpha}};
}

json appearanceJson(const TextAppearance& a) {
    json out = {{"preset", utf8(rawValue(a.preset))},
                {"fontWeight", caseName(fontWeightNames, a.fontWeight)},
                {"borderWidth", a.borderWidth},
                {"cornerRadius", a.cornerRadius},
                {"padding", sizeJson(a.padding)},
                {"outlinesText", a.outlinesText},
                {"shadowsText", a.shadowsText}};
    // An unset fill or border is left out rather than written as null: optionalColourField takes a
    // missing key as unset but refuses null.
    if (a.fill) {
        out["fill"] = colourJson(*a.fill);
    }
    if (a.border) {
        out["border"] = colourJson(*a.border);
    }
    return out;
}

json stickerJson(const StickerAnnotationData& s) {
    return {{"assetID", utf8(s.assetID)},
            {"artworkFrame", rectJson(s.artworkFrame)},
            {"textBoxEnabled", s.textBoxEnabled},
            {"notePosition", utf8(rawValue(s.notePosition))},
            {"message", utf8(s.message)},
            {"messageColor", colourJson(s.messageColor)},
            {"noteOrigin", pointJson(s.noteOrigin)},
            {"noteWidth", s.noteWidth},
            {"fontSize", s.fontSize}};
}

// Keys for optional parts are written only when there is something to store, and annotationFrom
// leaves an absent one at its default. The reader takes sticker data, points and a step number
// only with the sticker, pen and step kinds, so an annotation of any other kind must carry none of
// them to be read back.
json annotationJson(const Annotation& a) {
    json out = {{"id", utf8(a.id.toString(QUuid::WithoutBraces))},
                {"kind", utf8(rawValue(a.kind))},
                {"rect", rectJson(a.rect)},
                {"start", pointJson(a.start)},
                {"end", pointJson(a.end)},
                {"text", utf8(a.text)},
                {"color", colourJson(a.color)},
                {"strokeWidth", a.strokeWidth},
                {"linePattern", utf8(rawValue(a.linePattern))},
                {"blurRadius", a.blurRadius},
                {"fontSize", a.fontSize},
                {"arrowPathStyle", utf8(rawValue(a.arrowPathStyle))},
                {"arrowHeadStyle", caseName(headStyleNames, a.arrowHeadStyle)},
                {"textAppearance", appearanceJson(a.textAppearance)}};
    if (a.arrowControlPoint) {
        out["arrowControlPoint"] = pointJson(*a.arrowControlPoint);
    }
    if (a.sticker) {
        out["sticker"] = stickerJson(*a.sticker);
    }
    if (!a.points.empty()) {
        json points = json::array();
        for (const QPointF p : a.points) {
            points.push_back(pointJson(p));
        }
        out["points"] = std::move(points);
    }
    // Zero stands for no number and is left out, so it reads back as the default of a fresh
    // Annotation.
    if (a.stepNumber != 0) {
        out["stepNumber"] = a.stepNumber;
    }
    return out;
}

// --- Reading -----------------------------------------------------------------

// nlohmann's parser descends recursively; a file of nothing but brackets
// must not reach deep enough to exhaust the stack.
bool nestingWithin(QByteArrayView text, int limit) {
    // One pass tracks the current depth without recursion. Brackets inside strings do not count,
    // so quotes and backslashes must be followed: in ["\"]"] the escaped quote does not end the
    // string, the bracket after it is skipped, and the depth never passes 1. Malformed text may
    // still return true, since the parser judges it later. An unmatched closer can push the count
    // below zero, but the parser stops at that closer and never descends into what follows.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// find returns end() on a value that is not an object, so a wrong type fails here just like a
// missing key. The reference points into the parsed tree and is valid only while that tree lives.
const json& field(const json& object, const char* key) {
    const auto found = object.find(key);
    require(found != object.end());
    return *found;
}

const json& objectField(const json& object, const char* key) {
    const json& value = field(object, key);
    require(value.is_object());
    return value;
}

// Both bounds are inclusive, and integers are accepted as well as fractions.
double number(const json& value, double low, double high) {
    require(value.is_number());
    const double n = value.get<double>();
    require(std::isfinite(n) && n >= low && n <= high);
    return n;
}

double numberField(const json& object, const char* key, double low = -maximumCoordinate,
                   double high = maximumCoordinate) {
    return number(field(object, key), low, high);
}

// For measures that cannot be negative; zero is allowed.
double lengthField(const json& object, const char* key) {
    return numberField(object, key, 0, maximumCoordinate);
}

bool boolField(const json& object, const char* key) {
    const json& value = field(object, key);
    require(value.is_boolean());
    return value.get<bool>();
}

QString text(const json& value, qsizetype maximumLength = maximumTextLength) {
    require(value.is_string());
    const std::string& bytes = value.get_ref<const std::string&>();
    // A cheap bound before converting. One UTF-16 unit comes from at most three UTF-8 bytes (a
    // four-byte character makes two units), so with a limit of 64 anything over 192 bytes cannot
    // fit.
    require(bytes.size() <= std::size_t(maximumLength) * 3);
    // nlohmann checks that strings are UTF-8 while it parses.
    QString result = QString::fromStdString(bytes);
    // The exact check, in UTF-16 units: 100 ASCII letters pass the byte bound for a limit of 64
    // but are refused here.
    require(result.size() <= maximumLength);
    return result;
}

QString textField(const json& object, const char* key,
                  qsizetype maximumLength = maximumTextLength) {
    return text(field(object, key), maximumLength);
}

// The enum's own fromRawValue decides which texts are known; an unknown one makes the whole
// document damaged instead of falling back to a default.
template <class E> E rawValueField(const json& object, const char* key) {
    const std::optional<E> value = fromRawValue<E>(textField(object, key, 64));
    require(value.has_value());
    return *value;
}

// The reading half of caseName, using the same table. Names must match exactly, case included.
template <class E, std::size_t N>
E caseNameField(const json& object, const char* key,
                const std::array<std::pair<E, std::string_view>, N>& names) {
    const json& value = field(object, key);
    require(value.is_string());
    const std::string& name = value.get_ref<const std::string&>();
    for (const auto& [candidate, candidateName] : names) {
        if (name == candidateName) {
            return candidate;
        }
    }
    damaged();
}

QPointF pointField(const json& object, const char* key) {
    const json& p = objectField(object, key);
    return {numberField(p, "x"), numberField(p, "y")};
}

QSizeF sizeField(const json& object, const char* key) {
    const json& s = objectField(object, key);
    return {lengthField(s, "width"), lengthField(s, "height")};
}

// Unlike sizeField, width and height may be negative here, within the same range as coordinates,
// so a rectangle stored with a negative extent is read back as it was and not normalised.
QRectF rectField(const json& object, const char* key) {
    const json& r = objectField(object, key);
    return {numberField(r, "x"), numberField(r, "y"), numberField(r, "width"),
            numberField(r, "height")};
}

// Accepts both forms colourJson writes. In the object form all four components are required, each
// from 0 to 1, alpha included.
RGBA colour(const json& value) {
    if (value.is_string()) {
        const std::optional<RGBA> parsed = RGBA::fromHex(text(value, 16));
        require(parsed.has_value());
        return *parsed;
    }
    require(value.is_object());
    return {number(field(value, "red"), 0, 1), number(field(value, "green"), 0, 1),
            number(field(value, "blue"), 0, 1), number(field(value, "alpha"), 0, 1)};
}

std::optional<RGBA> optionalColourField(const json& object, const char* key) {
    // Only a missing key means no colour. A key that is present must hold a valid one.
    const auto found = object.find(key);
    if (found == object.end()) {
        return std::nullopt;
    }
    return colour(*found);
}

TextAppearance appearanceFrom(const json& a) {
    TextAppearance out;
    out.preset = rawValueField<TextStylePreset>(a, "preset");
    out.fontWeight = caseNameField(a, "fontWeight", fontWeightNames);
    out.fill = optionalColourField(a, "fill");
    out.border = optionalColourField(a, "border");
    out.borderWidth = lengthField(a, "borderWidth");
    out.cornerRadius = lengthField(a, "cornerRadius");
    out.padding = sizeField(a, "padding");
    out.outlinesText = boolField(a, "outlinesText");
    out.shadowsText = boolField(a, "shadowsText");
    return out;
}

StickerAnnotationData stickerFrom(const json& s) {
    StickerAnnotationData out;
    out.assetID = textField(s, "assetID", 256);
    out.artworkFrame = rectField(s, "artworkFrame");
    out.textBoxEnabled = boolField(s, "textBoxEnabled");
    out.notePosition = rawValueField<StickerNotePosition>(s, "notePosition");
    out.message = textField(s, "message");
    out.messageColor = colour(field(s, "messageColor"));
    out.noteOrigin = pointField(s, "noteOrigin");
    out.noteWidth = lengthField(s, "noteWidth");
    out.fontSize = lengthField(s, "fontSize");
    return out;
}

// Rebuilds one annotation from what annotationJson wrote. The kind is read before the optional
// parts because their checks depend on it. Keys that are not looked up here are ignored.
Annotation annotationFrom(const json& a) {
    require(a.is_object());
    Annotation out;
    out.id = QUuid::fromString(textField(a, "id", 64));
    // fromString gives a null id for text it cannot parse, so this one check refuses both
    // malformed and null ids.
    require(!out.id.isNull());
    out.kind = rawValueField<AnnotationKind>(a, "kind");
    out.rect = rectField(a, "rect");
    out.start = pointField(a, "start");
    out.end = pointField(a, "end");
    out.text = textField(a, "text");
    out.color = colour(field(a, "color"));
    out.strokeWidth = lengthField(a, "strokeWidth");
    out.linePattern = rawValueField<LinePattern>(a, "linePattern");
    out.blurRadius = lengthField(a, "blurRadius");
    out.fontSize = lengthField(a, "fontSize");
    out.arrowPathStyle = rawValueField<ArrowPathStyle>(a, "arrowPathStyle");
    out.arrowHeadStyle = caseNameField(a, "arrowHeadStyle", headStyleNames);
    if (a.contains("arrowControlPoint")) {
        out.arrowControlPoint = pointField(a, "arrowControlPoint");
    }
    out.textAppearance = appearanceFrom(objectField(a, "textAppearance"));
    if (a.contains("sticker")) {
        // Only stickers carry a payload.
        require(out.kind == AnnotationKind::sticker);
        out.sticker = stickerFrom(objectField(a, "sticker"));
    }
    if (a.contains("points")) {
        // Only pen strokes follow points, and only steps carry a number.
        require(out.kind == AnnotationKind::pen);
        const json& points = field(a, "points");
        // The count is checked before the reserve below, so an oversized list is refused before
        // memory is set aside for it.
        require(points.is_array() && points.size() <= maximumPenPoints);
        out.points.reserve(points.size());
        for (const json& p : points) {
            require(p.is_object());
            out.points.emplace_back(numberField(p, "x"), numberField(p, "y"));
        }
    }
    if (a.contains("stepNumber")) {
        require(out.kind == AnnotationKind::step);
        const json& number = field(a, "stepNumber");
        // A fraction such as 2.0 is not an integer to nlohmann and is refused.
        require(number.is_number_integer());
        const long long value = number.get<long long>();
        // The range is checked before narrowing to int. An unsigned number too large for long long
        // turns negative in the conversion, as 18446744073709551615 becomes -1, and the lower
        // bound catches it.
        require(value >= 0 && value <= static_cast<long long>(maximumAnnotations));
        out.stepNumber = int(value);
    }
    return out;
}

} // namespace

// Decides which image names a document may carry. Five characters is the shortest possible name,
// one plus the suffix: "a.png" passes, ".png" does not. The suffix is matched in lower case only,
// so "a.PNG" fails. With no separators allowed and no leading dot, the name can only mean a plain
// file directly inside the document's folder.
bool isImageFileName(const QString& name) {
    if (name.size() < 5 || name.size() > 128 || name.startsWith(u'.') ||
        !name.endsWith(QStringLiteral(".png"))) {
        return false;
    }
    for (QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                           (u >= u'0' && u <= u'9') || u == u'-' || u == u'_' || u == u'.';
        if (!plain) {
            return false;
        }
    }
    return true;
}

// Writes the current version, with annotations in their canvas order, as tab-indented UTF-8.
// Nothing is checked against the reader's limits here: the image name must pass isImageFileName,
// and numbers must be finite, since nlohmann writes NaN and infinity as null, which number
// refuses.
QByteArray toJson(const EditableDocument& document, const QString& imageFileName) {
    const CanvasSnapshot& canvas = document.canvas;
    json annotations = json::array();
    for (const Annotation& annotation : canvas.annotations) {
        annotations.push_back(annotationJson(annotation));
    }
    json out = {{"format", formatName},
                {"version", currentVersion},
                {"image", utf8(imageFileName)},
                {"imageSize", sizeJson(canvas.imageSize)},
                {"canvasOrigin", pointJson(canvas.canvasOrigin)},
                {"canvasNote", utf8(canvas.canvasNote)},
                {"annotations", std::move(annotations)}};
    // Left out when the document has no source, which the reader takes as unset.
    if (document.sourceURL) {
        out["sourceURL"] = utf8(*document.sourceURL);
    }
    // Text the editor holds may carry lone surrogates; they are replaced
    // rather than making the whole document unwritable.
    const std::string text = out.dump(1, '\t', false, json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

Parsed fromJson(QByteArrayView bytes) {
    // Both checks must come before the parse: the length bounds the work, and the nesting bounds
    // the parser's recursion.
    require(bytes.size() <= maximumDocumentBytes && nestingWithin(bytes, maximumNesting));
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into the same error as other damage.
    json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    require(!root.is_discarded() && root.is_object());
    const json& format = field(root, "format");
    require(format.is_string() && format.get_ref<const std::string&>() == formatName);
    const json& version = field(root, "version");
    require(version.is_number_integer() && version.get<long long>() >= 1);
    // Checked before the remaining fields are read, so a file from a newer version is reported as
    // such and not as damaged merely because its fields differ. A version below 1 or not an
    // integer has already failed as damage.
    if (version.get<long long>() > currentVersion) {
        throw DocumentFormatError(DocumentFormatError::Kind::newerVersion,
                                  QString::fromUtf8(newerVersionMessage));
    }

    Parsed parsed;
    parsed.imageFileName = textField(root, "image", 128);
    // Callers join this name to the folder path, so it is vetted before it leaves the parser.
    require(isImageFileName(parsed.imageFileName));
    CanvasSnapshot& canvas = parsed.document.canvas;
    canvas.imageSize = sizeField(root, "imageSize");
    canvas.canvasOrigin = pointField(root, "canvasOrigin");
    canvas.canvasNote = textField(root, "canvasNote");
    if (root.contains("sourceURL")) {
        const QString source = textField(root, "sourceURL", maximumPathLength);
        // Despite the key's name, the value has to be an absolute path: "/tmp/a.png" passes, while
        // a text starting with "file:" is refused. A NUL character is refused as well.
        require(source.startsWith(u'/') && !source.contains(QChar(0)));
        parsed.document.sourceURL = source;
    }
    const json& annotations = field(root, "annotations");
    require(annotations.is_array() && annotations.size() <= maximumAnnotations);
    // Holds the ids seen so far in this document; insert reports false for a repeat, and that
    // refuses the whole file.
    std::set<QUuid> ids;
    canvas.annotations.reserve(annotations.size());
    for (const json& entry : annotations) {
        Annotation annotation = annotationFrom(entry);
        // Two marks with one identity could not be told apart by selection or undo.
        require(ids.insert(annotation.id).second);
        // The set keeps its own copy of the id, so the annotation can be moved. Appending in file
        // order keeps the order toJson wrote.
        canvas.annotations.push_back(std::move(annotation));
    }
    return parsed;
}

} // namespace quibbet::DocumentFormat
