// The editor's copy commands on a real X11 clipboard, read back by clients
// that are not ours: xclip for every offered type, unrtf for the RTF; and a
// picture xclip copied, pasted through the open's worker.
#include "editor/editor_model.h"
#include "output/canvas_export.h"
#include "output/export_folder_store.h"
#include "performance/performance_telemetry.h"
#include "window/clipboard_image.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

// Both conditions are needed. DISPLAY can be set while Qt was told to use another platform, and
// then the clipboard would stay inside this process, out of xclip's reach. The platform name is
// known only once the application object exists, which main sees to.
bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") &&
           QGuiApplication::platformName() == QStringLiteral("xcb");
}

// Runs a client while this process keeps serving the selection it owns.
QByteArray run(const QString& program, const QStringList& arguments,
               const QString& workingDirectory = {}) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    const QDeadlineTimer deadline(20000);
    // On X11 the owner of a selection answers requests itself, so xclip waits for this very
    // process. Blocking until xclip ends would leave its request unanswered and both sides
    // waiting, so the loop alternates between handling events and short waits for the exit.
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(5);
    }
    // An ASSERT cannot be used in a function that returns a value. After a failure the function
    // goes on and returns whatever output there is.
    EXPECT_EQ(process.state(), QProcess::NotRunning) << program.toStdString() << " hung";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// Gives each test a new model with one committed arrow, and reads the clipboard back through xclip
