/*
 * Saves image bytes and an optional note into temporary folders, then checks the chosen names, the
 * bytes on disk and what is left after a failure. CanvasExport::save looks for a free base name,
 * writes the image, then the note, and reports trouble as a CanvasSaveFailure that lists files it
 * could not remove. Its last argument replaces the function that writes a file, which lets tests
 * cause a race or an error at an exact step. Some tests change the umask, the current folder or
 * the file-size limit for the whole process and put it back, and the last one runs two helper
 * processes against one folder.
 */
#include "output/canvas_export.h"
#include "output/canvas_save_failure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quibbet {
namespace {

// The length is given, so the array doesn't depend on a terminator: one byte for the escape, nine
// for the rest. A lone 0x89 is not valid UTF-8, so a detour through text would change the bytes
// and fail the comparisons.
const QByteArray png("\x89PNG-bytes", 10);

// Gives each test a fresh folder, which is deleted with its contents when the fixture goes, and
// helpers to plant files in it and read them back.
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.path() + u'/' + name; }

    // The default contents differ from png, so an overwritten file can be told from an untouched
    // one.
    void touch(const QString& name, const QByteArray& contents = "theirs") const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // The marker keeps a missing file distinct from an empty one, for which readAll() also returns
    // no bytes.
    QByteArray contents(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hidden and System bring in dot files and dangling links, so leftovers of those kinds are
    // noticed too. Sorting by name gives the comparisons a fixed order.
    QStringList entries() const {
        return QDir(dir_.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                       QDir::Name);
    }

    QTemporaryDir dir_;
};

TEST_F(SaveTest, ChoosesTheFirstBaseWhoseImageAndNoteNamesAreBothFree) {
    // A base is free only if neither its .png nor its .txt exists, even when there is no note to
    // write. With B.png, B (2).png and B (3).txt present, the bases B, B (2) and B (3) are all
    // taken and B (4) is used. Numbering starts at 2, and a taken B (2) doesn't matter while B
    // itself is free.
    const struct {
        QStringList existing;
        QString note;
        QStringList written;
    } cases[] = {
        {{}, {}, {"B.png"}},
        {{}, "note", {"B.png", "B.txt"}},
        {{"B.txt"}, {}, {"B (2).png"}},
        {{"B.txt"}, "note", {"B (2).png", "B (2).txt"}},
        {{"B.png", "B (2).png", "B (3).txt"}, {}, {"B (4).png"}},
        {{"B (2).png"}, {}, {"B.png"}},
        {{"B.png", "B (2).txt", "B (3).png"}, "n", {"B (4).png", "B (4).txt"}},
    };
    for (const auto& c : cases) {
        // A folder for each case, since files from one case would take names in the next.
        QTemporaryDir folder;
        for (const QString& name : c.existing) {
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        QStringList expected;
        for (const QString& name : c.written)
            expected << folder.filePath(name);
        EXPECT_EQ(CanvasExport::save(png, c.note, folder.path(), QStringLiteral("B")), expected)
            << c.existing.join(", ").toStdString();
    }
}

TEST_F(SaveTest, ADanglingLinkStillTakesItsName) {
    // A check that follows links finds no target and would call B.png free; the link itself has to
    // count.
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(path("B.png")).constData()), 0);
    EXPECT_EQ(CanvasExport::save(png, {}, dir_.path(), QStringLiteral("B")),
              QStringList{path("B (2).png")});
}

TEST_F(SaveTest, WritesTheBytesAndTheNoteUnchangedWithMode0644) {
    // The mode of a new file depends on the umask: under 077 the group and other bits would be
    // missing and 0644 would become 0600. The old mask is restored right after the save, before an
    // assertion can leave the test.
    const mode_t previousMask = ::umask(022);
    // Leading and trailing spaces, a CRLF beside a plain LF and a non-ASCII letter would each
    // reveal trimming, line-ending conversion or a wrong encoding.
    const QString note = QStringLiteral("  café\r\nline two \n");
    const QStringList written = CanvasExport::save(png, note, dir_.path(), QStringLiteral("B"));
    ::umask(previousMask);

    ASSERT_EQ(written, (QStringList{path("B.png"), path("B.txt")}));
    EXPECT_EQ(contents("B.png"), png);
    EXPECT_EQ(contents("B.txt"), note.toUtf8()); // no BOM, no added line ending
    for (const QString& file : written) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        // The mask drops the file-type bits that st_mode also holds.
        EXPECT_EQ(info.st_mode & 0777, 0644u) << file.toStdString();
    }
}

