/*
 * Checks how an editor's unsaved work is copied to a recovery folder, offered again at a later
 * start and removed once it is not needed, and that termination signals reach the event loop. A
 * typical test calls leaveUnsavedWork to end one editor with its copy in place, then builds a
 * second EditorModel and RecoverySession on the same folder to play the next start. The fixture's
 * `root` carries the copies from one editor to the next, and `questions` and `answerRestore` stand
 * in for the user. Each session is built on a model declared before it, so the model is destroyed
 * last.
 */
#include "editor/fake_editor_services.h"
#include "shell/recovery_session.h"
#include "shell/termination_signals.h"
#include "storage/document_folder.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>

namespace quibbet {
namespace {

class RecoverySessionTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    // Gains one entry per restore question, so its size shows both that a question came and that
    // it was not repeated.
    std::vector<QString> questions;
    // Read when the question is asked, not when options() is called, so a test may change it after
    // making its session.
    bool answerRestore = true;

    QString folder() const { return root.filePath(QStringLiteral("recovery")); }

    // The short delay keeps the waiting tests quick. The callback holds `this`, so no session may
    // outlive the fixture.
    RecoverySession::Options options() {
        return {.folder = folder(), .delayMs = 20, .askRestore = [this](const QString& question) {
                    questions.push_back(question);
                    return answerRestore;
                }};
    }

    // arrow(5) runs from (5, 10) to (35, 30) inside a 30 by 20 rectangle; a different x gives an
    // arrow that can be told apart from the first.
    static Annotation arrow(double x) {
        return Annotation{.kind = AnnotationKind::arrow,
                          .rect = QRectF(x, 10, 30, 20),
                          .start = QPointF(x, 10),
                          .end = QPointF(x + 30, 30)};
    }

    // An editor with unsaved work, ended without a save: its copy stays.
    void leaveUnsavedWork(const std::function<void(EditorModel&)>& edit) {
        EditorModel model(test::fakeServices(prompts, telemetry));
        RecoverySession session(model, options());
        edit(model);
        // A failed ASSERT returns from this helper and not from the test that called it; the final
        // copy is then not written and the test goes on without one.
        ASSERT_TRUE(model.hasUnsavedChanges());
        session.writeFinalCopy();
    }

