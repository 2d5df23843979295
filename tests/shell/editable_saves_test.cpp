/*
 * Exercises saving a canvas as a picture and getting it back as an editable one. The fixture wires
 * saves and model both ways: the model looks up stored canvases through saves.lookup(), and saves
 * follows the model. SetUp leaves a noise image with an arrow, a blur and a note, which the tests
 * write out through save(). They then reopen by path or through the recent list, expecting an
 * editable canvas when a kept copy matches and a flat picture otherwise. The exported bytes are
 * also checked for pixels the blur should have hidden.
 */
#include "editor/fake_editor_services.h"
#include "shell/editable_saves.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

class EditableSavesTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    bool keep = true;
    // Must come after root, whose path it uses, and before model, whose services call lookup().
    // The callback reads keep through this, so a test can switch it after construction.
    EditableSaves saves{{.folder = root.filePath(QStringLiteral("documents")),
                         .keepCopies = [this] { return keep; }}};
    test::TestTelemetry telemetry;
    std::shared_ptr<test::FakePrompts> prompts = std::make_shared<test::FakePrompts>();
    EditorModel model{[this] {
        EditorServices services = test::fakeServices(prompts, telemetry);
        services.storedCanvasForFile = saves.lookup();
        return services;
    }()};
    QString exports = root.filePath(QStringLiteral("exports"));
    QImage noise{80, 60, QImage::Format_RGB32};
    const QRect blurArea{20, 10, 40, 30};

    void SetUp() override {
        saves.follow(model);
        QDir().mkpath(exports);
        // The fixed seed gives the same picture on every run. Noise matters because a blurred flat
        // colour would equal its source, and the blur check could not tell the two apart.
        QRandomGenerator random(23);
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x) {
                noise.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFF));
            }
        }
        const QString secret = root.filePath(QStringLiteral("secret.png"));
        ASSERT_TRUE(noise.save(secret));
        ASSERT_TRUE(test::openAndWait(model, secret));
        model.addAnnotation(Annotation{.kind = AnnotationKind::arrow,
                                       .rect = QRectF(5, 5, 40, 10),
                                       .start = QPointF(5, 5),
                                       .end = QPointF(45, 15)});
        Annotation blur{.kind = AnnotationKind::blur, .rect = QRectF(blurArea)};
        blur.blurRadius = 8;
        model.addAnnotation(blur);
        model.beginCanvasNoteEditing();
        model.previewCanvasNote(QStringLiteral("the note"));
        model.endCanvasNoteEditing();
    }

    QString save() {
        const QStringList written = model.saveCanvas(exports);
        saves.flush();
        return written.front();
    }
};

TEST_F(EditableSavesTest, ASavedImageReopensEditable) {
    const CanvasSnapshot saved = model.snapshot();
    const QString png = save();
    model.purgeCanvas();

    ASSERT_TRUE(test::openAndWait(model, png));
    EXPECT_TRUE(model.openedEditable());
    EXPECT_TRUE(model.snapshot() == saved);
    EXPECT_EQ(model.canvasNote(), QStringLiteral("the note"));
    EXPECT_FALSE(model.hasUnsavedChanges());
    EXPECT_FALSE(model.canUndo());
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QStringLiteral("Opened \u00B7 ") + QFileInfo(png).fileName() +
                                     QStringLiteral(" (editable)")));
    // The arrow is a mark again, not pixels: it moves.
    model.setSelectedAnnotationID(saved.annotations[0].id);
    model.updateSelected([](Annotation& a) {
        a.start += QPointF(10, 0);
        a.end += QPointF(10, 0);
    });
    EXPECT_EQ(model.annotations()[0].start, QPointF(15, 5));
    EXPECT_TRUE(model.canUndo());

    // Changed elsewhere, it is a flat picture again.
    QImage edited(png);
    // One changed pixel saved to the same path: the path alone must not be enough to bring the
    // marks back.
    edited.setPixel(0, 0, qRgb(1, 2, 3));
    ASSERT_TRUE(edited.save(png));
    ASSERT_TRUE(test::openAndWait(model, png));
    EXPECT_FALSE(model.openedEditable());
    EXPECT_TRUE(model.annotations().empty());
}

TEST_F(EditableSavesTest, TheExportHoldsNoCopyOfThePixelsUnderABlur) {
    const QString png = save();
    QFile file(png);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Only the chunks of a plain picture: nothing else rides along.
    const QSet<QByteArray> plain = {"IHDR", "sRGB", "pHYs", "IDAT", "IEND"};
    // A PNG has an 8-byte signature, then chunks of length (4), type (4), data and checksum (4),
    // so each step is 12 plus the length. IHDR holds 13 bytes: from 8 the walk goes to 33.
    for (qsizetype at = 8; at + 8 <= bytes.size();) {
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        EXPECT_TRUE(plain.contains(type)) << type.constData();
        at += 12 + qsizetype(length);
    }
    const QImage exported = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
    // The canvas may reach beyond the image to hold the arrow's head.
    const QPoint offset = -model.canvasOrigin().toPoint();
    // A canvas origin of (-4, -2) gives the offset (4, 2), so image pixel (20, 10) sits at (24,
    // 12) in the export. The assertion keeps the pixel reads below in bounds.
    ASSERT_TRUE(QRect(QPoint(0, 0), exported.size()).contains(blurArea.translated(offset)));
    int same = 0;
    for (int y = blurArea.top(); y <= blurArea.bottom(); ++y) {
        for (int x = blurArea.left(); x <= blurArea.right(); ++x) {
            same += exported.pixel(x + offset.x(), y + offset.y()) == noise.pixel(x, y);
        }
    }
    // The area has 40 * 30 = 1200 pixels, so at most 11 may equal their source by chance.
    EXPECT_LT(same, blurArea.width() * blurArea.height() / 100);
}

TEST_F(EditableSavesTest, WithoutKeepingCopiesASaveIsOnlyAPicture) {
    keep = false;
    const QString png = save();
    EXPECT_TRUE(saves.recent().empty());
    ASSERT_TRUE(test::openAndWait(model, png));
    EXPECT_FALSE(model.openedEditable());
    EXPECT_TRUE(model.annotations().empty());
}

TEST_F(EditableSavesTest, OpenRecentListsSavesAndDropsOnesThatAreGone) {
    const CanvasSnapshot saved = model.snapshot();
    const QString png = save();
    std::vector<DocumentLibrary::Entry> recent = saves.recent();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].savedPath, png);
    model.purgeCanvas();
    // The saved file itself is not needed.
    QFile::remove(png);
    EXPECT_TRUE(saves.openRecent(model, recent[0].key));
    model.settleImageOpens();
    EXPECT_TRUE(model.snapshot() == saved);
    EXPECT_EQ(model.statusMessage(),
              std::optional<QString>(QStringLiteral("Opened \u00B7 ") + QFileInfo(png).fileName() +
                                     QStringLiteral(" (editable)")));

    saves.deleteAll();
    // The key comes from the local list, so it outlives deleteAll(). The call still returns true;
    // that the copy is gone shows only in the status message and the emptied list.
    EXPECT_TRUE(saves.openRecent(model, recent[0].key));
    model.settleImageOpens();
    EXPECT_EQ(model.statusMessage(), std::optional<QString>(EditableSaves::goneMessage));
    EXPECT_TRUE(saves.recent().empty());
}

} // namespace
} // namespace quibbet