TEST_F(SaveTest, ABlankNoteWritesNoNoteFileAndEmptyBytesStillMakeAFile) {
    EXPECT_EQ(CanvasExport::save(QByteArray(), QStringLiteral(" \n\t "), dir_.path(),
                                 QStringLiteral("B")),
              QStringList{path("B.png")});
    EXPECT_EQ(entries(), QStringList{"B.png"});
    EXPECT_EQ(QFileInfo(path("B.png")).size(), 0);
}

TEST_F(SaveTest, AnUnusableFolderFailsWithTheSystemsDescriptionAndLeavesNothing) {
    // A regular file used as a folder gives a different system error from a missing one.
    touch(QStringLiteral("plain-file"));
    const struct {
        QString folder;
        QString reason;
    } cases[] = {
        {path("vanished"), QStringLiteral("No such file or directory")},
        {path("plain-file"), QStringLiteral("Not a directory")},
    };
    for (const auto& c : cases) {
        try {
            CanvasExport::save(png, QStringLiteral("note"), c.folder, QStringLiteral("B"));
            // An exception is expected, so getting here is the failure; the loop still goes on to
            // the next case.
            ADD_FAILURE() << "saved into " << c.folder.toStdString();
        } catch (const CanvasSaveFailure& failure) {
            EXPECT_EQ(failure.errorDescription(), c.reason);
            EXPECT_TRUE(failure.remainingFiles().isEmpty());
        }
    }
    // The missing folder was not created on the way either.
    EXPECT_EQ(entries(), QStringList{"plain-file"});
}

TEST_F(SaveTest, ANameTakenAfterTheFreeNameTestFailsWithoutOverwritingOrRetrying) {
    // The writer is called once the name has been chosen, so a file created here appears exactly
    // between the check and the write.
    const auto raceThenWrite = [this](const QByteArray& bytes, const QString& target) {
        touch(QFileInfo(target).fileName()); // another process gets there first
        CanvasExport::writeWithoutOverwriting(bytes, target);
    };
    try {
        CanvasExport::save(png, {}, dir_.path(), QStringLiteral("B"), raceThenWrite);
        ADD_FAILURE() << "the save overwrote a file";
    } catch (const CanvasSaveFailure& failure) {
        EXPECT_EQ(failure.errorDescription(), QStringLiteral("File exists"));
    }
    // No B (2).png: the save gives up instead of moving on to the next name.
    EXPECT_EQ(entries(), QStringList{"B.png"});
    EXPECT_EQ(contents("B.png"), QByteArray("theirs"));
}

