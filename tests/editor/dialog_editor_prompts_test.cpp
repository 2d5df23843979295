/*
 * Runs the real discard dialog and answers it from a timer, then checks the filter string of the
 * open panel. The dialog call blocks until the box closes, so the answer has to be armed
 * beforehand through whenAlertShows, whose callback reads the box's texts and then dismisses it.
 * The filter tests need no dialog, because the filter comes from a static function.
 */
#include "editor/dialog_editor_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quibbet {
namespace {

// Acts on the message box once it is up, from inside its modal loop.
void whenAlertShows(std::function<void(QMessageBox&)> act) {
    // On the heap because this function returns before the box exists; the timer fires later,
    // inside the dialog's own event loop.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        // While no message box is up the cast gives null and the tick does nothing, so polling
        // goes on.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before acting, so that one call handles one box even if the action runs the
            // event loop again. deleteLater is used because the timer is still emitting its
            // signal.
            poll->stop();
            poll->deleteLater();
            act(*box);
        }
    });
    poll->start(10);
}

TEST(DialogEditorPromptsTest, DiscardAlertAsksWithItsOwnWordsAndOnlyDiscardDiscards) {
    enum class Answer { continueEditing, discardChanges, escape };
    struct Case {
        Answer answer;
        bool discarded;
    };
    for (const Case& c : {Case{Answer::continueEditing, false}, Case{Answer::discardChanges, true},
                          Case{Answer::escape, false}}) {
        DialogEditorPrompts prompts;
        QStringList buttons;
        QString title;
        QString informative;
        QString defaultButton;
        // The callback writes to these locals by reference, which works because confirmDiscard
        // below runs it before they go out of scope.
        whenAlertShows([&](QMessageBox& box) {
            title = box.windowTitle();
            informative = box.informativeText();
            for (QAbstractButton* button : box.buttons()) {
                buttons << button->text();
            }
            defaultButton =
                box.defaultButton() != nullptr ? box.defaultButton()->text() : QString();
            if (c.answer == Answer::escape) {
                QTest::keyClick(&box, Qt::Key_Escape);
                return;
            }
            const QString wanted = c.answer == Answer::discardChanges
                                       ? QStringLiteral("Discard Changes")
                                       : QStringLiteral("Continue Editing");
            // The button is found by its visible text. With changed wording nothing would be
            // clicked and the box would stay open.
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == wanted) {
                    button->click();
                }
            }
        });
        EXPECT_EQ(prompts.confirmDiscard(QStringLiteral("Lose it all?")), c.discarded);
        EXPECT_EQ(title, QStringLiteral("Unsaved annotations"));
        EXPECT_EQ(informative, QStringLiteral("Lose it all?"));
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Continue Editing"),
                                        QStringLiteral("Discard Changes")}));
        EXPECT_EQ(defaultButton, QStringLiteral("Continue Editing"));
    }
}

TEST(DialogEditorPromptsTest, OpenPanelOffersEveryReadableImageTypeInOneFilter) {
    const QString filter = DialogEditorPrompts::imageNameFilter();
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Images (")));
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.gif", "*.bmp", "*.tif", "*.webp"}) {
        EXPECT_TRUE(filter.contains(QString::fromLatin1(pattern))) << pattern;
    }
}

// The SVG plugin (installed for icons) reads documents that can pull other
// local files in; the panel must not offer them.
TEST(DialogEditorPromptsTest, OpenPanelLeavesOutVectorAndDocumentTypes) {
    // Without the plugin the SVG patterns would be absent anyway, and the test would prove
    // nothing.
    if (!QImageReader::supportedImageFormats().contains("svg"))
        GTEST_SKIP() << "the Qt SVG image plugin is not installed";
    const QString filter = DialogEditorPrompts::imageNameFilter();
    for (const char* pattern : {"*.svg", "*.svgz", "*.pdf", "*.eps", "*.ps"}) {
        // A pattern counts only when a space or the closing bracket follows it, so "*.svg" does
        // not match the start of "*.svgz".
        EXPECT_FALSE(filter.contains(QString::fromLatin1(pattern) + u' ') ||
                     filter.contains(QString::fromLatin1(pattern) + u')'))
            << pattern << " in " << filter.toStdString();
    }
    // Keeps an empty filter from passing.
    EXPECT_TRUE(filter.contains(QStringLiteral("*.png")));
}

} // namespace
} // namespace quibbet
