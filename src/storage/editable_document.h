#pragma once

#include "document/canvas_snapshot.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace quibbet {

// A document as it is kept for editing later: the canvas with every
// annotation and the note, and where its image came from. The base image is
// kept beside it as a PNG file of its own.
struct EditableDocument {
    CanvasSnapshot canvas{};
    std::optional<QString> sourceURL{}; // local path of the opened file

    friend bool operator==(const EditableDocument&, const EditableDocument&) = default;
};

// Why a stored document could not be read or written; the message is
// written for the person using the editor.
class DocumentFormatError : public std::exception {
public:
    enum class Kind {
        damaged,      // unreadable, incomplete, or outside what the editor makes
        newerVersion, // written by a later Quibbet in a format this one does not know
        unwritable,   // the file system refused a write
    };

    DocumentFormatError(Kind kind, QString message)
        : kind_(kind), message_(std::move(message)), utf8_(message_.toStdString()) {}
    Kind kind() const { return kind_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    Kind kind_;
    QString message_;
    std::string utf8_;
};

} // namespace quibbet