TEST_F(SaveTest, AFailedNoteWriteRemovesTheImageWrittenBeforeIt) {
    // The image goes through the real writer and exists by the time the note fails. The
    // std::system_error thrown here must come out of save as a CanvasSaveFailure with the system's
    // text.
    const auto noSpaceForNotes = [](const QByteArray& bytes, const QString& target) {
        if (target.endsWith(QStringLiteral(".txt")))
            throw std::system_error(ENOSPC, std::generic_category());
        CanvasExport::writeWithoutOverwriting(bytes, target);
    };
    try {
        CanvasExport::save(png, QStringLiteral("note"), dir_.path(), QStringLiteral("B"),
                           noSpaceForNotes);
        ADD_FAILURE() << "the save succeeded";
    } catch (const CanvasSaveFailure& failure) {
        EXPECT_EQ(failure.errorDescription(), QStringLiteral("No space left on device"));
        EXPECT_TRUE(failure.remainingFiles().isEmpty());
    }
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(SaveTest, AnImageThatCannotBeRemovedIsNamedInTheDescription) {
    // Root may remove any file, but nobody can unlink a non-empty directory:
    // the note writer leaves one where the image was.
    const auto imageBecomesUnremovable = [this](const QByteArray& bytes, const QString& target) {
        // ASSERT_TRUE returns without a value, so it compiles only in a function returning void.
        // Returning the void call keeps the lambda's type that way.
        if (!target.endsWith(QStringLiteral(".txt")))
            return CanvasExport::writeWithoutOverwriting(bytes, target);
        const QString image = path("B.png");
        ASSERT_TRUE(QFile::remove(image));
        ASSERT_TRUE(QDir().mkpath(image + QStringLiteral("/inside")));
        // This failure already names a remaining file. The save has to keep that entry and add the
        // image it fails to remove.
        throw CanvasSaveFailure(QStringLiteral("The note could not be written."), {path("B.txt")});
    };
    try {
        CanvasExport::save(png, QStringLiteral("note"), dir_.path(), QStringLiteral("B"),
                           imageBecomesUnremovable);
        ADD_FAILURE() << "the save succeeded";
    } catch (const CanvasSaveFailure& failure) {
        EXPECT_EQ(failure.reason(), QStringLiteral("The note could not be written."));
        // The writer's own entry comes first, then the image.
        EXPECT_EQ(failure.remainingFiles(), (QStringList{path("B.txt"), path("B.png")}));
        // reason() is the bare message; errorDescription() adds the list of remaining files to it.
        EXPECT_EQ(failure.errorDescription(),
                  QStringLiteral("The note could not be written. Partial files remain: ") +
                      path("B.txt") + QStringLiteral(", ") + path("B.png"));
    }
}

TEST_F(SaveTest, ABaseNameCannotReachOutsideTheFolder) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("inner")));
    // The nested folder leaves room for an escape to be seen: "../escaped" would land beside
    // inner, still within the temporary folder.
    const QString inner = path("inner");
    // The empty name would write the hidden ".png".
    for (const QString& name : {QStringLiteral("../escaped"), QStringLiteral("a/b"), QString(),
                                QString::fromUtf16(u"a\0b", 3)}) {
        // The last name is three characters long with a NUL in the middle. Handed to the system as
        // a C string it would end after "a" and name a different file.
        EXPECT_THROW(CanvasExport::save(png, QStringLiteral("n"), inner, name), CanvasSaveFailure)
            << name.toStdString();
    }
    EXPECT_EQ(entries(), QStringList{"inner"});
    EXPECT_TRUE(QDir(inner).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// Qt reads a leading ":" as its resource prefix; such a name (or one that a
// shell would expand or take for an option) is still an ordinary file in the
// folder, and the paths returned are absolute.
TEST_F(SaveTest, NamesThatQtOrAShellWouldInterpretStayInTheFolder) {
    // Becomes the current folder, so relative folders resolve here and a file written to a wrong
    // relative path turns up in the listing at the end.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    // The extension is what makes "." and ".." usable as bases: they become "..png" and "...png",
    // which are ordinary file names.
    const struct {
        QString folder; // relative folders are taken from the current folder
        QString base;
    } cases[] = {
        {dir_.path(), QStringLiteral(":secret")},
        {dir_.path(), QStringLiteral(":")},
        {dir_.path(), QStringLiteral("~")},
        {dir_.path(), QStringLiteral("~root")},
        {dir_.path(), QStringLiteral("-rf")},
        {dir_.path(), QStringLiteral(".hidden")},
        {dir_.path(), QStringLiteral(".")},
        {dir_.path(), QStringLiteral("..")},
        {QStringLiteral(":out"), QStringLiteral(":secret")},
        {QStringLiteral("~"), QStringLiteral("b")},
    };
    // A save does not create its folder, so both relative ones have to exist beforehand.
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir(QStringLiteral(":out")));
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir(QStringLiteral("~")));
    for (const auto& c : cases) {
        // Relative folders are expected back as absolute paths below the current folder.
        const QString folder =
            c.folder.startsWith(u'/') ? c.folder : elsewhere.path() + u'/' + c.folder;
        QStringList written;
        try {
            written = CanvasExport::save(png, QStringLiteral("n"), c.folder, c.base);
        } catch (const CanvasSaveFailure& failure) {
            ADD_FAILURE() << c.base.toStdString() << ": " << failure.reason().toStdString();
            continue;
        }
        EXPECT_EQ(written, (QStringList{folder + u'/' + c.base + QStringLiteral(".png"),
                                        folder + u'/' + c.base + QStringLiteral(".txt")}))
            << c.base.toStdString();
        // Opened by its absolute path, since a path starting with ":" would make QFile look among
        // the resources.
        QFile image(folder + u'/' + c.base + QStringLiteral(".png"));
        ASSERT_TRUE(image.open(QIODevice::ReadOnly)) << c.base.toStdString();
        EXPECT_EQ(image.readAll(), png);
    }
    // The current folder belongs to the whole process; it is put back before elsewhere is deleted
    // and other tests run.
    QDir::setCurrent(previous);
    // Nothing landed in the current folder besides the two folders made above.
    EXPECT_EQ(QDir(elsewhere.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              (QStringList{":out", "~"}));
}