// instead of through Qt, so the data really crosses a process boundary.
class ClipboardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the bodies can use the model
        // without checking for null.
        if (!haveDisplay())
            GTEST_SKIP() << "needs an X server (test.sh runs the tests under xvfb-run)";
        xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        // With a display present, a missing tool is a failure and not a skip, so an incomplete
        // setup cannot pass for a good run.
        ASSERT_FALSE(xclip.isEmpty()) << "xclip is missing; scripts/install-deps.sh installs it";
        ASSERT_FALSE(unrtf.isEmpty()) << "unrtf is missing; scripts/install-deps.sh installs it";

        EditorServices services;
        // The telemetry file goes into the temporary folder and disappears with it.
        telemetry = std::make_unique<PerformanceTelemetry>(PerformanceTelemetry::Options{
            .fileURL = dir.filePath(QStringLiteral("performance.jsonl")).toStdString()});
        services.telemetry = telemetry.get();
        services.exportFolder =
            std::make_shared<ExportFolderStore>(std::make_shared<InMemorySettingsStore>());
        model = std::make_unique<EditorModel>(services);
        const CanvasSnapshot before = model->snapshot();
        model->setAnnotations({Annotation{
            .kind = AnnotationKind::arrow, .start = QPointF(100, 100), .end = QPointF(600, 400)}});
        model->commitTransaction(before);
    }

    // The selection is named because xclip would otherwise read the primary selection, which holds
    // marked text rather than copied data.
    QByteArray clipboard(const QString& target) {
        return run(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                           QStringLiteral("-t"), target, QStringLiteral("-o")});
    }

    // TARGETS is the X11 convention for asking an owner which types it offers. The answer has one
    // name per line.
    QStringList targets() {
        return QString::fromUtf8(clipboard(QStringLiteral("TARGETS")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Runs a complete note edit as one unit: begin, live text, end.
    void setNote(const QString& note) {
        model->beginCanvasNoteEditing();
        model->previewCanvasNote(note);
        model->endCanvasNoteEditing();
    }

    // Members are destroyed in reverse order: first the model, then the telemetry it holds a plain
    // pointer to, then the folder with the telemetry file. Moving the model above the telemetry
    // would leave that pointer dangling during destruction.
    QTemporaryDir dir;
    QString xclip;
    QString unrtf;
    std::unique_ptr<PerformanceTelemetry> telemetry;
    std::unique_ptr<EditorModel> model;
};

TEST_F(ClipboardEndToEnd, ImageAndNoteReachOtherApplicationsInEveryFormat) {
    // The note mixes what the formats have to escape or could lose: angle brackets, ampersand and
    // quotes for HTML, braces for RTF, a CRLF, a tab, an accented letter and spaces at both ends.
    const QString note = QStringLiteral(" Ship <it> & \"then\" 'go'\r\ncafé \t{done} ");
    setNote(note);
    model->copyAnnotatedImage();
    ASSERT_EQ(model->statusMessage(), QStringLiteral("Copied image and canvas note"));

    const QStringList offered = targets();
    for (const char* type : {"image/png", "text/html", "text/plain", "text/rtf", "UTF8_STRING"})
        EXPECT_TRUE(offered.contains(QString::fromUtf8(type)))
            << type << " not in " << offered.join(' ').toStdString();

    const QByteArray png = clipboard(QStringLiteral("image/png"));
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    EXPECT_EQ(image.size(), model->imageSize().toSize());
    // The arrow runs from (100, 100) to (600, 400), so this pixel shows the bare canvas.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    QFile pngFile(dir.filePath(QStringLiteral("pasted.png")));
    ASSERT_TRUE(pngFile.open(QIODevice::WriteOnly));
    pngFile.write(png);
    pngFile.close();
    const QString pngcheck = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    // Unlike xclip and unrtf this tool is optional, and without it the check is left out.
    if (!pngcheck.isEmpty()) { // a second, independent PNG reader
        EXPECT_TRUE(run(pngcheck, {pngFile.fileName()}).contains("OK"));
    }

    // The expected HTML is built from the PNG bytes just read, so the picture inside it must be
    // byte for byte the one offered as image/png.
    EXPECT_EQ(clipboard(QStringLiteral("text/html")), CanvasExport::htmlDocument(png, note));
    EXPECT_EQ(clipboard(QStringLiteral("text/plain")), note.toUtf8());
    EXPECT_EQ(clipboard(QStringLiteral("UTF8_STRING")), note.toUtf8());

    QFile rtf(dir.filePath(QStringLiteral("pasted.rtf")));
    ASSERT_TRUE(rtf.open(QIODevice::WriteOnly));
    rtf.write(clipboard(QStringLiteral("text/rtf")));
    // Closing writes out buffered data. Without it unrtf could read a file cut short.
    rtf.close();
    const QString read =
        QString::fromUtf8(run(unrtf, {QStringLiteral("--html"), rtf.fileName()}, dir.path()));
    EXPECT_TRUE(read.contains(QStringLiteral("picture dimensions are 1024 by 1024")))
        << read.toStdString();
    EXPECT_TRUE(read.contains(QStringLiteral("Ship &lt;it&gt; &amp; &quot;then&quot; 'go'")))
        << read.toStdString();
    // unrtf writes the letter as an HTML entity, which shows that the RTF escape was decoded to
    // the right character.
    EXPECT_TRUE(read.contains(QStringLiteral("caf&eacute;"))) << read.toStdString();
    // unrtf saves embedded pictures in its working directory under numbered names, which is why it
    // was started in the temporary folder.
    QFile picture(dir.filePath(QStringLiteral("pict001.png")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(picture.readAll(), png);
}

TEST_F(ClipboardEndToEnd, TheImageAloneIsOfferedInOtherImageTypesToo) {
    // The note is set so that there is text which could wrongly be copied. With an empty note the
    // checks for missing text types would prove little.
    setNote(QStringLiteral("not copied"));
    model->copyImageOnly();
    ASSERT_EQ(model->statusMessage(), QStringLiteral("Copied image only"));
    const QStringList offered = targets();
    EXPECT_TRUE(offered.contains(QStringLiteral("image/png")));
    EXPECT_FALSE(offered.contains(QStringLiteral("text/plain")));
    EXPECT_FALSE(offered.contains(QStringLiteral("text/html")));
    ASSERT_TRUE(offered.contains(QStringLiteral("image/bmp"))) << offered.join(' ').toStdString();
    // Decoding the data shows that a real BMP arrives on request, not just a type name in the
    // list.
    QImage converted;
    ASSERT_TRUE(converted.loadFromData(clipboard(QStringLiteral("image/bmp")), "BMP"));
    EXPECT_EQ(converted.size(), QSize(1024, 1024));
}

TEST_F(ClipboardEndToEnd, TheNoteAloneArrivesExactly) {
    // Spaces at the start, a tab, a character outside Latin-1 and a final newline would reveal any
    // trimming or re-encoding.
    const QString note = QStringLiteral("  first line\n\tsecond ✓ \n");
    setNote(note);
    model->copyNoteOnly();
    ASSERT_EQ(model->statusMessage(), QStringLiteral("Copied canvas note"));
    EXPECT_FALSE(targets().contains(QStringLiteral("image/png")));
    EXPECT_EQ(clipboard(QStringLiteral("UTF8_STRING")), note.toUtf8());
    EXPECT_EQ(clipboard(QStringLiteral("text/plain")), note.toUtf8());
}

// Large enough that xclip sends it in parts (INCR).
TEST_F(ClipboardEndToEnd, APictureAnotherProgramCopiedArrivesOnTheOpensWorker) {
    // Noise hardly compresses: 1600 by 1200 pixels of three bytes are 5.76 million bytes, and the
    // PNG stays above four million. The fixed seed gives the same picture on each run.
    QImage noise(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator generator(29);
    for (int y = 0; y < noise.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x) {
            // Format_RGB32 expects 0xff in its unused top byte, so the random bits fill just the
            // lower three.
            row[x] = 0xff000000u | (generator.generate() & 0xffffffu);
        }
    }
    const QString file = dir.filePath(QStringLiteral("copied.png"));
    ASSERT_TRUE(noise.save(file, "PNG"));
    // Guards the premise. A smaller file could arrive in one piece, and the test would pass
    // without trying the transfer in parts.
    ASSERT_GT(QFile(file).size(), 4 * 1000 * 1000);

    QProcess owner;
    // With -quiet xclip stays in the foreground. Without it xclip would put itself in the
    // background, and killing this process object would not stop the program that serves the
    // picture.
    owner.start(xclip, {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                        QStringLiteral("clipboard"), QStringLiteral("-t"),
                        QStringLiteral("image/png"), QStringLiteral("-i"), file});
    ASSERT_TRUE(owner.waitForStarted());
    QClipboard& clipboard = *QGuiApplication::clipboard();
    const QDeadlineTimer deadline(10000);
    // A started process does not own the clipboard yet. The change of owner arrives as an X event,
    // so events are handled until the PNG type shows up. If time runs out, the loop ends and the
    // check on the transfer decides.
    while (!deadline.hasExpired() &&
           (clipboard.ownsClipboard() || !clipboard.mimeData() ||
            !clipboard.mimeData()->hasFormat(QStringLiteral("image/png")))) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    std::optional<ClipboardImage::Transfer> transfer = ClipboardImage::transfer(clipboard);
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->name, QString::fromUtf8(ClipboardImage::pastedImageName));

    EditorServices services;
    services.telemetry = telemetry.get();
    EditorModel pasting(services);
    // The optional tells a callback that did not run from one that reported false.
    std::optional<bool> opened;
    ASSERT_TRUE(pasting.openFetchedImage(transfer->name, std::move(transfer->fetch),
                                         [&opened](bool replaced) { opened = replaced; }));
    // The open finishes later than the call that started it, so it is settled here before the
    // result and the picture are looked at.
    pasting.settleImageOpens();
    EXPECT_EQ(opened, std::optional<bool>(true))
        << pasting.errorMessage().value_or(QString()).toStdString();
    EXPECT_EQ(QFileInfo(pasting.sourceURL().value_or(QString())).fileName(),
              QString::fromUtf8(ClipboardImage::pastedImageName));
    // Converted to the format of the source so that the pixels can be compared directly. The noise
    // is opaque, so nothing is lost on the way.
    EXPECT_EQ(pasting.image().convertToFormat(QImage::Format_RGB32), noise);
    // xclip would go on serving the clipboard until another owner took over, so it is stopped by
    // hand and then waited for.
    owner.kill();
    owner.waitForFinished();

    // Our own copy is read the way it always was, in this process.
    model->copyImageOnly();
    EXPECT_TRUE(clipboard.ownsClipboard());
    EXPECT_FALSE(ClipboardImage::transfer(clipboard));
}

} // namespace
} // namespace quibbet

// The tests need a running QApplication for the clipboard, which the main function supplied with
// GoogleTest does not create.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Without a display the xcb platform cannot start; run offscreen so the
    // tests can say they were skipped instead of aborting.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Created after the variable is set, because the constructor is where Qt picks its platform.
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
