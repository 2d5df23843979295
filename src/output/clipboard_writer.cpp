#include "output/clipboard_writer.h"

#include "output/clipboard_failure.h"

#include <QGuiApplication>
#include <QMimeData>

namespace quibbet {

void SystemClipboardWriter::write(std::unique_ptr<QMimeData> item, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || !item)
        throw ClipboardFailure();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        throw ClipboardFailure();
    if (mode == QClipboard::FindBuffer && !clipboard->supportsFindBuffer())
        throw ClipboardFailure();
    const QMimeData* offered = item.get();
    clipboard->setMimeData(item.release(), mode);
    // The clipboard owns the item from here on; when it kept something else
    // (no owner could be taken, the platform refused), the copy did not land.
    if (clipboard->mimeData(mode) != offered)
        throw ClipboardFailure();
}

} // namespace quibbet
