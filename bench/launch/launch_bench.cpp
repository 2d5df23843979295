// From launch to the picture on the screen, measured from outside: Quibbet
// is started on a 5120 x 2880 screenshot PNG under an Xvfb server of its own,
// and the screen is read (XShmGetImage) until the picture's key colour, a
// block in its middle, covers a known area; 3 s later its resident memory is
// read from /proc, and it is killed. Each round does the same with a plain Qt
// program that shows the PNG in a QLabel (the reference), interleaved, after
// one untimed warm-up launch of each (so caches are warm).
//
// Usage: bench_launch [--rounds N] [--quibbet PATH] [--reference PATH]
//        bench_launch --write-picture PATH   (only writes the test picture)
// With QUIBBET_STARTUP_TRACE on, Quibbet prints its own timestamps from the
// launch; the trace of the last round is printed after the figures.

#include "../png/bench_images.h"
#include "xvfb_screen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace quibbet::bench;

constexpr QRgb keyColour = 0xffff00ff;
// Pixels of the key colour on screen that count as the picture shown: the
// block is a ninth of the picture, which Quibbet's window fits into about
// 750 x 420 on this screen (the QLabel shows it at 1280 x 720); about a
// third of that block, so a frame still being drawn does not count.
constexpr long shownPixels = 12450;
// Something on the screen besides the black root: a window was mapped and drawn.
constexpr long windowPixels = 200 * 200;
constexpr double memoryAfterSeconds = 3;
constexpr double giveUpSeconds = 15;

// The test picture: a screenshot-like 5K picture with a key-colour block in
// its middle, written as RGB by Qt's writer (libpng at its defaults, as
// screenshot tools write).
QString writePicture(const QString& folder) {
    QImage picture =
        quibbet::bench::screenshotLike(5120, 2880).convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(5120 / 3, 2880 / 3, 5120 / 3, 2880 / 3), QColor::fromRgb(keyColour));
    }
    const QString path = QDir(folder).filePath(QStringLiteral("screenshot-5k.png"));
    if (!QImageWriter(path, "png").write(picture)) {
        fail("cannot write the test picture");
    }
    return path;
}

struct Launch {
    double windowMs = -1;
    double pictureMs = -1;
    double residentMB = -1;
    std::string trace;
};

double residentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
        }
    }
    return -1;
}

