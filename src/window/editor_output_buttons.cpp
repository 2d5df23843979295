/*
 * Builds a row of a save button, a copy button and a menu button, whose clicks are handed straight
 * to the editor model. refresh() pulls the save title and the enabled states back from the model,
 * once at construction and again when the image, the note, the source URL or the export folder's
 * name changes. setCompact switches the copy button between its title and its icon alone. Both
 * methods set that button's minimum width, so refresh() keeps off it while compact_ holds.
 */
#include "window/editor_output_buttons.h"

#include "editor/editor_model.h"
#include "output/export_folder_store.h"
#include "ui/interface_appearance.h"
#include "ui/literal_title.h"
#include "ui/quibbet_brand.h"
#include "ui/symbol_images.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace quibbet {

using namespace QuibbetBrand;

namespace {
constexpr int buttonHeight = 30;
// This and the copy width are lower limits, not fixed widths: refresh() raises them to the size
// hint of a longer title.
constexpr int saveMinimumWidth = 138;
constexpr int copyMinimumWidth = 150;
constexpr int compactCopyWidth = 36;

// Where several states match at once the later rule wins, so the order counts: the disabled
// colours come last and override the hover fill.
QString saveButtonStyle() {
    // Prominent: filled with the action colour; disabled reads as a flat
    // control without colour.
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: none; border-radius: 7px;"
               " padding: 0 14px; }"
               "QPushButton:hover { background: %3; }"
               "QPushButton:pressed { background: %3; }"
               "QPushButton:focus { border: 2px solid %4; }"
               "QPushButton:disabled { background: %5; color: %6; }")
        .arg(Theme::action.color().name(), Theme::onAction.color().name(),
             Theme::actionHover.color().name(), Palette::sky.color().name(),
             Theme::disabled.color().name(), Theme::onDisabled.color().name());
}

// The first arg() call fills %1 to %8 in one pass, which leaves %9 for the second: the side
// padding, 0 in the compact form so that the icon fits in 36 pixels, and 12 beside the title.
QString copyButtonStyle(bool compact) {
    // The translucent colours are written with HexArgb, since a plain name() would drop their
    // alpha.
    return QStringLiteral("QPushButton { background: %8; color: %1; border: 1px solid %2;"
                          " border-radius: 7px; padding: 0 %9px; }"
                          "QPushButton:hover { background: %3; }"
                          "QPushButton:pressed { background: %4; }"
                          "QPushButton:focus { border: 2px solid %5; }"
                          "QPushButton:disabled { color: %6; border-color: %7; }")
        .arg(Theme::text.color().name(), Theme::border.color().name(),
             withOpacity(Theme::text, 0.055).name(QColor::HexArgb),
             withOpacity(Theme::text, 0.09).name(QColor::HexArgb), Theme::focus.color().name(),
             withOpacity(Theme::text, 0.4).name(QColor::HexArgb),
             withOpacity(Theme::border, 0.6).name(QColor::HexArgb), Theme::surface.color().name())
        .arg(compact ? 0 : 12);
}

} // namespace

