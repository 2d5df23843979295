/*
 * Follows an export folder from the user's choice through its stored bookmark to the body that
 * uses it. With nothing remembered the store asks the picker; otherwise it resolves the bookmark,
 * refreshes a stale one, and on failure explains, asks again once and raises an error if the new
 * folder fails too. The fixture replaces the store's callbacks before use and keeps one in-memory
 * settings object, so a second store can play a later launch. Its counters show which steps ran.
 * The last test covers the settings kept in a file.
 */
#include "output/export_folder_store.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Drives the store with real folders and the default bookmark, access and
// writability operations; only the two dialogs are answered by the test, and
// access is counted so every start is seen to be matched by a stop.
class ExportFolderStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        store_ = std::make_unique<ExportFolderStore>(defaults_);
        // The default operations are copied first, because the wrappers below replace the members
        // they come from and still have to call them.
        const auto defaultStart = store_->startAccess;
        const auto defaultStop = store_->stopAccess;
        store_->picker = [this]() -> std::optional<QString> {
            ++pickerCalls_;
            // An empty queue answers like a cancelled dialog, so a question the test did not
            // expect reads as a cancellation instead of blocking.
            if (answers_.empty())
                return std::nullopt;
            const std::optional<QString> answer = answers_.front();
            answers_.erase(answers_.begin());
            return answer;
        };
        store_->explainRecovery = [this] { ++recoveryAlerts_; };
        store_->startAccess = [this, defaultStart](const QString& folder) {
            const bool accessed = defaultStart(folder);
            // A refused start adds nothing, while each stop subtracts one. A stop without a
            // successful start therefore leaves -1 and fails in TearDown, just as a forgotten stop
            // leaves 1.
            accessHeld_ += accessed ? 1 : 0;
            return accessed;
        };
        store_->stopAccess = [this, defaultStop](const QString& folder) {
            --accessHeld_;
            defaultStop(folder);
        };
    }

    void TearDown() override { EXPECT_EQ(accessHeld_, 0) << "access started but not stopped"; }

    QString folder(const QString& name) {
        const QString path = root_.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // The body returns the folder it was given, so an empty result means that it did not run, and
    // a value shows which folder was used.
    std::optional<QString> runBody() {
        return store_->withFolder([this](const QString& folder) {
            ++bodyRuns_;
            return folder;
        });
    }

    QTemporaryDir root_;
    std::shared_ptr<InMemorySettingsStore> defaults_ = std::make_shared<InMemorySettingsStore>();
    std::unique_ptr<ExportFolderStore> store_;
    std::vector<std::optional<QString>> answers_;
    int pickerCalls_ = 0;
    int recoveryAlerts_ = 0;
    int bodyRuns_ = 0;
    int accessHeld_ = 0;
};

TEST_F(ExportFolderStoreTest, CancellingTheFirstChoiceRunsNothingAndStoresNothing) {
    EXPECT_EQ(runBody(), std::nullopt);
    EXPECT_EQ(pickerCalls_, 1);
    EXPECT_EQ(bodyRuns_, 0);
    EXPECT_FALSE(defaults_->value(ExportFolderStore::bookmarkKey).isValid());
    EXPECT_FALSE(defaults_->value(ExportFolderStore::folderNameKey).isValid());
    EXPECT_EQ(store_->folderName(), std::nullopt);
}

TEST_F(ExportFolderStoreTest, TheFirstChoiceIsRememberedAcrossStores) {
    const QString exports = folder(QStringLiteral("Exports"));
    answers_ = {exports};
    QSignalSpy nameChanged(store_.get(), &ExportFolderStore::folderNameChanged);
    EXPECT_EQ(runBody(), exports);
    EXPECT_EQ(defaults_->value(ExportFolderStore::bookmarkKey).toByteArray(), exports.toUtf8());
    EXPECT_EQ(defaults_->value(ExportFolderStore::folderNameKey),
              QVariant(QStringLiteral("Exports")));
    EXPECT_EQ(store_->folderName(), QStringLiteral("Exports"));
    EXPECT_EQ(nameChanged.count(), 1);

    // A later launch reads the name and runs without asking.
    ExportFolderStore relaunched(defaults_);
    // This picker would cancel, but it still counts the call. The count staying at 1, from the
    // first store, shows that the second one did not ask.
    relaunched.picker = [this] { return ++pickerCalls_, std::optional<QString>(); };
    EXPECT_EQ(relaunched.folderName(), QStringLiteral("Exports"));
    EXPECT_EQ(relaunched.withFolder([](const QString& f) { return f; }), exports);
    EXPECT_EQ(pickerCalls_, 1);
}

