/*
 * Keeps the process alive for a copied item with one flag: keepServing() sets serving_, stop()
 * clears it, and finish() emits finished() at most once per wait, whichever of the timer and the
 * new clipboard owner comes first.
 */
#include "shell/clipboard_keeper.h"

#include "shell/app_logging.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>

namespace quibbet {

ClipboardKeeper::ClipboardKeeper(QObject* parent) : QObject(parent) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ClipboardKeeper::finish);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // Our own copies raise dataChanged too; only lost ownership ends the wait.
        if (serving_ && !QGuiApplication::clipboard()->ownsClipboard()) {
            finish();
        }
    });
}

bool ClipboardKeeper::keepServing(std::chrono::milliseconds longest) {
    if (serving_) {
        return true;
    }
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        return false;
    }
    serving_ = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->hide();
        }
    }
    deadline_.start(longest);
    qCInfo(appLoggingCategory) << "Staying without a window while the clipboard holds our copy";
    return true;
}

void ClipboardKeeper::stop() {
    serving_ = false;
    deadline_.stop();
}

void ClipboardKeeper::finish() {
    if (!serving_) {
        return;
    }
    // Cleared before the signal, so a slot may start a new wait.
    stop();
    Q_EMIT finished();
}

} // namespace quibbet