    // The cast lets callers pass a const session although the store is reached through a non-const
    // reference; here it is just asked for its path.
    QString ownCopy(const RecoverySession& session) const {
        return const_cast<RecoverySession&>(session).store().ownFolder() +
               QStringLiteral("/document.json");
    }
};

TEST_F(RecoverySessionTest, EditsAreCopiedWithinTheDelayAndTheCopyGoesWhenNothingIsUnsaved) {
    EditorModel model(test::fakeServices(prompts, telemetry));
    RecoverySession session(model, options());
    model.addAnnotation(arrow(5));
    // No event has been processed since the edit, so the delayed write must still be waiting.
    EXPECT_TRUE(session.isWritePending());
    ASSERT_TRUE(test::spinUntil([&] { return QFileInfo::exists(ownCopy(session)); }));
    // Flushing between seeing the file and reading it makes the comparison run against finished
    // writes.
    session.store().flush();
    EXPECT_TRUE(DocumentFolder::read(session.store().ownFolder()).document.canvas ==
                model.snapshot());

    // Further edits are written too.
    model.addAnnotation(arrow(50));
    // The second write starts after its own delay, so early rounds may still read the copy with
    // one arrow; flushing and reading are repeated until both are there.
    ASSERT_TRUE(test::spinUntil([&] {
        session.store().flush();
        return DocumentFolder::read(session.store().ownFolder())
                   .document.canvas.annotations.size() == 2;
    }));

    // Starting over (or a save) leaves nothing unsaved: the copy goes.
    model.purgeCanvas();
    // There is no waiting here: the removal must have been requested by the time purgeCanvas
    // returns, because flush alone has to complete it.
    session.store().flush();
    EXPECT_FALSE(QFileInfo::exists(ownCopy(session)));
}

TEST_F(RecoverySessionTest, RestoringBringsBackTheWorkEditableAndUnsavedWithAnEmptyHistory) {
    CanvasSnapshot before;
    leaveUnsavedWork([&](EditorModel& model) {
        model.addAnnotation(arrow(5));
        model.addAnnotation(arrow(60));
        model.beginCanvasNoteEditing();
        model.previewCanvasNote(QStringLiteral("remember this"));
        model.endCanvasNoteEditing();
        // Taken while the first editor exists, since its model is gone when the helper returns.
        before = model.snapshot();
    });

    EditorModel model(test::fakeServices(prompts, telemetry));
    RecoverySession session(model, options());
    EXPECT_TRUE(session.offerRestore());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Restore unsaved work from ")));
    EXPECT_TRUE(questions[0].endsWith(u'?'));
    EXPECT_TRUE(model.snapshot() == before);
    EXPECT_TRUE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.canUndo());
    EXPECT_EQ(model.image().size(), QSize(1024, 1024));
    // The restored work is this editor's copy now; the old one is gone.
    EXPECT_TRUE(QFileInfo::exists(ownCopy(session)));
    // One folder means two things at once: the restored work has a copy under the new session, and
    // the folder it came from was removed.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    // A later start has nothing to offer while this editor runs.
    EditorModel other(test::fakeServices(prompts, telemetry));
    // Both sessions share one recovery folder. The copy in it belongs to a session that is still
    // alive, so it must not be offered as left-over work.
    RecoverySession otherSession(other, options());
    EXPECT_FALSE(otherSession.offerRestore());
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(RecoverySessionTest, DiscardingRemovesTheCopy) {
    leaveUnsavedWork([](EditorModel& model) { model.addAnnotation(arrow(5)); });
    answerRestore = false;
    EditorModel model(test::fakeServices(prompts, telemetry));
    {
        // The inner scope ends the session before the folder is listed, so a folder of its own
        // cannot be counted as a left-over copy.
        RecoverySession session(model, options());
        EXPECT_FALSE(session.offerRestore());
        EXPECT_TRUE(model.annotations().empty());
        EXPECT_FALSE(model.hasUnsavedChanges());
    }
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RecoverySessionTest, AStartWithoutItsWindowOffersTheCopyWhenTheWindowIsFirstShown) {
    leaveUnsavedWork([](EditorModel& model) { model.addAnnotation(arrow(5)); });
    EditorModel model(test::fakeServices(prompts, telemetry));
    RecoverySession session(model, options());
    QWidget window;
    session.offerRestoreWhenShown(&window);
    // Gives a question asked too early the chance to appear, so that the empty list below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(model.annotations().empty());

    window.show();
    // The question may come after show() has returned, by way of the event loop, so the test waits
    // for it.
    ASSERT_TRUE(test::spinUntil([&] { return !questions.empty(); }));
    EXPECT_EQ(model.annotations().size(), 1u);
    // Shown again later, it asks nothing more.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(RecoverySessionTest, AWindowAlreadyUpIsAskedOverAtOnce) {
    leaveUnsavedWork([](EditorModel& model) { model.addAnnotation(arrow(5)); });
    EditorModel model(test::fakeServices(prompts, telemetry));
    RecoverySession session(model, options());
    QWidget window;
    window.show();
    // No events run between this call and the check, so the question has to be asked inside the
    // call itself.
    session.offerRestoreWhenShown(&window);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(model.annotations().size(), 1u);
}

TEST_F(RecoverySessionTest, ADamagedCopyIsSetAsideWithAMessageAndNeverBlocksTheStart) {
    leaveUnsavedWork([](EditorModel& model) { model.addAnnotation(arrow(5)); });
    // The copy's folder name is chosen by the store, so it is found by listing; exactly one entry
    // makes left[0] the right one.
    const QStringList left = QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 1);
    QFile document(folder() + QLatin1Char('/') + left[0] + QStringLiteral("/document.json"));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text breaks off inside a key, so it is not valid JSON although its format and version
    // look right.
    document.write("{\"format\": \"quibbet.document\", \"version\": 1, \"annotat");
    document.close();

