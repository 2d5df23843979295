// The settings row's controls for text boxes and stickers: the text style
// presets, the text size, the text box switches, the sticker gallery and the
// controls of a sticker's note.

#include "editor/editor_model.h"
#include "stickers/sticker_catalog.h"
#include "ui/quibbet_brand.h"
#include "ui/raster_cache.h"
#include "ui/tool_settings_controls.h"
#include "ui/toolbar_boolean_switch.h"
#include "ui/toolbar_colour_palette.h"
#include "ui/toolbar_gallery.h"
#include "ui/toolbar_numeric_control.h"
#include "ui/toolbar_text_style_picker.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace quibbet {

namespace {

// The fill a text box gets when its background is switched on.
RGBA backgroundFill(TextStylePreset preset) {
    // Both literals are fixed and well formed, so the optional is dereferenced without a test; an
    // unreadable literal put here would be undefined behaviour. Every preset other than note,
    // plain included, gets the second colour.
    return *RGBA::fromHex(preset == TextStylePreset::note ? u"#F9B590" : u"#FFF2E0");
}

} // namespace

// Looks the asset's id up in a table of short captions and falls back to the asset's translated
// name, so a sticker missing from the table still has a caption.
QString ToolSettingsControls::stickerCaption(const StickerAsset& asset) {
    // Built once, on the first call, so the translator has to be installed before then for these
    // captions to be translated.
    static const std::map<QString, QString> captions{
        {QStringLiteral("angry"), tr("Angry")},
        {QStringLiteral("happy"), tr("Happy")},
        {QStringLiteral("stop"), tr("Stop")},
        {QStringLiteral("star-eyes"), tr("Stars")},
        {QStringLiteral("pointing"), tr("Point →")},
        {QStringLiteral("pointing-left"), tr("Point ←")},
        {QStringLiteral("pointing-up"), tr("Point ↑")},
        {QStringLiteral("green-tick"), tr("Tick")},
    };
    const auto found = captions.find(asset.id());
    return found != captions.end()
               ? found->second
               : QCoreApplication::translate("StickerCatalog", qPrintable(asset.name()));
}

// --- Text --------------------------------------------------------------------------

void ToolSettingsControls::buildTextControls() {
    // The callbacks hold the model through a QPointer, which turns null when the model is
    // destroyed, so a late click does nothing.
    QPointer<EditorModel> model(model_);
    auto* styles = new ToolbarTextStylePicker(
        model_->defaultTextAppearance().preset,
        [model](TextStylePreset preset) {
            if (model) {
                model->applyTextStyle(preset);
            }
        },
        this);
    // The second argument copies state the other way, from the model into the widget: the edited
    // annotation's preset if there is one, otherwise the default.
    addControl(styles, [this, styles] {
        const std::optional<Annotation> a = edited();
        styles->setSelected(a ? a->textAppearance.preset : model_->defaultTextAppearance().preset);
    });

    // The model's text size gesture keeps itself to the selected text box or
    // the defaults, so these go to the model directly.
    auto* size = new ToolbarNumericControl(tr("Text size"), {12, 240}, 60, QStringLiteral("px"),
                                           QStringLiteral("text-size"), this);
    // Each hook tests the pointer when it is called, so a gesture still running when the model
    // goes away simply stops having an effect.
    size->set = [model](double v) {
        if (model) {
            model->setTextFontSize(v);
        }
    };
    size->begin = [model] {
        if (model) {
            model->beginTextSizeAdjustment();
        }
    };
    size->end = [model] {
        if (model) {
            model->endTextSizeAdjustment();
        }
    };
    size->cancel = [model] {
        if (model) {
            model->cancelTextSizeAdjustment();
        }
    };
    addControl(size, [this, size] {
        const std::optional<Annotation> a = edited();
        // The size is shown unscaled here, unlike the size of a sticker's note, which is
        // multiplied by the canvas scale.
        size->setValue(a ? a->fontSize : model_->defaultFontSize());
    });

    buildColourPalette();
    buildTextBoxOptions();
}

