#include "app/editor_window.h"

#include "canvas/annotation_canvas_view.h"
#include "canvas/canvas_bridge.h"
#include "canvas/canvas_style.h"
#include "editor/editor_model.h"
#include "geometry/editor_layout.h"

#include <QFrame>
#include <QMessageBox>
#include <QTimer>

#include <QVBoxLayout>

namespace quibbet {

EditorWindow::EditorWindow(EditorModel& model, QWidget* parent)
    : QWidget(parent), canvas_(new AnnotationCanvasView(&model, this)) {
    setWindowTitle(QString::fromUtf8(title));
    setMinimumSize(minimumContentSize);
    resize(EditorLayout::defaultContentSize.toSize());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);

    // The canvas follows every change of the document; a drag carrying an
    // image outlines it.
    auto* dropOutline = new QFrame(canvas_);
    dropOutline->setObjectName(QStringLiteral("drop-target-outline"));
    dropOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropOutline->setStyleSheet(QStringLiteral("#drop-target-outline { border: 3px solid %1; }")
                                   .arg(CanvasStyle::systemBlue().name()));
    dropOutline->hide();
    auto* bridge = new CanvasBridge(&model, canvas_, this);
    bridge->setDropTargetChanged([canvas = canvas_, dropOutline](bool isTarget) {
        dropOutline->setGeometry(canvas->rect());
        dropOutline->setVisible(isTarget);
        dropOutline->raise();
    });

    // Errors the model reports are shown as an alert; dismissing it clears
    // the model's flag. Queued so a command finishes before the alert blocks.
    connect(&model, &EditorModel::showingErrorChanged, this, [this, &model] {
        if (!model.showingError()) {
            return;
        }
        QTimer::singleShot(0, this, [this, &model] {
            if (!model.showingError()) {
                return;
            }
            QMessageBox::warning(this, QString::fromUtf8(title),
                                 model.errorMessage().value_or(QString()));
            model.setShowingError(false);
        });
    });
}

} // namespace quibbet
