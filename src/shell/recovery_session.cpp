#include "shell/recovery_session.h"

#include "editor/editor_model.h"
#include "storage/document_folder.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

namespace quibbet {

namespace {

QString shownTime(const QDateTime& time) {
    return QLocale::system().toString(time, QLocale::ShortFormat);
}

bool askWithMessageBox(const QString& question, QWidget* parent) {
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(QStringLiteral("Quibbet"));
    box.setText(question);
    QPushButton* restore =
        box.addButton(RecoverySession::tr(RecoverySession::restoreButton), QMessageBox::AcceptRole);
    box.addButton(RecoverySession::tr(RecoverySession::discardButton),
                  QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
}

} // namespace

QString RecoverySession::restoreQuestion(const QDateTime& savedAt) {
    return tr("Restore unsaved work from %1?").arg(shownTime(savedAt));
}

QString RecoverySession::damagedMessage(const QDateTime& savedAt) {
    return tr("The unsaved work from %1 could not be restored.").arg(shownTime(savedAt));
}

RecoverySession::RecoverySession(EditorModel& model, Options options)
    : model_(model), options_(std::move(options)), store_(options_.folder) {
    if (!options_.askRestore) {
        options_.askRestore = [this](const QString& question) {
            // Over the window whose showing asked, which may not be the
            // active one yet.
            return askWithMessageBox(question, questionParent_ ? questionParent_.data()
                                                               : QApplication::activeWindow());
        };
    }
    timer_.setSingleShot(true);
    timer_.setInterval(options_.delayMs);
    connect(&timer_, &QTimer::timeout, this, &RecoverySession::writeCopy);
    // Every part of the document, also what changes without a new revision
    // (a text box fitted to its text after the edit was committed).
    for (auto changed : {&EditorModel::canvasRevisionChanged, &EditorModel::imageRevisionChanged,
                         &EditorModel::annotationsChanged, &EditorModel::canvasNoteChanged,
                         &EditorModel::imageSizeChanged, &EditorModel::canvasOriginChanged,
                         &EditorModel::sourceURLChanged}) {
        connect(&model_, changed, this, &RecoverySession::documentChanged);
    }
    connect(&model_, &EditorModel::hasUnsavedChangesChanged, this,
            &RecoverySession::unsavedChanged);
    connect(&model_, &EditorModel::clearedDocumentChanged, this, &RecoverySession::unsavedChanged);
}

RecoverySession::~RecoverySession() = default;

std::optional<RecoverySession::Copy> RecoverySession::currentCopy() const {
    if (model_.hasUnsavedChanges()) {
        return Copy{{model_.snapshot(), model_.sourceURL()}, model_.image()};
    }
    // Cleared by the bin, while the clear can still be undone.
    if (const auto& cleared = model_.clearedDocument(); cleared && cleared->unsaved) {
        return Copy{{cleared->canvas, cleared->sourceURL}, cleared->image};
    }
    return std::nullopt;
}

void RecoverySession::documentChanged() {
    // Not restarted by later edits: a long run of typing or dragging is
    // still written every second, not only once it stops.
    if (!sealed_ && model_.hasUnsavedChanges() && !timer_.isActive()) {
        timer_.start();
    }
}

void RecoverySession::unsavedChanged() {
    if (sealed_) {
        return;
    }
    if (currentCopy()) {
        if (!timer_.isActive()) {
            timer_.start();
        }
    } else {
        timer_.stop();
        store_.remove();
    }
}

void RecoverySession::writeCopy() {
    if (sealed_) {
        return;
    }
    if (std::optional<Copy> copy = currentCopy()) {
        store_.save(std::move(copy->document), std::move(copy->image));
    } else {
        store_.remove();
    }
}

void RecoverySession::writeNow() {
    if (sealed_) {
        return;
    }
    timer_.stop();
    // Whatever is typed in an open editor belongs to the document.
    model_.finishInlineTextEditing();
    writeCopy();
    store_.flush();
}

void RecoverySession::writeFinalCopy() {
    writeNow();
    sealed_ = true;
}

void RecoverySession::endWithoutCopy() {
    if (sealed_) {
        return;
    }
    timer_.stop();
    store_.remove();
    store_.flush();
    sealed_ = true;
}

bool RecoverySession::offerRestore() {
    std::vector<RecoveryStore::Orphan> orphans = store_.orphans();
    if (orphans.empty()) {
        return false;
    }
    // The newest copy is offered; older ones stay for a later start.
    const RecoveryStore::Orphan& newest = orphans.front();
    if (!options_.askRestore(restoreQuestion(newest.savedAt))) {
        RecoveryStore::discard(newest);
        return false;
    }
    return restore(newest);
}

void RecoverySession::offerRestoreWhenShown(QWidget* window) {
    questionParent_ = window;
    if (window->isVisible()) {
        offerRestore();
        return;
    }
    offerOnShow_ = window;
    window->installEventFilter(this);
}

bool RecoverySession::eventFilter(QObject* watched, QEvent* event) {
    if (!offerOnShow_) {
        return false;
    }
    QWindow* handle = offerOnShow_->windowHandle();
    if (watched == offerOnShow_ && event->type() == QEvent::Show && handle) {
        // The window is placed on its first exposure; the question comes
        // after that, over where the window ends up.
        watched->removeEventFilter(this);
        handle->installEventFilter(this);
    } else if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        watched->removeEventFilter(this);
        offerOnShow_.clear();
        QTimer::singleShot(0, this, [this] {
            if (!sealed_) {
                offerRestore();
            }
        });
    }
    return false;
}

bool RecoverySession::restore(const RecoveryStore::Orphan& orphan) {
    DocumentFolder::Loaded loaded;
    try {
        loaded = DocumentFolder::read(orphan.folder);
    } catch (const DocumentFormatError&) {
        RecoveryStore::setAside(orphan);
        model_.presentError(damagedMessage(orphan.savedAt));
        return false;
    }
    model_.loadDocument(std::move(loaded.image), loaded.document.canvas, loaded.document.sourceURL,
                        true);
    // The restored work is this editor's copy now, on disk before the old
    // one goes.
    timer_.stop();
    writeCopy();
    store_.flush();
    if (!store_.lastError()) {
        RecoveryStore::discard(orphan);
    }
    return true;
}

} // namespace quibbet
