// The ways a new image arrives from the desktop besides files: the
// clipboard, a screenshot, and requests another launch hands over.

#include "desktop/screenshot_grab.h"
#include "desktop/screenshot_portal.h"
#include "editor/editor_model.h"
#include "performance/performance_telemetry.h"
#include "settings/privacy_preferences.h"
#include "shell/app_delegate.h"
#include "shell/app_logging.h"
#include "shell/command_line.h"
#include "shell/single_instance.h"
#include "telemetry/otlp/remote_telemetry.h"
#include "window/clipboard_image.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QSystemTrayIcon>
#include <QWidget>

#include <vector>

namespace quibbet {

std::function<void(bool opened)> AppDelegate::openedStatus(const QString& name) const {
    return [editor = QPointer<EditorModel>(editor_), name](bool opened) {
        if (opened && editor) {
            editor->setStatusMessage(tr(openedStatusPrefix) + name);
        }
    };
}

void AppDelegate::openFromClipboard() {
    if (!editor_) {
        pendingRequest_ = QString::fromUtf8(SingleInstance::clipboardRequest);
        return;
    }
    bringEditorToFront();
    // Image data another program serves (on X11 or Wayland) arrives on the
    // open's worker; its status names the type that served.
    if (std::optional<ClipboardImage::Transfer> transfer =
            ClipboardImage::transfer(*QGuiApplication::clipboard())) {
        editor_->openFetchedImage(transfer->name, std::move(transfer->fetch),
                                  [editor = QPointer<EditorModel>(editor_)](bool opened) {
                                      if (opened && editor && editor->sourceURL()) {
                                          editor->setStatusMessage(
                                              tr(openedStatusPrefix) +
                                              QFileInfo(*editor->sourceURL()).fileName());
                                      }
                                  });
        return;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const std::optional<ClipboardImage::Content> content =
        data ? ClipboardImage::read(*data) : std::nullopt;
    if (!content) {
        editor_->presentError(
            QCoreApplication::translate("ClipboardImage", ClipboardImage::noImageMessage));
        return;
    }
    if (content->file) {
        receiveFile(*content->file);
        return;
    }
    editor_->openDroppedImage(*content->bytes, content->name, openedStatus(content->name));
}

ScreenshotPortal& AppDelegate::screenshotPortal() {
    if (options_.screenshotPortal) {
        return *options_.screenshotPortal;
    }
    if (!ownPortal_) {
        ownPortal_ = std::make_unique<ScreenshotPortal>();
    }
    return *ownPortal_;
}

void AppDelegate::takeScreenshot() {
    if (!editor_) {
        pendingRequest_ = QString::fromUtf8(SingleInstance::captureRequest);
        return;
    }
    ScreenshotPortal& portal = screenshotPortal();
    if (portal.isBusy() || grabbingScreen_) {
        return;
    }
    if (portal.isAvailable()) {
        connect(
            &portal, &ScreenshotPortal::finished, this,
            [this](const ScreenshotPortal::Result& result) {
                switch (result.outcome) {
                case ScreenshotPortal::Outcome::cancelled:
                    // The user changed their mind: nothing to say.
                    return;
                case ScreenshotPortal::Outcome::failed:
                    qCWarning(appLoggingCategory).noquote()
                        << "Taking a screenshot failed:" << result.reason;
                    if (editor_) {
                        bringEditorToFront();
                        editor_->presentError(tr(screenshotFailedMessage));
                    }
                    return;
                case ScreenshotPortal::Outcome::taken:
                    receiveFile(result.file);
                    return;
                }
            },
            Qt::SingleShotConnection);
        // On X11 the portal may place its dialog over our window; Wayland
        // would need the window exported first, and an empty parent is fine.
        QString parent;
        if (editorWindow_ && ScreenshotGrab::isSupported()) {
            parent = QStringLiteral("x11:%1").arg(quint64(editorWindow_->winId()), 0, 16);
        }
        portal.take(parent);
        return;
    }
    if (!ScreenshotGrab::isSupported()) {
        bringEditorToFront();
        editor_->presentError(tr(screenshotNeedsPortalMessage));
        return;
    }
    // Our own windows would be in the picture: hidden while the screen is
    // grabbed, shown again with the screenshot in them.
    grabbingScreen_ = true;
    auto hidden = std::make_shared<std::vector<QPointer<QWidget>>>();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowType() != Qt::ToolTip &&
            window->windowType() != Qt::Popup) {
            hidden->emplace_back(window);
            window->hide();
        }
    }
    ScreenshotGrab::grabScreen(this, [this, hidden](const QImage& picture) {
        grabbingScreen_ = false;
        for (const QPointer<QWidget>& window : *hidden) {
            if (window) {
                window->show();
            }
        }
        openGrabbedScreen(picture);
    });
}

void AppDelegate::openGrabbedScreen(const QImage& picture) {
    if (!editor_) {
        return;
    }
    bringEditorToFront();
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        qCWarning(appLoggingCategory) << "Taking a screenshot failed: the screen could not be read";
        editor_->presentError(tr(screenshotFailedMessage));
        return;
    }
    editor_->openDroppedImage(png, grabbedScreenName, openedStatus(grabbedScreenName));
}

void AppDelegate::receiveRequest(const QString& request) {
    if (request == QLatin1String(SingleInstance::clipboardRequest)) {
        openFromClipboard();
    } else if (request == QLatin1String(SingleInstance::captureRequest)) {
        takeScreenshot();
    } else {
        bringEditorToFront();
    }
}

void AppDelegate::resumeAfterQuit() {
    terminationPending_ = false;
    discardConfirmedForQuit_ = false;
    if (tray_) {
        tray_->show();
    }
    // A quit shut remote telemetry down; the new window's session starts it
    // again when the user shares.
    options_.telemetry->configure(nullptr);
    remoteTelemetry_.reset();
    configureAnalytics(options_.privacy->isSharing());
}

void AppDelegate::receiveHandOver(const HandOver& handOver) {
    pendingActivation_ = {.activationToken = handOver.activationToken,
                          .startupId = handOver.startupId};
    switch (handOver.kind) {
    case HandOver::Kind::show:
        break;
    case HandOver::Kind::file:
        receiveFile(handOver.path, handOver.notOpened);
        break;
    case HandOver::Kind::standardInputImage:
        receiveImage(handOver.image, QString::fromUtf8(CommandLine::standardInputImageName));
        break;
    case HandOver::Kind::clipboard:
        openFromClipboard();
        break;
    case HandOver::Kind::capture:
        takeScreenshot();
        break;
    }
    // Whatever became of it (a file that did not open shows its error), the
    // window comes forward, with the tokens unless already spent above. A
    // screenshot under way brings it forward once taken: shown now, the
    // window would be in the picture.
    if (handOver.kind != HandOver::Kind::capture || !editor_) {
        bringEditorToFront();
    }
}

void AppDelegate::receiveImage(const QByteArray& bytes, const QString& name) {
    if (terminationPending_) {
        return;
    }
    if (!editor_) {
        pendingImage_.emplace(bytes, name);
        return;
    }
    const std::function<void(bool)> status = openedStatus(name);
    editor_->openDroppedImage(bytes, name,
                              [editor = QPointer<EditorModel>(editor_), status](bool opened) {
                                  if (opened && editor) {
                                      // An alert left from an earlier open that failed no longer
                                      // applies.
                                      editor->setShowingError(false);
                                  }
                                  status(opened);
                              });
}

} // namespace quibbet
