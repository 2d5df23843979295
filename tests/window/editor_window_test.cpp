/*
 * Shows a real editor window and checks what appears on screen: the size of the view, where the
 * canvas places its picture, the painted pixels and the title of the native window. Each test
 * shows the window first and waits for the model to hold a picture before it measures, because the
 * picture does not have to be there when show returns.
 */
#include "canvas/annotation_canvas_view.h"
#include "editor/editor_model.h"
#include "editor/editor_prompts.h"
#include "editor/fake_editor_services.h"
#include "editor_window_fixture.h"
#include "performance/performance_telemetry.h"
#include "support/test_support.h"
#include "window/editor_view.h"
#include "window/editor_window.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

namespace quibbet {
namespace {

using EditorWindowTest = test::EditorWindowFixture;

TEST_F(EditorWindowTest, ShowsTheBlankCanvasFittedInsideTheMargin) {
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.imageRevision() > 0; }));
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->title(), QStringLiteral("Quibbet"));
    EXPECT_EQ(window.view()->size(), QSize(900, 972));
    EXPECT_EQ(window.view()->minimumSize(), QSize(640, 420));
    // The fresh canvas fills the canvas area less 20 points on every side.
    const QSize area = window.canvas()->size();
    EXPECT_EQ(area.width(), 900);
    EXPECT_EQ(model.imageSize(), QSizeF(area.width() - 40, area.height() - 40));
    // Image and margin are the same sum seen twice: a 900 wide area less 20 on both sides leaves
    // 860, starting at x 20.
    EXPECT_EQ(window.canvas()->imageRect(), QRectF(20, 20, area.width() - 40, area.height() - 40));

    const QImage shot = window.canvas()->grab().toImage();
    // A grabbed image is addressed in device pixels, while the layout is in points. At a ratio of
    // 2 the point (5, 5) is pixel (10, 10), still inside the margin.
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(QPoint(450, area.height() / 2) * dpr), QColor(Qt::white));
    EXPECT_NE(shot.pixelColor(QPoint(5, 5) * dpr), QColor(Qt::white));
}

TEST_F(EditorWindowTest, AnOpenedImageIsShownFittedAndCentred) {
    QImage wide(1720, 400, QImage::Format_RGB32);
    wide.fill(Qt::red);
    const QString file = folder.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(wide.save(file));
    window.show();
    ASSERT_TRUE(test::openAndWait(model, file));
    // Half size fits 860 points across; centred vertically.
    const double height = window.canvas()->height();
    // 1720 by 400 is scaled by 860 / 1720 = 0.5 to 860 by 200, and the height left over is split
    // evenly above and below.
    EXPECT_EQ(window.canvas()->imageRect(), QRectF(20, (height - 200) / 2, 860, 200));
    const QImage shot = window.canvas()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(QPoint(450, int(height / 2)) * dpr), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(QPoint(450, 10) * dpr), QColor(Qt::red));
}

// The title names the image and marks unsaved work the way Qt renders the
// modified marker; a blank canvas is "Quibbet" alone.
TEST_F(EditorWindowTest, TheTitleNamesTheImageAndMarksUnsavedWork) {
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return model.imageRevision() > 0; }));
    // The native window exists only after show. Its title is the rendered one, whereas the
    // widget's windowTitle would still contain Qt's raw marker.
    QWindow* handle = window.windowHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->title(), QStringLiteral("Quibbet"));

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const struct {
        const char* file;
        const char* shown;
        const char* modified;
    } cases[] = {
        {"shot.png", "shot.png \u2014 Quibbet", "shot.png* \u2014 Quibbet"},
        // A name holding Qt's marker shows it as it is.
        {"odd[*]name.png", "odd[*]name.png \u2014 Quibbet", "odd[*]name.png* \u2014 Quibbet"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.file);
        const QString file = folder.filePath(QString::fromUtf8(entry.file));
        ASSERT_TRUE(picture.save(file, "PNG"));
        ASSERT_TRUE(test::openAndWait(model, file));
        EXPECT_FALSE(window.isWindowModified());
        EXPECT_EQ(handle->title(), QString::fromUtf8(entry.shown));
        // Sets the unsaved state directly, without an edit, so the title is tested on its own.
        // Setting it back to false shows that the star goes away and leaves the next file a clean
        // start.
        model.restoreUnsavedChanges(true);
        EXPECT_TRUE(window.isWindowModified());
        EXPECT_EQ(handle->title(), QString::fromUtf8(entry.modified));
        model.restoreUnsavedChanges(false);
        EXPECT_EQ(handle->title(), QString::fromUtf8(entry.shown));
    }
}

} // namespace
} // namespace quibbet
