#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QString>

#include <stdexcept>

namespace quibbet {

enum class ClearCanvasIconState { idle, armed, completed };

// Why a clear-canvas vector document could not be used.
class AssetError : public std::runtime_error {
public:
    enum class Kind { unreadable, undecodable, invalidDocument };
    AssetError(Kind kind, const std::string& detail) : std::runtime_error(detail), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// The clear-canvas bin as vectors: five stroked or filled layers in a square
// drawing space of side `canvasSize`, y pointing down.
struct ClearCanvasVectorAssets {
    struct Layer {
        QPainterPath path;
        double strokeWidth = 0;
    };

    double canvasSize = 0;
    QPointF rimAnchor;       // its y is the lower edge of the fire's clip area
    QPointF fireAnchor;      // where the flames grow from and sway around
    QPointF lidHinge;        // centre of the lid's rotation and scaling
    double lidOpenAngle = 0; // radians
    double lidOpenScale = 1; // 0 < s <= 1
    QColor binColor;
    QColor fireColor;
    QColor fireCoreColor;
    Layer bin;
    Layer handle;
    Layer lid;
    Layer fire;
    Layer fireCore;

    // Decodes and validates a document (version 5); throws AssetError.
    static ClearCanvasVectorAssets fromJson(const QByteArray& document);
    // Reads a file, then as fromJson; throws AssetError.
    static ClearCanvasVectorAssets fromFile(const QString& path);

    // The document compiled into the application, loaded on first use; none
    // (with one error line in the log) when it is missing or invalid.
    static const ClearCanvasVectorAssets* shared();
    // Where shared() reads the document from.
    static QString resourcePath();
};

} // namespace quibbet