    EditorModel model(test::fakeServices(prompts, telemetry));
    RecoverySession session(model, options());
    EXPECT_FALSE(session.offerRestore());
    ASSERT_TRUE(model.errorMessage().has_value());
    EXPECT_TRUE(model.errorMessage()->startsWith(QStringLiteral("The unsaved work from ")));
    EXPECT_TRUE(model.errorMessage()->endsWith(QStringLiteral(" could not be restored.")));
    EXPECT_FALSE(model.hasUnsavedChanges());
    // Kept aside, not deleted, and not offered again.
    EXPECT_TRUE(QFileInfo::exists(folder() + QLatin1Char('/') + left[0] +
                                  RecoveryStore::damagedSuffix + QStringLiteral("/document.json")));
    // The folder now carries the damaged suffix and must not count as a copy to restore.
    EXPECT_FALSE(session.offerRestore());
}

TEST_F(RecoverySessionTest, TheFinalCopyOutlivesWhatTheEndingEditorStillDoes) {
    EditorModel model(test::fakeServices(prompts, telemetry));
    // Held by pointer so the session can be ended before the next one starts while its model is
    // still alive.
    auto session = std::make_unique<RecoverySession>(model, options());
    model.addAnnotation(arrow(5));
    // Written at once, without waiting for the delay.
    session->writeFinalCopy();
    EXPECT_TRUE(QFileInfo::exists(ownCopy(*session)));
    // Closing the last window clears the canvas; the copy stays.
    model.purgeCanvas();
    // Both purgeCanvas and endWithoutCopy remove the copy in other tests; after writeFinalCopy
    // neither may touch it.
    session->endWithoutCopy();
    session->store().flush();
    EXPECT_TRUE(QFileInfo::exists(ownCopy(*session)));
    session.reset();

    EditorModel next(test::fakeServices(prompts, telemetry));
    RecoverySession nextSession(next, options());
    EXPECT_TRUE(nextSession.offerRestore());
    EXPECT_EQ(next.annotations().size(), 1u);
}

TEST_F(RecoverySessionTest, WritingNowKeepsFollowingTheEditor) {
    EditorModel model(test::fakeServices(prompts, telemetry));
    RecoverySession session(model, options());
    model.addAnnotation(arrow(5));
    // Writes at once as writeFinalCopy does, but the session goes on copying afterwards. The file
    // is checked without a flush, so it must be complete on return.
    session.writeNow();
    EXPECT_FALSE(session.isWritePending());
    ASSERT_TRUE(QFileInfo::exists(ownCopy(session)));
    // A logout that was cancelled: later edits are still copied.
    model.addAnnotation(arrow(50));
    ASSERT_TRUE(test::spinUntil([&] {
        session.store().flush();
        return DocumentFolder::read(session.store().ownFolder())
                   .document.canvas.annotations.size() == 2;
    }));
}

TEST_F(RecoverySessionTest, AnAgreedQuitRemovesTheCopy) {
    EditorModel model(test::fakeServices(prompts, telemetry));
    {
        RecoverySession session(model, options());
        model.addAnnotation(arrow(5));
        // Followed by a flush before the file is looked for, unlike writeNow. The copy has to
        // exist first, or its removal below would prove nothing.
        session.writeCopy();
        session.store().flush();
        ASSERT_TRUE(QFileInfo::exists(ownCopy(session)));
        session.endWithoutCopy();
        EXPECT_FALSE(QFileInfo::exists(ownCopy(session)));
    }
    EditorModel next(test::fakeServices(prompts, telemetry));
    RecoverySession nextSession(next, options());
    EXPECT_FALSE(nextSession.offerRestore());
    EXPECT_TRUE(questions.empty());
}

TEST(TerminationSignals, EachSignalArrivesOnTheEventLoop) {
    TerminationSignals signals;
    // An ASSERT, because raising these signals without a handler would end the test process.
    ASSERT_TRUE(signals.isInstalled());
    std::vector<int> received;
    QObject::connect(&signals, &TerminationSignals::received,
                     [&](int number) { received.push_back(number); });
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        // raise returns after the handler has run in this thread, so anything the handler
        // delivered directly would already be in `received`.
        ASSERT_EQ(std::raise(number), 0);
    }
    // Nothing runs inside the handler.
    EXPECT_TRUE(received.empty());
    ASSERT_TRUE(test::spinUntil([&] { return received.size() == 3; }));
    // Compared as a list, so the signals must also arrive in the order they were raised.
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}

} // namespace
} // namespace quibbet