// Puts both switches into one container so that they show and hide together. A click only edits
// the appearance through the model; what a switch displays comes from the refresh at the end,
// which asks whether a fill and a border exist.
void ToolSettingsControls::buildTextBoxOptions() {
    using namespace QuibbetBrand;
    QPointer<EditorModel> model(model_);
    auto* options = new QWidget(this);
    options->setObjectName(QStringLiteral("textBoxOptions"));
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    auto* background = new ToolbarBooleanSwitch(
        tr("Background"), QStringLiteral("textBackground"), false,
        [model](bool on) {
            if (!model) {
                return;
            }
            // The preset is read from the very appearance being edited, so the fill matches it.
            // Switching off drops the colour, and switching on again starts from backgroundFill
            // rather than from an earlier fill.
            model->updateTextAppearance([on](TextAppearance& appearance) {
                if (on) {
                    appearance.fill = backgroundFill(appearance.preset);
                } else {
                    appearance.fill.reset();
                }
            });
        },
        options);

    // The width a new border gets follows the size of the text it frames.
    const ToolSettingsTarget target = target_;
    auto* border = new ToolbarBooleanSwitch(
        tr("Border"), QStringLiteral("textBorder"), false,
        [model, target](bool on) {
            if (!model) {
                return;
            }
            // Looked up at the click, not when the switch is built, so the width follows the text
            // size of that moment.
            const std::optional<Annotation> a = target.annotation();
            const double fontSize = a ? a->fontSize : model->defaultFontSize();
            model->updateTextAppearance([on, fontSize](TextAppearance& appearance) {
                if (!on) {
                    // Only the colour is cleared. The width stays, so a border switched on again
                    // keeps its earlier thickness.
                    appearance.border.reset();
                    return;
                }
                if (!appearance.border) {
                    appearance.border = TextAppearance::espresso();
                }
                // A width already above zero is kept. Otherwise it is a twelfth of the text size
                // and at least 1: text of 60 gets a border of 5, and text of 12 or smaller gets 1.
                if (appearance.borderWidth <= 0) {
                    appearance.borderWidth = std::max(fontSize / 12, 1.0);
                }
            });
        },
        options);

    for (ToolbarBooleanSwitch* toggle : {background, border}) {
        toggle->setFont(interfaceFont(11));
        const QString identifier = toggle->objectName();
        toggle->setHover = [this, identifier](bool hovering) {
            if (hovering) {
                hoveredTextToggle_ = identifier;
            } else if (hoveredTextToggle_ == identifier) {
                // Clears the name only while it is still this switch's own. If the other switch
                // reports its hover first, a late leave from this one must not wipe it.
                hoveredTextToggle_.reset();
            }
        };
        column->addWidget(toggle, 0, Qt::AlignLeft);
    }

    addControl(options, [this, options, background, border] {
        const std::optional<Annotation> a = edited();
        // The reference may point into the local copy, so that copy has to stay in scope for as
        // long as the appearance is read.
        const TextAppearance& appearance = a ? a->textAppearance : model_->defaultTextAppearance();
        // Plain text offers neither switch. Their states are set even while hidden, so they are
        // right once another preset shows the container.
        options->setVisible(appearance.preset != TextStylePreset::plain);
        background->setOnFromOwner(appearance.fill.has_value());
        border->setOnFromOwner(appearance.border.has_value());
    });
}

// --- Stickers ----------------------------------------------------------------------

namespace {

// The artwork scaled once to the tile's pixels: tiles repaint on every hover
// and selection frame, and scaling the full artwork each time is costly.
QImage stickerTile(const StickerAsset& asset, QSizeF size, const QPainter& painter) {
    // Device pixels per logical unit: the screen's ratio times the painter's horizontal scale. A
    // mirrored transform has a negative scale, hence the absolute value, and the tiny floor keeps
    // the ratio above zero. A width of 40 at ratio 2 and scale 1 gives 80 pixels.
    const qreal ratio = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0) *
                        std::max(std::abs(painter.worldTransform().m11()), 1e-6);
    // At least one pixel each way, because QImage::scaled returns a null image for an empty size.
    const QSize pixels(std::max(1, int(std::lround(size.width() * ratio))),
                       std::max(1, int(std::lround(size.height() * ratio))));
    static RasterCache tiles(128);
    // The image's cache key changes with its contents and the pixel size with the screen or zoom,
    // so neither changed artwork nor a new scale can pick up an old tile.
    const QString key = asset.id() + QLatin1Char('/') + QString::number(asset.image().cacheKey()) +
                        QLatin1Char('@') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height());
    return tiles.get(key, [&] {
        // The caller has already fitted the size to the artwork's proportions; keeping the ratio
        // again could round one side a pixel short.
        return asset.image().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
}

} // namespace

