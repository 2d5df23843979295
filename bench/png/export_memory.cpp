// Peak memory of an export: open a 4K photo from a PNG file the way the
// editor does, render the scene (20 annotations, three blur patches), encode
// it as PNG and write the file; then how much of the working memory is still
// resident once the encoder and the blur have been idle for a while.
// Prints the peak above the process's resident size before opening, in MB
// and in frames (width x height x 4 bytes).
#include "rendering/bulk_memory.h"
#include "rendering/gaussian_blur.h"
#include "rendering/image_rendering.h"
#include "rendering/png_decoder.h"
#include "rendering/png_encoder.h"
#include "rendering/scratch_buffer.h"

#include "bench_images.h"
#include "render_scene.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

namespace {

// A field of /proc/self/status in kB.
long statusKb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear.flush());
}

// As the editor opens a PNG: our decoder first, Qt's reader for the rest.
QImage open(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (auto decoded = quibbet::PngDecoder::decodeFile(
                file, {.maxPixels = qint64(128) << 20, .maxBytes = qint64(1024) << 20}))
            return *std::move(decoded);
    }
    QImageReader reader(path);
    QImage decoded = reader.read();
    if (decoded.format() != QImage::Format_ARGB32_Premultiplied)
        decoded.convertTo(QImage::Format_ARGB32_Premultiplied);
    return decoded;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString input = dir.filePath("photo.png");
    const QString output = dir.filePath("export.png");
    QSize size;
    {
        const QImage photo = quibbet::bench::photoLike();
        size = photo.size();
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly) || file.write(*quibbet::PngEncoder::encode(photo)) < 0)
            return 1;
    }
    const std::vector<quibbet::Annotation> scene = quibbet::bench::renderScene();
    const double frameMb = double(size.width()) * size.height() * 4 / 1e6;
    // Let the encoder's working memory from writing the input go first.
    std::this_thread::sleep_for(quibbet::ScratchBuffer::kIdleRelease * 2);

    const long before = statusKb("VmRSS");
    if (!resetPeak()) {
        std::fprintf(stderr, "export_memory: cannot reset the peak (/proc/self/clear_refs)\n");
        return 1;
    }
    const auto mb = [&](const char* field) {
        return double(statusKb(field) - before) * 1024 / 1e6;
    };
    double peaks[3];
    {
        // The steps of ImageRendering::png, the peak after each.
        const QImage image = open(input);
        peaks[0] = mb("VmHWM");
        std::optional<QImage> canvas =
            quibbet::ImageRendering::render(image, QSizeF(image.size()), {0, 0}, scene);
        peaks[1] = mb("VmHWM");
        quibbet::GaussianBlur::releaseWorkingMemory();
        const std::optional<QByteArray> png =
            canvas ? quibbet::PngEncoder::encode(std::move(*canvas)) : std::nullopt;
        peaks[2] = mb("VmHWM");
        QFile file(output);
        if (!png || !file.open(QIODevice::WriteOnly) || file.write(*png) < 0)
            return 1;
    }
    const double peakMb = mb("VmHWM");
    // Large blocks are unmapped on a thread of their own; what stays is
    // read once they are.
    quibbet::BulkMemory::settleReleases();
    const double afterMb = mb("VmRSS");
    std::this_thread::sleep_for(quibbet::ScratchBuffer::kIdleRelease * 2);
    const double idleMb = mb("VmRSS");
    std::printf("export of a %dx%d photo with 20 annotations and 3 blur patches, one frame "
                "%.1f MB\n",
                size.width(), size.height(), frameMb);
    std::printf("  peak %.1f MB above the start (%.2f frames); resident after the export "
                "%.1f MB, after %lld ms idle %.1f MB\n",
                peakMb, peakMb / frameMb, afterMb,
                (long long)(quibbet::ScratchBuffer::kIdleRelease * 2).count(), idleMb);
    std::printf("  peak so far after opening %.1f MB, rendering %.1f MB, encoding %.1f MB\n",
                peaks[0], peaks[1], peaks[2]);
    return 0;
}
