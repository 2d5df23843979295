/*
 * Reads a JSON description of the bin drawing into painter paths, colours and geometry, and
 * refuses a document that breaks its rules. The path runs from shared(), which registers the
 * compiled-in resource, through fromFile(), which reads the bytes, to fromJson(), which checks the
 * fields in turn. Small readers fetch one typed value each or throw, so the caller never sees a
 * half-filled result. A wrong JSON type or an absent key is in general undecodable, while a
 * well-typed value out of bounds is an invalidDocument. Exceptions of this kind stop at shared(),
 * which answers with a null pointer instead.
 */
#include "ui/clear_canvas_vector_assets.h"

#include "ui/interface_logging.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

// Stays outside the namespace because Q_INIT_RESOURCE declares an external function, and inside
// one that declaration would name a different symbol and fail to link.
static void registerClearCanvasResources() {
    Q_INIT_RESOURCE(clear_canvas);
}

namespace quibbet {

namespace {

using nlohmann::json;

[[noreturn]] void invalid(const std::string& why) {
    throw AssetError(AssetError::Kind::invalidDocument, why);
}

[[noreturn]] void undecodable(const std::string& why) {
    throw AssetError(AssetError::Kind::undecodable, why);
}

// Returns a reference into the parsed document, so it is valid only while the root object lives. A
// key holding null counts as present and is left to the type check of the caller.
const json& required(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        undecodable(std::string("missing key ") + key);
    }
    return *found;
}

double number(const json& object, const char* key) {
    const json& value = required(object, key);
    if (!value.is_number()) {
        undecodable(std::string(key) + " is not a number");
    }
    return value.get<double>();
}

std::string text(const json& object, const char* key) {
    const json& value = required(object, key);
    if (!value.is_string()) {
        undecodable(std::string(key) + " is not a string");
    }
    return value.get<std::string>();
}

// An empty array is accepted and gives an empty vector, which the "close" command relies on.
// `what` serves only the error messages.
std::vector<double> numbers(const json& value, const std::string& what) {
    if (!value.is_array()) {
        undecodable(what + " is not an array");
    }
    std::vector<double> result;
    for (const json& item : value) {
        if (!item.is_number()) {
            undecodable(what + " holds something other than a number");
        }
        result.push_back(item.get<double>());
    }
    return result;
}

bool allFinite(const std::vector<double>& values) {
    for (double v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

QPointF anchor(const json& object, const char* key) {
    const std::vector<double> values = numbers(required(object, key), key);
    if (values.size() != 2 || !allFinite(values)) {
        invalid(std::string(key) + " must be two finite numbers");
    }
    return {values[0], values[1]};
}

// Expects exactly seven characters, which also keeps the value within 24 bits. "#FF8000"
// accumulates to 0xFF8000, and the shifts split it into red 255, green 128 and blue 0.
std::optional<QColor> colourFromText(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value * 16 + digit;
    }
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QColor colour(const json& object, const char* key) {
    const auto parsed = colourFromText(text(object, key));
    if (!parsed) {
        invalid(std::string(key) + " is not a #RRGGBB colour");
    }
    return *parsed;
}

// An absent or non-object layer is reported as invalid rather than undecodable, unlike a missing
// key inside it.
ClearCanvasVectorAssets::Layer layer(const json& layers, const char* name) {
    const auto found = layers.find(name);
    if (found == layers.end() || !found->is_object()) {
        invalid(std::string("layer ") + name + " is missing");
    }
    const json& commands = required(*found, "commands");
    const double strokeWidth = number(*found, "strokeWidth");
    // The negated comparison also rejects NaN, which `strokeWidth < 0` would let through.
    if (!commands.is_array() || commands.empty() || !(strokeWidth >= 0)) {
        invalid(std::string("layer ") + name + " needs commands and a stroke width of at least 0");
    }
    ClearCanvasVectorAssets::Layer result;
    result.strokeWidth = strokeWidth;
    for (const json& command : commands) {
        if (!command.is_object()) {
            undecodable("a command is not an object");
        }
        const std::string operation = text(command, "operation");
        const std::vector<double> p = numbers(required(command, "points"), "points");
        if (!allFinite(p)) {
            invalid(std::string("layer ") + name + " has a point that is not finite");
        }
        // The operation and its number of values must match together: two for a move or line, six
        // for a curve (two control points, then the end), none for a close. A "line" with three
        // values ends in the last branch.
        if (operation == "move" && p.size() == 2) {
            result.path.moveTo(p[0], p[1]);
        } else if (operation == "line" && p.size() == 2) {
            result.path.lineTo(p[0], p[1]);
        } else if (operation == "curve" && p.size() == 6) {
            result.path.cubicTo(p[0], p[1], p[2], p[3], p[4], p[5]);
        } else if (operation == "close" && p.empty()) {
            result.path.closeSubpath();
        } else {
            invalid(std::string("layer ") + name + " has a bad " + operation + " command");
        }
    }
    return result;
}

} // namespace

ClearCanvasVectorAssets ClearCanvasVectorAssets::fromJson(const QByteArray& document) {
    // With exceptions turned off, bad syntax gives a discarded value, so the failure leaves here
    // as an AssetError like the others.
    const json root = json::parse(document.constBegin(), document.constEnd(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        undecodable("not a JSON object");
    }

    const json& version = required(root, "version");
    // A version written as 5.0 is a floating-point number in JSON terms and fails here, before the
    // comparison.
    if (!version.is_number_integer()) {
        undecodable("version is not an integer");
    }
    if (version.get<long long>() != 5) {
        invalid("unsupported version");
    }
    ClearCanvasVectorAssets assets;
    assets.canvasSize = number(root, "canvasSize");
    if (!(assets.canvasSize > 0)) {
        invalid("canvasSize must be greater than 0");
    }
    assets.rimAnchor = anchor(root, "rimAnchor");
    assets.fireAnchor = anchor(root, "fireAnchor");
    assets.lidHinge = anchor(root, "lidHinge");
    const double angle = number(root, "lidOpenAngle");
    if (!std::isfinite(angle)) {
        invalid("lidOpenAngle must be finite");
    }
    assets.lidOpenScale = number(root, "lidOpenScale");
    if (!(assets.lidOpenScale > 0 && assets.lidOpenScale <= 1)) {
        invalid("lidOpenScale must be in (0, 1]");
    }
    // The document gives degrees; 90 is stored as about 1.571.
    assets.lidOpenAngle = angle * std::numbers::pi / 180;
    assets.binColor = colour(root, "binColor");
    assets.fireColor = colour(root, "fireColor");
    assets.fireCoreColor = colour(root, "fireCoreColor");

    const json& layers = required(root, "layers");
    if (!layers.is_object()) {
        undecodable("layers is not an object");
    }
    assets.bin = layer(layers, "bin");
    assets.handle = layer(layers, "handle");
    assets.lid = layer(layers, "lid");
    assets.fire = layer(layers, "fire");
    assets.fireCore = layer(layers, "fireCore");
    return assets;
}

ClearCanvasVectorAssets ClearCanvasVectorAssets::fromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw AssetError(AssetError::Kind::unreadable, file.errorString().toStdString());
    }
    return fromJson(file.readAll());
}

QString ClearCanvasVectorAssets::resourcePath() {
    return QStringLiteral(":/ClearCanvas/clear-canvas-vectors.json");
}

// The static is initialised once, so a failed load is remembered too: later calls return null
// without reading or logging again. The pointer refers to that static and must not be deleted.
const ClearCanvasVectorAssets* ClearCanvasVectorAssets::shared() {
    static const std::optional<ClearCanvasVectorAssets> loaded =
        []() -> std::optional<ClearCanvasVectorAssets> {
        // Registration comes before the read, since the ":/" path can be opened only once the
        // resource is known to Qt.
        registerClearCanvasResources();
        try {
            return fromFile(resourcePath());
        } catch (const AssetError&) {
            qCCritical(interfaceLoggingCategory)
                << "Clear-canvas vector assets could not be loaded.";
            return std::nullopt;
        }
    }();
    return loaded ? &*loaded : nullptr;
}

} // namespace quibbet