Launch launch(ScreenReader& screen, const std::string& display, const std::string& program,
              const QString& picture, const QString& home, bool trace) {
    // The screen is empty again before the clock starts.
    const double settleBy = now() + 5;
    while (screen.read(keyColour).lit > 0 && now() < settleBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QTemporaryDir runtime; // a fresh single-instance socket and temporary folder
    const QByteArray path = picture.toLocal8Bit();
    char traceFile[] = "/tmp/quibbet-launch-trace-XXXXXX";
    const int traceFd = mkstemp(traceFile);
    unlink(traceFile);

    const long long startNs = monotonicNanoseconds();
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        enterSession(display, home.toStdString(), runtime.path().toStdString());
        if (trace) {
            setenv("QUIBBET_STARTUP_TRACE", std::to_string(startNs).c_str(), 1);
        }
        dup2(traceFd, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), path.constData(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Launch result;
    while (now() - start < giveUpSeconds) {
        const ScreenReader::Counts counts = screen.read(keyColour);
        const double ms = (now() - start) * 1000;
        if (result.windowMs < 0 && counts.lit >= windowPixels) {
            result.windowMs = ms;
        }
        if (counts.key >= shownPixels) {
            result.pictureMs = ms;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (result.pictureMs >= 0) {
        const double until = start + result.pictureMs / 1000 + memoryAfterSeconds;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, until - now())));
        result.residentMB = residentMegabytes(pid);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    lseek(traceFd, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(traceFd, buffer, sizeof buffer)) > 0) {
        result.trace.append(buffer, std::size_t(n));
    }
    close(traceFd);
    return result;
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return {};
    }
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

std::string describe(const Spread& s, const char* unit) {
    char text[128];
    std::snprintf(text, sizeof text, "median %7.1f %s (%.1f to %.1f, spread %.0f %%)", s.median,
                  unit, s.low, s.high, s.low > 0 ? (s.high / s.low - 1) * 100 : 0.0);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // for the painter that makes the picture (offscreen)
    int rounds = 5;
    std::string quibbet = QUIBBET_BINARY;
    std::string reference = LAUNCH_REFERENCE_BINARY;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (flag == "--quibbet") {
            quibbet = argv[i + 1];
        } else if (flag == "--reference") {
            reference = argv[i + 1];
        }
    }
    const double began = now();
    QTemporaryDir folder;
    const QString picture = writePicture(folder.path());
    if (argc == 3 && std::string(argv[1]) == "--write-picture") {
        // The picture alone, for tracing a launch by hand.
        return QFile::copy(picture, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    const QString home = folder.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    Xvfb xvfb;
    ScreenReader screen(xvfb.display());

    // Warm-up: the first launch of each fills the font and shader caches.
    launch(screen, xvfb.display(), quibbet, picture, home, false);
    launch(screen, xvfb.display(), reference, picture, home, false);

    std::vector<double> ours, oursWindow, oursMemory, theirs, theirsMemory;
    std::string lastTrace;
    std::printf("launch to the picture painted: 5120 x 2880 screenshot PNG, Xvfb %d x %d, "
                "%d interleaved rounds after a warm-up\n",
                screenWidth, screenHeight, rounds);
    std::printf("  round   Quibbet: window  picture  resident %.0f s after   QLabel: picture  "
                "resident\n",
                memoryAfterSeconds);
    for (int round = 1; round <= rounds; ++round) {
        const Launch a = launch(screen, xvfb.display(), quibbet, picture, home, true);
        const Launch b = launch(screen, xvfb.display(), reference, picture, home, false);
        if (a.pictureMs < 0 || b.pictureMs < 0) {
            fail(a.pictureMs < 0 ? "Quibbet never showed the picture"
                                 : "the reference never showed the picture");
        }
        std::printf("  %5d   %14.1f ms %6.1f ms %12.1f MB %17.1f ms %6.1f MB\n", round, a.windowMs,
                    a.pictureMs, a.residentMB, b.pictureMs, b.residentMB);
        ours.push_back(a.pictureMs);
        oursWindow.push_back(a.windowMs);
        oursMemory.push_back(a.residentMB);
        theirs.push_back(b.pictureMs);
        theirsMemory.push_back(b.residentMB);
        lastTrace = a.trace;
    }
    const Spread picturePaint = spreadOf(ours);
    const Spread reference_ = spreadOf(theirs);
    std::printf("Quibbet, launch to the picture:   %s\n", describe(picturePaint, "ms").c_str());
    std::printf("Quibbet, launch to its window:    %s\n",
                describe(spreadOf(oursWindow), "ms").c_str());
    std::printf("QLabel reference, to the picture: %s\n", describe(reference_, "ms").c_str());
    std::printf("  ratio of the medians (reference over Quibbet): %.2fx\n",
                reference_.median / picturePaint.median);
    std::printf("Quibbet, resident %.0f s after:     %s\n", memoryAfterSeconds,
                describe(spreadOf(oursMemory), "MB").c_str());
    std::printf("QLabel reference, resident:       %s\n",
                describe(spreadOf(theirsMemory), "MB").c_str());
    std::printf("Quibbet's own trace of the last round (ms from the launch):\n");
    std::istringstream lines(lastTrace);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("quibbet-startup", 0) == 0) {
            std::printf("  %s\n", line.c_str() + std::strlen("quibbet-startup "));
        }
    }
    std::printf("(the run took %.0f s)\n", now() - began);
    return 0;
}
