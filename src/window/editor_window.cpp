#include "window/editor_window.h"

#include "editor/editor_model.h"
#include "geometry/editor_layout.h"
#include "ui/interface_appearance.h"
#include "ui/quibbet_brand.h"
#include "window/editor_view.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>

namespace quibbet {

EditorWindow::EditorWindow(EditorModel& model, QuibbetCommands::Actions actions, QWidget* parent)
    : QMainWindow(parent), model_(model), view_(new EditorView(&model, this)),
      commands_(new QuibbetCommands(&model, menuBar(), std::move(actions))) {
    updateTitle();
    connect(&model, &EditorModel::sourceURLChanged, this, &EditorWindow::updateTitle);
    connect(&model, &EditorModel::imageChanged, this, &EditorWindow::updateTitle);
    connect(&model, &EditorModel::hasUnsavedChangesChanged, this, &EditorWindow::updateTitle);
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
    resize(EditorLayout::defaultContentSize.toSize() + QSize(0, menuBar()->sizeHint().height()));
}

QString EditorWindow::titleTemplate(const std::optional<QString>& sourcePath) {
    const QString name = sourcePath ? QFileInfo(*sourcePath).fileName() : QString();
    // Qt shows "[*]" as "*" while the window is modified and drops it
    // otherwise; a literal "[*]" in a file name would be taken for the
    // marker, so it is doubled as Qt asks.
    if (name.isEmpty()) {
        return QString::fromUtf8(title) + QStringLiteral("[*]");
    }
    QString escaped = name;
    escaped.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return escaped + QStringLiteral("[*] \u2014 ") + QString::fromUtf8(title);
}

void EditorWindow::updateTitle() {
    setWindowTitle(titleTemplate(model_.sourceURL()));
    setWindowModified(model_.hasUnsavedChanges());
}

void EditorWindow::closeEvent(QCloseEvent* event) {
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
