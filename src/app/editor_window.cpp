/*
 * Puts the window together and decides when it may close. The constructor creates the editor view
 * and the menu commands, applies the window's own style and palette, and only then works out the
 * size. After that, control comes in through two Qt events: a close is first put to `shouldClose`,
 * and a show ends in a queued `contentShown`.
 */
#include "app/editor_window.h"

#include "app/editor_view.h"
#include "geometry/editor_layout.h"
#include "ui/quibbet_brand.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>

namespace quibbet {

// Calling menuBar() here makes QMainWindow create its bar, which the commands then fill, so the
// menus exist before the body measures the bar.
EditorWindow::EditorWindow(EditorModel& model, QuibbetCommands::Actions actions, QWidget* parent)
    : QMainWindow(parent), view_(new EditorView(&model, this)),
      commands_(new QuibbetCommands(&model, menuBar(), std::move(actions))) {
    setWindowTitle(QString::fromUtf8(title));
    // A dark desktop theme must not leak into the window: it has its own
    // light palette and a style that follows the palette.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // QWidget::setStyle does not take ownership, so the window is made the style's parent to
        // have it deleted with the window.
        style->setParent(this);
        setStyle(style);
    }
    setPalette(lightPalette());

    // The sizes are the content's; the menu bar comes on top of them.
    view_->setMinimumSize(minimumContentSize);
    setCentralWidget(view_);
    // The bar's height is added because resize() covers the whole window: a bar 22 pixels high
    // makes the window 22 pixels taller than the default content.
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

QPalette EditorWindow::lightPalette() {
    using namespace QuibbetBrand;
    QPalette palette;
    const QColor text = labelColor();
    const QColor disabledText = QColor::fromRgbF(0, 0, 0, 0.25f);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xF6, 0xF6, 0xF6));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, Theme::action.color());
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, Theme::action.color());
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xF0));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgbF(0, 0, 0, 0.3f));
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
    palette.setColor(QPalette::Mid, QColor(0xB8, 0xB8, 0xB8));
    palette.setColor(QPalette::Dark, QColor(0x9F, 0x9F, 0x9F));
    palette.setColor(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    // Setting a colour without a group sets it for the active, inactive and disabled groups alike,
    // so these disabled colours must come last or the calls above would overwrite them.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    return palette;
}

} // namespace quibbet