TEST_F(ExportFolderStoreTest, AChosenPathThatIsNotAWritableFolderIsRefused) {
    const QString file = root_.filePath(QStringLiteral("not-a-folder"));
    QFile(file).open(QIODevice::WriteOnly);
    for (const QString& choice : {file, root_.filePath(QStringLiteral("missing"))}) {
        answers_ = {choice};
        try {
            store_->chooseFolder();
            ADD_FAILURE() << "accepted " << choice.toStdString();
        } catch (const ExportFolderError& error) {
            EXPECT_EQ(error.code(), ExportFolderError::Code::noWritePermission);
        }
    }
    EXPECT_FALSE(defaults_->value(ExportFolderStore::bookmarkKey).isValid());
    EXPECT_EQ(store_->folderName(), std::nullopt);
}

// A relative folder whose name starts with ":" is a folder in the current
// one, not one of Qt's embedded resources; a bookmark must be a local
// absolute path.
TEST_F(ExportFolderStoreTest, AFolderNamedWithALeadingColonIsALocalFolder) {
    const QString exports = root_.path() + QStringLiteral("/:exports");
    ASSERT_TRUE(QDir().mkpath(exports));
    // The current folder belongs to the whole process, so it is restored before the checks.
    // Catching the exception makes sure that the restoring line is reached.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root_.path()));
    answers_ = {QStringLiteral(":exports")};
    bool chosen = false;
    try {
        chosen = store_->chooseFolder();
    } catch (const ExportFolderError& error) {
        ADD_FAILURE() << error.what();
    }
    QDir::setCurrent(previous);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(defaults_->value(ExportFolderStore::bookmarkKey).toByteArray(), exports.toUtf8());
    // The current folder is a different one by now, so this works only because the stored path is
    // absolute.
    EXPECT_EQ(runBody(), exports);
    EXPECT_THROW(store_->resolveBookmark(QByteArrayLiteral(":exports")), ExportFolderError);
}

TEST_F(ExportFolderStoreTest, AStaleBookmarkIsRefreshedBeforeTheBodyRuns) {
    const QString exports = folder(QStringLiteral("Exports"));
    // Written by hand, not in clean form: it resolves, and is stale.
    defaults_->setValue(ExportFolderStore::bookmarkKey, QByteArray(exports.toUtf8() + "/./"));
    EXPECT_EQ(runBody(), exports);
    EXPECT_EQ(defaults_->value(ExportFolderStore::bookmarkKey).toByteArray(), exports.toUtf8());
    EXPECT_EQ(recoveryAlerts_, 0);
}

TEST_F(ExportFolderStoreTest, AFailedStaleRefreshGoesToRecovery) {
    const QString old = folder(QStringLiteral("Old"));
    const QString fresh = folder(QStringLiteral("Fresh"));
    defaults_->setValue(ExportFolderStore::bookmarkKey, old.toUtf8());
    const auto defaultMake = store_->makeBookmark;
    // The stub calls every bookmark stale, so the old one has to be made again, which throws. That
    // leads to the alert, the picker answers Fresh, and its bookmark is made by the copied
    // default, so the body runs there.
    store_->resolveBookmark = [](const QByteArray& bytes) {
        return ResolvedBookmark{QString::fromUtf8(bytes), true};
    };
    store_->makeBookmark = [old, defaultMake](const QString& folder) {
        if (folder == old)
            throw ExportFolderError(ExportFolderError::Code::unresolvableBookmark, folder);
        return defaultMake(folder);
    };
    answers_ = {fresh};
    EXPECT_EQ(runBody(), fresh);
    EXPECT_EQ(recoveryAlerts_, 1);
}

