#include "note/canvas_note_panel.h"

#include "editor/editor_model.h"
#include "note/canvas_note_editor.h"
#include "note/canvas_note_toggle.h"
#include "ui/decorative_accessibility.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace quibbet {

namespace {

constexpr int buttonHeight = 22;

// Hints under the note read as secondary text at a contrast that holds in
// both appearances.
QColor secondaryText(QuibbetBrand::Appearance appearance) {
    return QuibbetBrand::Theme::textSecondary.resolved(appearance);
}

// `decorative` labels are hidden from assistive technology before they get
// their text, since setting a text already introduces them to it.
QLabel* makeLabel(const QString& text, double size, QColor (*colour)(QuibbetBrand::Appearance),
                  QWidget* parent, bool decorative = false) {
    auto* label = new QLabel(parent);
    if (decorative) {
        markDecorative(label);
    }
    label->setText(text);
    label->setFont(QuibbetBrand::interfaceFont(size));
    followTheme(label, QPalette::WindowText,
                [colour] { return colour(QuibbetBrand::currentAppearance()); });
    return label;
}

QPushButton* makeButton(const QString& title, const QString& identifier, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(identifier);
    button->setFont(QuibbetBrand::interfaceFont(13));
    button->setAutoDefault(false);
    button->setFixedHeight(buttonHeight);
    return button;
}

} // namespace

CanvasNotePanel::CanvasNotePanel(EditorModel* model, QWidget* parent)
    : QWidget(parent), model_(model), toggle_(new CanvasNoteToggle(this)),
      clearButton_(makeButton(tr("Clear note"), QStringLiteral("clearCanvasNote"), this)),
      hideButton_(makeButton(tr("Hide"), QStringLiteral("hideCanvasNote"), this)),
      includedLabel_(makeLabel(tr("Included when copying"), 11, &secondaryText, this)),
      editorCell_(new QWidget(this)), editorCellLayout_(new QGridLayout(editorCell_)),
      placeholder_(makeLabel(tr("What would you like to say about this canvas?"), 14,
                             &QuibbetBrand::tertiaryLabelColor, editorCell_, true)),
      hint_(makeLabel(tr("Copied as text with your image. Saved as a matching .txt file."), 11,
                      &secondaryText, this)) {
    setObjectName(QStringLiteral("canvasNotePanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(toggle_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(clearButton_, 0, Qt::AlignVCenter);
    header->addWidget(hideButton_, 0, Qt::AlignVCenter);
    header->addWidget(includedLabel_, 0, Qt::AlignVCenter);

    // The placeholder lies over the editor's top-leading corner, where the
    // first typed character will be; clicks go through it to the editor.
    editorCellLayout_->setContentsMargins(0, 0, 0, 0);
    editorCell_->setFixedHeight(CanvasNoteEditor::viewHeight);
    placeholder_->setContentsMargins(12, 10, 12, 10);
    placeholder_->setAttribute(Qt::WA_TransparentForMouseEvents);
    editorCellLayout_->addWidget(placeholder_, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(16, 12, 16, 12);
    rows->setSpacing(10);
    rows->addLayout(header);
    rows->addWidget(editorCell_);
    rows->addWidget(hint_, 0, Qt::AlignLeft);

    connect(toggle_, &QAbstractButton::clicked, this, &CanvasNotePanel::toggleExpanded);
    connect(clearButton_, &QPushButton::clicked, this, [this] {
        if (model_) {
            model_->clearCanvasNote();
        }
    });
    connect(hideButton_, &QPushButton::clicked, this, &CanvasNotePanel::hideNote);
    if (model_) {
        connect(model_, &EditorModel::canvasNoteChanged, this, &CanvasNotePanel::sync);
        connect(model_, &EditorModel::isCanvasNoteExpandedChanged, this, &CanvasNotePanel::sync);
    }
    sync();
}

CanvasNotePanel::~CanvasNotePanel() {
    // The editor hands over its text while the panel is still whole: what it
    // tells the model must not reach a half-destroyed panel.
    if (model_) {
        model_->disconnect(this);
    }
    if (editor_) {
        std::exchange(editor_, nullptr)->dismantle();
    }
}

void CanvasNotePanel::toggleExpanded() {
    if (!model_) {
        return;
    }
    model_->finishInlineTextEditing();
    const bool expand = !model_->isCanvasNoteExpanded();
    model_->setCanvasNoteExpanded(expand);
    if (expand) {
        ++focusRequest_;
        sync();
    }
}

void CanvasNotePanel::hideNote() {
    if (!model_) {
        return;
    }
    model_->finishInlineTextEditing();
    model_->setCanvasNoteExpanded(false);
}

void CanvasNotePanel::sync() {
    const bool expanded = model_ && model_->isCanvasNoteExpanded();
    const QString note = model_ ? model_->canvasNote() : QString();

    toggle_->setAppearance(
        expanded || !note.isEmpty() ? tr("Canvas note") : tr("Add canvas note"),
        expanded ? QStringLiteral("chevron.down") : QStringLiteral("text.bubble"), expanded);
    clearButton_->setVisible(expanded);
    clearButton_->setEnabled(!note.isEmpty());
    hideButton_->setVisible(expanded);
    includedLabel_->setVisible(!expanded && model_ && model_->hasCanvasNote());

    // The shown text follows the model before the editor may be dismantled,
    // so finishing never hands the model back a text it has replaced.
    if (editor_) {
        editor_->updateView(focusRequest_);
    }
    if (expanded && !editor_) {
        makeEditor();
    } else if (!expanded && editor_) {
        dismantleEditor();
    }
    placeholder_->setVisible(note.isEmpty());
    editorCell_->setVisible(expanded);
    hint_->setVisible(expanded);
}

void CanvasNotePanel::makeEditor() {
    editor_ = new CanvasNoteEditor(model_, editorCell_);
    editorCellLayout_->addWidget(editor_, 0, 0);
    placeholder_->raise();
    editor_->updateView(focusRequest_);
}

void CanvasNotePanel::dismantleEditor() {
    // Taken out first: dismantling tells the model, and the model tells the
    // panel again.
    CanvasNoteEditor* editor = std::exchange(editor_, nullptr);
    editor->dismantle();
    editorCellLayout_->removeWidget(editor);
    editor->hide();
    // Dismantling may run inside one of the editor's own event handlers.
    editor->deleteLater();
}

void CanvasNotePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QuibbetBrand::Theme::background));
}

} // namespace quibbet