TEST_F(SaveTest, WriteWithoutOverwritingLeavesAnExistingFileAlone) {
    touch(QStringLiteral("taken.png"));
    try {
        CanvasExport::writeWithoutOverwriting(png, path("taken.png"));
        ADD_FAILURE() << "overwrote";
    } catch (const std::system_error& error) {
        // Called directly, the writer reports a file it could not create as a std::system_error
        // with the code intact. Turning that into a CanvasSaveFailure is the work of save.
        EXPECT_EQ(error.code().value(), EEXIST);
    }
    EXPECT_EQ(contents("taken.png"), QByteArray("theirs"));
}

// The file-size limit stops root as well: the first write is cut short, the
// next one fails, and the half-written file must not stay behind.
TEST_F(SaveTest, AWriteThatFailsHalfWayRemovesTheFile) {
    struct rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process. When it is ignored, the write past the limit fails
    // with an error the writer can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = previous;
    // Only the soft limit is lowered. A process may raise it again up to the hard limit without
    // privileges, which the restore below depends on.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Keeps the failure until the limit and the handler are restored, so that no assertion leaves
    // the test with them still changed.
    std::optional<CanvasSaveFailure> caught;
    try {
        // Of the 20000 bytes 4096 fit, so the error comes after the file has been created and
        // partly filled.
        CanvasExport::writeWithoutOverwriting(QByteArray(20000, 'x'), path("big.png"));
    } catch (const CanvasSaveFailure& failure) {
        caught = failure;
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(caught.has_value());
    EXPECT_EQ(caught->errorDescription(), QStringLiteral("File too large"));
    EXPECT_TRUE(entries().isEmpty());
}

// Two processes saving the same canvas into one folder at once: each file
// holds the bytes of the process that reports it, and none is reported twice.
TEST_F(SaveTest, TwoProcessesSavingAtOnceNeverOverwriteEachOther) {
    const QString go = path("go");
    // Kept apart from the go file, which would otherwise be counted among the saved files.
    const QString folder = path("exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    constexpr int rounds = 40;
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(OUTPUT_SAVE_HELPER),
                {folder, QStringLiteral("first"), QString::number(rounds), go});
    second.start(QStringLiteral(OUTPUT_SAVE_HELPER),
                 {folder, QStringLiteral("second"), QString::number(rounds), go});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(second.waitForStarted());
    // Gives both helpers time to start up before the go file appears, so that their saves overlap.
    QThread::msleep(200);
    touch(QStringLiteral("go"));
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    ASSERT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    QStringList claimed;
    int failures = 0;
    // The pairs hold pointers because a QProcess can't be copied. The tag is the argument its
    // helper was started with.
    for (auto [process, tag] : {std::pair{&first, "first"}, std::pair{&second, "second"}}) {
        // Output ending in a newline leaves an empty last piece, which matches neither prefix
        // below and is skipped.
        const QList<QByteArray> lines = process->readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("saved ")) {
                // Six is the length of "saved ". The rest lists the paths of one save, so "saved
                // x.png|x.txt" gives two files to open.
                for (const QByteArray& file : line.mid(6).split('|')) {
                    QFile written(QString::fromUtf8(file));
                    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
                    const QByteArray bytes = written.readAll();
                    // Bytes with the other process's tag would mean that one save wrote over a
                    // file the other had reported.
                    EXPECT_TRUE(bytes.startsWith(tag)) << file.toStdString() << " of " << tag;
                    claimed << QString::fromUtf8(file);
                }
            } else if (line.startsWith("failed ")) {
                // Losing a race for a name is the one failure accepted here.
                EXPECT_EQ(line, QByteArray("failed File exists"));
                ++failures;
            }
        }
    }
    // A set drops duplicates, so equal sizes mean that no path was reported twice.
    EXPECT_EQ(claimed.size(), QSet<QString>(claimed.begin(), claimed.end()).size());
    // Equal counts also show that a failed save left nothing behind, such as an image whose note
    // lost the race.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), claimed.size());
    // With 40 rounds that is at least 80 files.
    EXPECT_GE(claimed.size(), 2 * rounds); // every round saved at least one PNG and note
    // Halved because a save with a note reports two files.
    std::cout << "concurrent saves: " << claimed.size() / 2 << " succeeded, " << failures
              << " lost a race\n";
}

} // namespace
} // namespace quibbet
