#pragma once

#include <QClipboard>

#include <memory>

class QMimeData;

namespace quibbet {

// Puts one prepared item on a clipboard. An interface so the editor's copy
// commands can be driven without a display server.
class ClipboardWriter {
public:
    virtual ~ClipboardWriter() = default;
    // Replaces the clipboard's contents with the item; throws ClipboardFailure
    // when the clipboard does not take it.
    virtual void write(std::unique_ptr<QMimeData> item, QClipboard::Mode mode) = 0;
};

// The application's clipboard (QGuiApplication::clipboard()).
class SystemClipboardWriter final : public ClipboardWriter {
public:
    void write(std::unique_ptr<QMimeData> item, QClipboard::Mode mode) override;
};

} // namespace quibbet
