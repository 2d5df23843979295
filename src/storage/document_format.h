#pragma once

#include "storage/editable_document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>

namespace quibbet::DocumentFormat {

// The version this build writes; it reads this one and every earlier one.
// Version 2 added the step, highlighter and pen kinds with their fields
// ("points", "stepNumber"): a reader of version 1 would take them for damage.
inline constexpr int currentVersion = 2;
inline constexpr const char* formatName = "quibbet.document";

inline constexpr const char* damagedMessage = "This document is damaged and cannot be opened.";
inline constexpr const char* newerVersionMessage =
    "This document was saved by a newer version of Quibbet. Update Quibbet to open it.";

// What a reader accepts at most. They are far beyond anything the editor
// makes, and keep a hostile file from costing more than a few megabytes.
inline constexpr qsizetype maximumDocumentBytes = qsizetype(32) * 1024 * 1024;
inline constexpr std::size_t maximumAnnotations = 10000;
inline constexpr std::size_t maximumPenPoints = 100000; // per stroke
inline constexpr qsizetype maximumTextLength = 200000; // UTF-16 units per text
inline constexpr qsizetype maximumPathLength = 4096;
inline constexpr int maximumNesting = 8;
// Coordinates and lengths, canvas pixels: beyond every canvas the pixel
// budget allows, still exact in a double.
inline constexpr double maximumCoordinate = 1e9;

// The document as JSON text, naming `imageFileName` (beside it) as its base image.
QByteArray toJson(const EditableDocument& document, const QString& imageFileName);

struct Parsed {
    EditableDocument document;
    QString imageFileName;
};

// Reads what toJson wrote; throws DocumentFormatError (damaged or newerVersion)
// for anything else.
Parsed fromJson(QByteArrayView json);

// A plain file name of a base image: letters, digits, "-", "_" and ".",
// ending in ".png", not starting with "."; never a path.
bool isImageFileName(const QString& name);

} // namespace quibbet::DocumentFormat
