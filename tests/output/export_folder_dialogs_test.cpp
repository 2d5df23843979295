/*
 * Opens the folder picker and the recovery alert for real and inspects them while the opening call
 * is still blocked. A probe has to be created before that call: its timer then fires inside the
 * dialog's event loop, hands the dialog to the test's callback and closes it if it is still open.
 * The picker tests first redirect the home folder, so that the starting folder is known, and
 * compare the picker's answer once the call returns.
 */
#include "output/export_folder_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace quibbet {
namespace {

// Runs `inspect` on the modal dialog a blocking call opens, from a timer in
// that dialog's own event loop. A dialog that never appears, or one `inspect`
// leaves open, is closed after a few seconds so the test cannot hang.
class ModalDialogProbe {
public:
    explicit ModalDialogProbe(std::function<void(QWidget&)> inspect)
        : inspect_(std::move(inspect)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    bool found() const { return found_; }

private:
    void poll() {
        ++ticks_;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && !found_) {
            // Set before the callback runs, so that later ticks, including those in an event loop
            // the callback starts, do not inspect again. The guard below turns null if the
            // callback destroys the dialog.
            found_ = true;
            QPointer<QWidget> guard(modal);
            inspect_(*modal);
            if (guard)
                guard->close();
        } else if (ticks_ > 500) {
            // 500 ticks of 10 ms are about five seconds. Rejecting a dialog ends its event loop,
            // which lets the blocked call return.
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(widget))
                    dialog->reject();
        }
    }
    std::function<void(QWidget&)> inspect_;
    QTimer timer_;
    bool found_ = false;
    int ticks_ = 0;
};

// HOME and XDG_CONFIG_HOME pointing into a folder of the test, so the desktop
// folder is one the test made.
class TemporaryHome {
public:
    TemporaryHome() : oldHome_(qgetenv("HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("HOME", home_.path().toUtf8());
        // The config folder is not created, so no user folder settings found there can point the
        // desktop away from Desktop under HOME.
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        QDir(home_.path()).mkdir(QStringLiteral("Desktop"));
    }
    ~TemporaryHome() {
        qputenv("HOME", oldHome_);
        qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    QString desktop() const { return home_.filePath(QStringLiteral("Desktop")); }

private:
    QTemporaryDir home_;
    QByteArray oldHome_;
    QByteArray oldConfig_;
};

TEST(ExportFolderDialogs, ThePickerExplainsTheFolderAndOffersFoldersOnly) {
    const TemporaryHome home;
    bool inspected = false;
    ModalDialogProbe probe([&](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        // A fatal assertion leaves only this callback, not the test. The flag set after it tells
        // the test whether the checks were reached.
        ASSERT_NE(dialog, nullptr);
        inspected = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose Export Folder"));
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Choose Folder"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_TRUE(dialog->testOption(QFileDialog::ShowDirsOnly));
        EXPECT_FALSE(dialog->testOption(QFileDialog::ReadOnly)) << "new folders can be made";
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link.
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(home.desktop()).canonicalPath());
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(
            QStringLiteral("Quibbet saves an annotated PNG and, when present, a matching text "
                           "note. This folder will be remembered for future saves.")))
            << texts.join(QStringLiteral(" | ")).toStdString();
        dialog->reject();
    });
    EXPECT_EQ(pickExportFolder(), std::nullopt) << "cancelling chooses nothing";
    EXPECT_TRUE(inspected);
}

TEST(ExportFolderDialogs, ThePickerAnswersTheFolderItWasConfirmedIn) {
    const TemporaryHome home;
    QTemporaryDir chosen;
    ModalDialogProbe probe([&](QWidget& widget) {
        auto* dialog = qobject_cast<QFileDialog*>(&widget);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(chosen.path());
        // accept() is protected in QFileDialog, so it is invoked by name as a slot. With nothing
        // selected, the folder the dialog shows becomes the answer.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> answer = pickExportFolder();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(QDir(*answer).canonicalPath(), QDir(chosen.path()).canonicalPath());
}

TEST(ExportFolderDialogs, TheRecoveryAlertSaysWhatHappenedAndHasOneButton) {
    bool inspected = false;
    ModalDialogProbe probe([&](QWidget& widget) {
        auto* alert = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(alert, nullptr);
        inspected = true;
        EXPECT_EQ(alert->text(), QStringLiteral("Choose an export folder again"));
        EXPECT_EQ(alert->informativeText(),
                  QStringLiteral("Your previous folder is unavailable or Quibbet no longer has "
                                 "permission to save there. Choose a folder to continue. Your "
                                 "canvas is unchanged."));
        EXPECT_EQ(alert->icon(), QMessageBox::Warning);
        EXPECT_EQ(alert->standardButtons(), QMessageBox::Ok);
        // The click ends the alert as a user would. The opening call returns nothing, so the flag
        // is the only sign that the alert appeared.
        alert->button(QMessageBox::Ok)->click();
    });
    explainExportFolderRecovery();
    EXPECT_TRUE(inspected);
}

} // namespace
} // namespace quibbet