EditorOutputButtons::EditorOutputButtons(EditorModel* model, QWidget* parent)
    : QWidget(parent), model_(model), save_(new QPushButton(this)),
      copy_(new QPushButton(tr("Copy to Clipboard"), this)), options_(new QToolButton(this)),
      menu_(new QMenu(options_)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    save_->setObjectName(QStringLiteral("saveToDesktop"));
    save_->setMinimumWidth(saveMinimumWidth);
    save_->setFixedHeight(buttonHeight);
    save_->setFont(interfaceFont(13, QFont::Medium));
    followThemeStyleSheet(save_, saveButtonStyle);
    save_->setCursor(Qt::PointingHandCursor);
    // With model_ as the context object the connection ends if the model is destroyed before the
    // button.
    connect(save_, &QPushButton::clicked, model_, [this] { model_->saveToExportFolder(); });

    copy_->setObjectName(QStringLiteral("copyToClipboard"));
    copy_->setAccessibleName(tr("Copy to Clipboard"));
    // The colour is fixed when the icon is made, so a change of theme needs a new icon as well as
    // a new style sheet.
    followTheme(copy_,
                [this] { copy_->setIcon(SymbolImages::icon(u"doc.on.doc", Theme::text.color())); });
    copy_->setIconSize(QSize(15, 15));
    copy_->setMinimumWidth(copyMinimumWidth);
    copy_->setFixedHeight(buttonHeight);
    copy_->setFont(interfaceFont(13, QFont::Medium));
    // Reads compact_ when it is called, not now, so a restyling after setCompact() keeps the
    // padding of the current form.
    followThemeStyleSheet(copy_, [this] { return copyButtonStyle(compact_); });
    copy_->setCursor(Qt::PointingHandCursor);
    connect(copy_, &QPushButton::clicked, model_, [this] { model_->copyAnnotatedImage(); });

    // The menu stays usable without an image: copying the note alone needs
    // none.
    options_->setObjectName(QStringLiteral("copyOptions"));
    options_->setAccessibleName(tr("More copy options"));
    options_->setToolTip(tr("More copy options"));
    followTheme(options_, [this] {
        options_->setIcon(SymbolImages::icon(u"chevron.down", Theme::text.color()));
    });
    options_->setIconSize(QSize(12, 12));
    options_->setAutoRaise(true);
    // A press opens the menu at once; the button has no action of its own.
    options_->setPopupMode(QToolButton::InstantPopup);
    // The chevron icon takes the place of the style's own menu arrow, which is left without image
    // or width.
    followThemeStyleSheet(options_, [] {
        return QStringLiteral("QToolButton { border: none; padding: 4px; }"
                              "QToolButton::menu-indicator { image: none; width: 0; }"
                              "QToolButton:focus { border: 2px solid %1;"
                              " border-radius: 6px; }")
            .arg(Theme::focus.color().name());
    });
    options_->setFixedHeight(buttonHeight);
    options_->setFocusPolicy(Qt::StrongFocus);
    copyImageOnly_ =
        menu_->addAction(tr("Copy image only"), model_, [this] { model_->copyImageOnly(); });
    copyNoteOnly_ =
        menu_->addAction(tr("Copy note only"), model_, [this] { model_->copyNoteOnly(); });
    // setMenu() does not take ownership; the menu is freed because it was created as a child of
    // options_.
    options_->setMenu(menu_);

    layout->addWidget(save_);
    layout->addWidget(copy_);
    layout->addWidget(options_);

    // The braced list compiles only because these signals share one signature; a signal with other
    // parameters needs a connect of its own.
    for (auto signal : {&EditorModel::imageChanged, &EditorModel::canvasNoteChanged,
                        &EditorModel::sourceURLChanged}) {
        connect(model_, signal, this, &EditorOutputButtons::refresh);
    }
    // The first save (or Change Export Folder) picks the folder the title names.
    connect(&model_->exportFolder(), &ExportFolderStore::folderNameChanged, this,
            &EditorOutputButtons::refresh);
    // The signals report changes only, so the starting state is read here.
    refresh();
}

void EditorOutputButtons::setCompact(bool compact) {
    if (compact == compact_) {
        return;
    }
    compact_ = compact;
    const QString name = tr("Copy to Clipboard");
    // Set before the widths below, because sizeHint() follows the current text.
    copy_->setText(compact ? QString() : name);
    copy_->setToolTip(compact ? name : QString());
    // Compact, the minimum and the maximum are both 36, which pins the width. Otherwise the title
    // decides: a hint of 170 gives a minimum of 170, a hint of 140 leaves it at 150, and
    // QWIDGETSIZE_MAX lifts the upper limit.
    copy_->setMinimumWidth(compact ? compactCopyWidth
                                   : std::max(copyMinimumWidth, copy_->sizeHint().width()));
    copy_->setMaximumWidth(compact ? compactCopyWidth : QWIDGETSIZE_MAX);
    // The style function given in the constructor is not told that compact_ has changed, so the
    // sheet with the new padding is set here directly.
    copy_->setStyleSheet(copyButtonStyle(compact));
}

void EditorOutputButtons::refresh() {
    const bool hasImage = !model_->image().isNull();
    const QString title = model_->saveButtonTitle();
    save_->setText(literalTitle(title));
    // Never narrower than its title (a folder's name, or a longer language):
    // the tool bar gives way with its symbols-only form instead.
    save_->setMinimumWidth(std::max(saveMinimumWidth, save_->sizeHint().width()));
    // In the compact form the width is pinned by setCompact(), and raising the minimum here would
    // undo that.
    if (!compact_) {
        copy_->setMinimumWidth(std::max(copyMinimumWidth, copy_->sizeHint().width()));
    }
    // Takes the title as the model gives it, not the form literalTitle() made for the button's
    // face.
    save_->setAccessibleName(title);
    save_->setEnabled(hasImage);
    copy_->setEnabled(hasImage);
    copyNoteOnly_->setEnabled(model_->hasCanvasNote());
}

} // namespace quibbet