void ToolSettingsControls::buildStickerControls() {
    // The gallery's paint callback keeps this reference, so the catalog has to outlive the
    // gallery.
    const StickerCatalog& catalog = StickerCatalog::shared();
    std::vector<ToolbarOption> options;
    for (const StickerAsset& asset : catalog.assets()) {
        options.push_back(
            {asset.id(),
             tr("%1, %2").arg(
                 QCoreApplication::translate("StickerCatalog", qPrintable(asset.name())),
                 QCoreApplication::translate("StickerCatalog",
                                             qPrintable(asset.accessibilityDescription()))),
             stickerCaption(asset)});
    }
    QPointer<EditorModel> model(model_);
    const ToolSettingsTarget target = target_;
    auto* gallery = new ToolbarGallery(
        tr("Choose Quib sticker"), std::move(options), QString(), 44, QStringLiteral("sticker"),
        [model, target](const QString& id) {
            if (!model) {
                return;
            }
            // With the defaults as target, inline text editing is finished before the default
            // sticker changes. With a selection, the choice is dropped if its annotation no longer
            // exists.
            if (!target.editsSelection()) {
                model->finishInlineTextEditing();
                model->chooseDefaultSticker(id);
            } else if (target.annotation()) {
                model->setSelectedStickerAsset(id);
            }
        },
        [&catalog](QPainter& painter, const QString& id, const QRectF& frame) {
            // An unknown id or a null image leaves the tile's artwork blank.
            const std::optional<StickerAsset> asset = catalog.asset(id);
            if (!asset || asset->image().isNull()) {
                return;
            }
            const QImage& image = asset->image();
            // The largest size that fits with the proportions kept, then centred: artwork of 200 x
            // 100 in a 40 x 40 frame becomes 40 x 20, with 10 free above and below.
            const QSizeF fitted = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
            const QRectF place(frame.center().x() - fitted.width() / 2,
                               frame.center().y() - fitted.height() / 2, fitted.width(),
                               fitted.height());
            // The cached tile has whole pixels while its place can be fractional, so the remaining
            // small stretch is smoothed.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(place, stickerTile(*asset, fitted, painter));
        },
        this);
    // The gallery's container answers to its own identifier; its tiles keep
    // the gallery's ("sticker-happy").
    gallery->setObjectName(QStringLiteral("stickerPicker"));
    addControl(gallery, [this, gallery] {
        // An edited annotation that carries no sticker is treated like none at all, and the
        // default sticker is marked.
        const std::optional<Annotation> a = edited();
        gallery->setSelected(a && a->sticker ? a->sticker->assetID
                                             : model_->defaultStickerAssetID());
    });

    // When the row edits the defaults there is no selected sticker whose note could be changed, so
    // it ends with the gallery.
    if (!target_.editsSelection()) {
        return;
    }

    // The note's controls, shown while the selected sticker shows its note.
    // Sizes are in view points, so the slider follows the canvas zoom.
    auto* size = new ToolbarNumericControl(tr("Text size"), {12, 80}, 20, QStringLiteral("pt"),
                                           QStringLiteral("message-size"), this);
    // The value is passed on in view points, with no conversion here; the refresh below multiplies
    // the stored size by the canvas scale to display it.
    size->set = [model, target](double v) {
        if (model && target.annotation()) {
            model->updateSelectedStickerFontSize(v);
        }
    };
    size->begin = [target] { target.begin(); };
    size->end = [target] { target.end(); };
    size->cancel = [target] { target.cancel(); };

    auto* colours = new ToolbarColourPalette(
        TextAppearance::espresso(), true,
        [target](const RGBA& colour) {
            // The sticker is tested inside the edit, so an annotation without one is left as it
            // is.
            target.update([colour](Annotation& a) {
                if (a.sticker) {
                    a.sticker->messageColor = colour;
                }
            });
        },
        this);

    addControl(size, [this, size] {
        const std::optional<Annotation> a = edited();
        const bool shown = a && a->sticker && a->sticker->textBoxEnabled;
        const double scale = model_->canvasDisplayScale();
        // The centre follows the zoom even while the control is hidden. At a scale of 1.5 it is
        // 30, and a stored size of 24 is shown as 36.
        size->setCenterValue(scale * 20);
        if (shown) {
            size->setValue(a->sticker->fontSize * scale);
        }
        size->setVisible(shown);
    });
    addControl(colours, [this, colours] {
        const std::optional<Annotation> a = edited();
        const bool shown = a && a->sticker && a->sticker->textBoxEnabled;
        // There may be no annotation or sticker to read from when the note is not shown, so the
        // palette then keeps its last colour.
        if (shown) {
            colours->setSelected(a->sticker->messageColor);
        }
        colours->setVisible(shown);
    });
}

} // namespace quibbet