TEST_F(ExportFolderStoreTest, AnUnusableRememberedFolderIsRecoveredOnce) {
    const QString fresh = folder(QStringLiteral("Fresh"));
    const QString file = root_.filePath(QStringLiteral("now-a-file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QByteArray remembered[] = {
        root_.filePath(QStringLiteral("vanished")).toUtf8(), // moved or deleted
        file.toUtf8(),                                       // replaced by a file
        QByteArray("relative/path"),                         // does not resolve
    };
    for (const QByteArray& bookmark : remembered) {
        // A round ends with Fresh stored, so the unusable bookmark is written again and the alert
        // count reset; each round then has to show exactly one alert.
        defaults_->setValue(ExportFolderStore::bookmarkKey, bookmark);
        recoveryAlerts_ = 0;
        answers_ = {fresh};
        EXPECT_EQ(runBody(), fresh) << bookmark.toStdString();
        EXPECT_EQ(recoveryAlerts_, 1);
        EXPECT_EQ(defaults_->value(ExportFolderStore::bookmarkKey).toByteArray(), fresh.toUtf8());
    }
}

TEST_F(ExportFolderStoreTest, RecoveryCancelledRunsNothingWithoutAnError) {
    // With no answer queued, the picker cancels after the alert. That is the user's decision, so
    // the result is empty and nothing is thrown.
    defaults_->setValue(ExportFolderStore::bookmarkKey, QByteArray("/nonexistent/folder"));
    EXPECT_EQ(runBody(), std::nullopt);
    EXPECT_EQ(recoveryAlerts_, 1);
    EXPECT_EQ(bodyRuns_, 0);
}

TEST_F(ExportFolderStoreTest, AFolderThatStillFailsAfterRecoveryIsAnError) {
    const QString fresh = folder(QStringLiteral("Fresh"));
    defaults_->setValue(ExportFolderStore::bookmarkKey, QByteArray("/nonexistent/folder"));
    // Writable when chosen, gone by the time it is used.
    store_->makeBookmark = [fresh](const QString&) {
        QDir(fresh).removeRecursively();
        return fresh.toUtf8();
    };
    // Two answers are queued but only one is taken: after one recovery the store gives up instead
    // of asking again, which could go on without end for a folder that keeps failing.
    answers_ = {fresh, fresh};
    EXPECT_THROW(runBody(), ExportFolderError);
    EXPECT_EQ(recoveryAlerts_, 1);
    EXPECT_EQ(pickerCalls_, 1);
    EXPECT_EQ(bodyRuns_, 0);
}

TEST_F(ExportFolderStoreTest, TheBodysFailurePassesThroughAndAccessEnds) {
    answers_ = {folder(QStringLiteral("Exports"))};
    // The exception has nothing to do with folders, so it must arrive as thrown. TearDown then
    // shows whether access was stopped although the body did not return.
    EXPECT_THROW(store_->withFolder([](const QString&) -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
}

TEST_F(ExportFolderStoreTest, ARenamedFolderShowsItsNewNameButKeepsTheStoredOne) {
    const QString before = folder(QStringLiteral("Before"));
    answers_ = {before};
    ASSERT_TRUE(store_->chooseFolder());
    const QString after = root_.filePath(QStringLiteral("After"));
    ASSERT_TRUE(QDir().rename(before, after));
    // The bookmark of a platform that follows renames resolves to the new path.
    store_->resolveBookmark = [after](const QByteArray&) { return ResolvedBookmark{after, false}; };
    // The shown name follows the path the bookmark resolves to. The stub reports that path as not
    // stale, so nothing is stored anew and the name from the time of the choice remains.
    EXPECT_EQ(runBody(), after);
    EXPECT_EQ(store_->folderName(), QStringLiteral("After"));
    EXPECT_EQ(defaults_->value(ExportFolderStore::folderNameKey),
              QVariant(QStringLiteral("Before")));
}

TEST(SystemSettingsStore, KeepsBytesAsBytesAndTextAsTextAcrossInstances) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        // This store is destroyed at the end of the block, so the values read below come from the
        // file and not from its memory.
        SystemSettingsStore store(file);
        store.setValue(ExportFolderStore::bookmarkKey, QByteArray("/home/someone/Exports"));
        store.setValue(ExportFolderStore::folderNameKey, QStringLiteral("Exports"));
    }
    SystemSettingsStore reopened(file);
    const QVariant bookmark = reopened.value(ExportFolderStore::bookmarkKey);
    // The type is checked on its own because toByteArray() would also convert a text value and
    // hide the difference.
    EXPECT_EQ(bookmark.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(bookmark.toByteArray(), QByteArray("/home/someone/Exports"));
    ExportFolderStore store(std::make_shared<SystemSettingsStore>(file));
    EXPECT_EQ(store.folderName(), QStringLiteral("Exports"));
    reopened.remove(ExportFolderStore::folderNameKey);
    EXPECT_FALSE(reopened.value(ExportFolderStore::folderNameKey).isValid());
}

} // namespace
} // namespace quibbet
