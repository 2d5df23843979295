/*
 * Keeps a text view and the model's canvas note in step in both directions. Typing goes from
 * textChanged through the coordinator to previewCanvasNote(), while updateView() brings a
 * differing model text back with the view's signals blocked. Focus gain and loss open and close
 * the model's edit, and the model's commitCanvasNoteEditing hook forces a hand-over. Teardown goes
 * through dismantle(), which must finish the edit before it cuts the connections.
 */
#include "note/canvas_note_editor.h"

#include "editor/editor_model.h"
#include "note/canvas_note_text_view.h"
#include "ui/quibbet_brand.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace quibbet {

// --- Coordinator -------------------------------------------------------------

CanvasNoteEditor::Coordinator::Coordinator(EditorModel* model, QObject* parent)
    : QObject(parent), model_(model) {}

void CanvasNoteEditor::Coordinator::begin() {
    if (model_) {
        model_->beginCanvasNoteEditing();
    }
}

void CanvasNoteEditor::Coordinator::end() {
    if (model_) {
        model_->endCanvasNoteEditing();
    }
    clearLocalUndo();
}

void CanvasNoteEditor::Coordinator::finish() {
    if (textView_ && textView_->window()->focusWidget() == textView_) {
        textView_->commitMarkedText();
        if (model_) {
            model_->previewCanvasNote(textView_->toPlainText());
        }
        // Reports onEnd when the window has the keyboard.
        textView_->clearFocus();
    }
    // With the keyboard in the window, clearFocus() has already run end() through onEnd. This call
    // covers an inactive window or a view without the focus, so the model can be told twice that
    // the edit ended.
    end();
}

void CanvasNoteEditor::Coordinator::textDidChange() {
    if (model_ && textView_) {
        model_->previewCanvasNote(textView_->toPlainText());
    }
}

QTextDocument* CanvasNoteEditor::Coordinator::undoManager() const {
    return textView_ ? textView_->document() : nullptr;
}

void CanvasNoteEditor::Coordinator::clearLocalUndo() {
    if (QTextDocument* undo = undoManager()) {
        undo->clearUndoRedoStacks();
    }
}

// --- Editor --------------------------------------------------------------------

CanvasNoteEditor::CanvasNoteEditor(EditorModel* model, QWidget* parent)
    : QWidget(parent), model_(model), textView_(new CanvasNoteTextView(this)),
      coordinator_(new Coordinator(model, this)) {
    setFixedHeight(viewHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusProxy(textView_);

    // Inside the backing's border, which stays visible around the text.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(textView_);

    if (model_) {
        textView_->setPlainText(model_->canvasNote());
    }
    textView_->moveCursor(QTextCursor::End);
    coordinator_->setTextView(textView_);
    coordinator_->clearLocalUndo();
    // Connected after the first setPlainText(), so loading the model's note is not sent back to it
    // as typing.
    connect(textView_, &QPlainTextEdit::textChanged, coordinator_,
            [c = coordinator_] { c->textDidChange(); });

    const QPointer<Coordinator> weak(coordinator_);
    textView_->onBegin = [weak] {
        if (weak) {
            weak->begin();
        }
    };
    textView_->onEnd = [weak] {
        if (weak) {
            weak->end();
        }
    };
    if (model_) {
        model_->commitCanvasNoteEditing = [weak] {
            if (weak) {
                weak->finish();
            }
        };
    }
}

CanvasNoteEditor::~CanvasNoteEditor() {
    dismantle();
}

void CanvasNoteEditor::updateView(int focusRequest) {
    if (dismantled_) {
        return;
    }
    // Text typed here and stored by the model compares equal, so the cursor and undo stack survive
    // it; otherwise each keystroke would throw the cursor to the end.
    if (model_ && textView_->toPlainText() != model_->canvasNote()) {
        // The model changed the note: show its text, quietly, since it is
        // already the model's.
        {
            const QSignalBlocker quiet(textView_);
            textView_->setPlainText(model_->canvasNote());
        }
        textView_->moveCursor(QTextCursor::End);
        coordinator_->clearLocalUndo();
    }
    if (focusRequest != coordinator_->lastFocusRequest) {
        // Recorded even when it is 0: from -1, a first request of 0 only moves the counter, then 1
        // asks for the focus, and further calls with 1 do nothing.
        coordinator_->lastFocusRequest = focusRequest;
        if (focusRequest > 0) {
            // Queued because the panel calls this before it shows the cell holding the editor. The
            // panel may collapse in between, so the conditions are tested at delivery; with `this`
            // as context, Qt drops the call if the editor is gone.
            QMetaObject::invokeMethod(
                this,
                [view = QPointer<CanvasNoteTextView>(textView_), model = model_, this] {
                    if (!dismantled_ && view && model && model->isCanvasNoteExpanded()) {
                        view->setFocus(Qt::OtherFocusReason);
                    }
                },
                Qt::QueuedConnection);
        }
    }
}

void CanvasNoteEditor::dismantle() {
    if (dismantled_) {
        return;
    }
    coordinator_->finish();
    dismantled_ = true;
    textView_->onBegin = nullptr;
    textView_->onEnd = nullptr;
    textView_->disconnect(coordinator_);
    coordinator_->setTextView(nullptr);
    if (model_) {
        model_->commitCanvasNoteEditing = nullptr;
    }
}

void CanvasNoteEditor::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1-point border drawn inside the edge.
    const QRectF backing = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    // The path runs half a unit inside the edge, so its radius is 8 - 0.5 = 7.5 and the 1-wide
    // border's outer edge is rounded at 8.
    path.addRoundedRect(backing, cornerRadius - 0.5, cornerRadius - 0.5);
    const bool dark = QuibbetBrand::currentAppearance() == QuibbetBrand::Appearance::dark;
    painter.fillPath(path, QuibbetBrand::Theme::surface.color());
    painter.setPen(QPen(QuibbetBrand::withOpacity(dark ? Qt::white : Qt::black, 0.12), 1));
    painter.drawPath(path);
}

} // namespace quibbet
