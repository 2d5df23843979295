/*
 * Runs the writer against the application's real clipboard: an item handed over becomes the
 * clipboard's content, and a mode the platform lacks raises ClipboardFailure.
 */
#include "output/clipboard_failure.h"
#include "output/clipboard_writer.h"

#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

TEST(SystemClipboardWriter, ReplacesTheClipboardWithTheItem) {
    SystemClipboardWriter writer;
    for (const char* text : {"first", "second"}) {
        auto item = std::make_unique<QMimeData>();
        item->setText(QString::fromUtf8(text));
        // The raw pointer is kept because the item is moved away; comparing it shows that the
        // clipboard holds this very object, not a copy.
        const QMimeData* offered = item.get();
        writer.write(std::move(item), QClipboard::Clipboard);
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData(), offered);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(text));
    }
}

TEST(SystemClipboardWriter, AClipboardThePlatformLacksDoesNotTakeTheItem) {
    if (QGuiApplication::clipboard()->supportsFindBuffer())
        GTEST_SKIP() << "this platform has a find buffer";
    SystemClipboardWriter writer;
    EXPECT_THROW(writer.write(std::make_unique<QMimeData>(), QClipboard::FindBuffer),
                 ClipboardFailure);
}

} // namespace
} // namespace quibbet
