#pragma once

#include "editor/editor_model.h"
#include "editor/fake_editor_services.h"
#include "note/canvas_note_editor.h"
#include "note/canvas_note_panel.h"
#include "note/canvas_note_text_view.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace quibbet::test {

// A note panel over a real model, in an active window that also holds a
// field standing in for the canvas (somewhere else for the focus to go) and
// the document's Undo and Redo on Ctrl+Z and Ctrl+Shift+Z, as the editor
// window has them.
class NotePanelTest : public ::testing::Test {
protected:
    TestTelemetry telemetry;
    std::shared_ptr<FakePrompts> prompts = std::make_shared<FakePrompts>();
    EditorModel model{fakeServices(prompts, telemetry)};
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit(&window);
    CanvasNotePanel* panel = nullptr;
    int documentUndos = 0;
    int documentRedos = 0;

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(elsewhere);
        panel = new CanvasNotePanel(&model, &window);
        layout->addWidget(panel);
        auto* undo = new QAction(&window);
        undo->setShortcut(QKeySequence::Undo);
        QObject::connect(undo, &QAction::triggered, [this] { ++documentUndos; });
        auto* redo = new QAction(&window);
        redo->setShortcut(QKeySequence::Redo);
        QObject::connect(redo, &QAction::triggered, [this] { ++documentRedos; });
        window.addActions({undo, redo});
        window.resize(640, 400);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        elsewhere->setFocus();
    }

    QAbstractButton* button(const char* identifier) const {
        return panel->findChild<QAbstractButton*>(QString::fromUtf8(identifier));
    }
    QAbstractButton* toggle() const { return button("toggleCanvasNote"); }
    // The note's text view while the panel is expanded, else null.
    CanvasNoteTextView* textView() const {
        return panel->editor() ? panel->editor()->textView() : nullptr;
    }
    static QString accessibleText(QWidget* widget, QAccessible::Text kind) {
        return QAccessible::queryAccessibleInterface(widget)->text(kind);
    }
    QLabel* label(const char* text) const {
        for (QLabel* label : panel->findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(text)) {
                return label;
            }
        }
        return nullptr;
    }

    // A note the model holds as one committed edit.
    void commitNote(const QString& text) {
        model.previewCanvasNote(text);
        model.endCanvasNoteEditing();
    }
    // Expands the panel with its toggle and waits for the caret.
    void expandAndFocus() {
        QTest::mouseClick(toggle(), Qt::LeftButton);
        ASSERT_TRUE(spinUntil([this] { return textView() && textView()->hasFocus(); }));
    }
    void type(const QString& text) { QTest::keyClicks(textView(), text); }
    // What an input method shows while composing, not typed yet.
    void compose(const QString& marked) {
        QInputMethodEvent event(marked, {});
        QApplication::sendEvent(textView(), &event);
    }
    void press(QKeySequence::StandardKey key) {
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(textView(), combination.key(), combination.keyboardModifiers());
    }
};

} // namespace quibbet::test
