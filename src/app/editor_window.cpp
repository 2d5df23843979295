#include "app/editor_window.h"

#include "app/canvas_image_view.h"
#include "editor/editor_model.h"
#include "geometry/editor_layout.h"

#include <QMessageBox>
#include <QTimer>

#include <QVBoxLayout>

namespace quibbet {

EditorWindow::EditorWindow(EditorModel& model, QWidget* parent)
    : QWidget(parent), canvas_(new CanvasImageView(model, this)) {
    setWindowTitle(QString::fromUtf8(title));
    setMinimumSize(minimumContentSize);
    resize(EditorLayout::defaultContentSize.toSize());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);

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
