#pragma once

#include <QString>

#include <optional>

namespace quibbet {

// Every modal question the editor model asks goes through this interface, so
// that tests can answer them and the application can show real dialogs.
class EditorPrompts {
public:
    virtual ~EditorPrompts() = default;

    // Asks for one image file; the chosen local path, or nothing when cancelled.
    virtual std::optional<QString> chooseImageFile() = 0;

    // Warns that unsaved work would be lost; true only when the user chose to
    // discard it.
    virtual bool confirmDiscard(const QString& message) = 0;
};

} // namespace quibbet
