#include "app/editor_window.h"

#include "app/editor_view.h"
#include "geometry/editor_layout.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>

namespace quibbet {

EditorWindow::EditorWindow(EditorModel& model, QuibbetCommands::Actions actions, QWidget* parent)
    : QMainWindow(parent), view_(new EditorView(&model, this)),
      commands_(new QuibbetCommands(&model, menuBar(), std::move(actions))) {
    setWindowTitle(QString::fromUtf8(title));
    // The window draws in the interface's own appearance, light or dark as
    // the desktop asks, never in a platform theme's colours: a style that
    // follows the palette, and the palette of the appearance now.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        style->setParent(this);
        setStyle(style);
    }
    followTheme(this, [this] {
        setPalette(InterfaceAppearance::palette(QuibbetBrand::currentAppearance()));
    });

    // The sizes are the content's; the menu bar comes on top of them.
    view_->setMinimumSize(minimumContentSize);
    setCentralWidget(view_);
    resize(EditorLayout::defaultContentSize.toSize() +
           QSize(0, menuBar()->sizeHint().height()));
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // An empty `shouldClose` counts as consent. Ignoring the event is what tells Qt to keep the
    // window open.
    if (shouldClose && !shouldClose(this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void EditorWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Queued, so whoever listens sees the window mapped and laid out.
    QMetaObject::invokeMethod(this, &EditorWindow::contentShown, Qt::QueuedConnection);
}

AnnotationCanvasView* EditorWindow::canvas() const {
    return view_->canvas();
}

} // namespace quibbet
