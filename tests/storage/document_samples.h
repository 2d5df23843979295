#pragma once

#include "storage/editable_document.h"

#include <QImage>

#include <vector>

namespace quibbet::test {

struct NamedDocument {
    const char* name;
    EditableDocument document;
};

// Documents that between them use every annotation kind, every line
// pattern, arrow path and head style, text preset and weight, sticker note
// side, present and absent optional fields, colours the colour text holds
// exactly and colours it does not, and text beyond ASCII.
std::vector<NamedDocument> sampleDocuments();

// A base image with some structure (a gradient and a few bands), so that a
// changed pixel anywhere shows.
QImage sampleImage(int width = 96, int height = 64);

// The same pixels, whatever the two images' formats and colour spaces say.
bool samePixels(const QImage& a, const QImage& b);

} // namespace quibbet::test
