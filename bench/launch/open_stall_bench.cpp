// The main thread's longest stall while the editor opens a picture, measured
// in the real program: Quibbet runs under an Xvfb server of its own with an
// event-loop probe preloaded (event_loop_probe.cpp), which notes every gap
// between two turns of the main thread's event loop longer than 2 ms. Two
// pictures, each with a key-colour block in its middle: an 8000 x 5000 RGB
// PNG with the chunks ImageMagick writes (gAMA, cHRM and others; the maker of
// the png_decode benchmark) and a 5120 x 2880 screenshot. Each is opened
// three ways, one after the other in one running Quibbet:
//   file   the launch's own file, then a later launch handing a file over
//   drop   the bytes handed over on a later launch's standard input, which
//          opens them as a dropped picture opens once its data is read
//          (reading a drop's data is bench_drop's)
//   paste  "quibbet --clipboard" while xclip owns the clipboard with the
//          PNG under image/png, read over X11 as any paste is
// An open counts from the request until its key colour covers a known part
// of the screen; its gaps from the request until 1.5 s after that (what runs
// after the picture arrives: scaled copies, recovery copy, thumbnails).
// Printed beside each: the decoder alone on the same file, in this process.
//
// Usage: bench_open_stall [--rounds N] [--quibbet PATH] [--probe PATH]

#include "../png/bench_images.h"
#include "../png/png_chunks.h"
#include "rendering/png_decoder.h"
#include "xvfb_screen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace quibbet;
using namespace quibbet::bench;

// Pixels of the key colour that count as the picture shown: about a third of
// the key block (a ninth of the picture) as the editor's window fits it.
constexpr long shownPixels = 12450;
constexpr double afterShownSeconds = 1.5;
constexpr double giveUpSeconds = 15;
constexpr double stallLimitMs = 50;

struct Picture {
    const char* name;
    QString path;
    QRgb key;
};

QImage withKeyBlock(QImage image, QRgb key) {
    QPainter painter(&image);
    const int w = image.width();
    const int h = image.height();
    painter.fillRect(QRect(w / 3, h / 3, w / 3, h / 3), QColor::fromRgb(key));
    return image;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        fail("cannot write " + path.toStdString());
    }
}

std::vector<Picture> writePictures(const QString& folder) {
    const Picture magick{"8000 x 5000 ImageMagick-style RGB",
                         QDir(folder).filePath(QStringLiteral("magick-8000x5000.png")), 0xff00ff80};
    writeFile(magick.path,
              imageMagickStylePng(withKeyBlock(
                  photoLike(8000, 5000).convertToFormat(QImage::Format_RGB32), magick.key)));
    const Picture screenshot{"5120 x 2880 screenshot",
                             QDir(folder).filePath(QStringLiteral("screenshot-5k.png")),
                             0xffff00ff};
    withKeyBlock(screenshotLike(5120, 2880).convertToFormat(QImage::Format_RGB32), screenshot.key)
        .save(screenshot.path, "png");
    return {magick, screenshot};
}

// The decoder alone, best of 3.
double decodeMs(const QString& path) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QElapsedTimer timer;
        timer.start();
        const std::optional<QImage> image = PngDecoder::decodeFile(
            file, {.maxPixels = qint64(1) << 28, .maxBytes = qint64(1) << 32});
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
        if (!image) {
            fail("the decoder declined " + path.toStdString());
        }
    }
    return best;
}

// The environment of every process of one round: a fresh runtime folder
// (its single-instance socket), the run's home.
struct Session {
    std::string display;
    QString home;
    QString runtime;
    std::string probeFile;
};

// Starts `arguments` in the session; with `input`, it is written to the
// program's standard input. `probe` preloads the event-loop probe.
pid_t start(const Session& s, const std::vector<std::string>& arguments,
            const std::string& probe = {}, const QByteArray& input = {}) {
    int fds[2] = {-1, -1};
    if (!input.isEmpty() && pipe(fds) != 0) {
        fail("pipe");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        enterSession(s.display, s.home.toStdString(), s.runtime.toStdString());
        dup2(STDOUT_FILENO, STDERR_FILENO); // both to /dev/null
        if (!probe.empty()) {
            setenv("LD_PRELOAD", probe.c_str(), 1);
            setenv("QUIBBET_EVENT_LOOP_PROBE", s.probeFile.c_str(), 1);
        }
        if (fds[0] >= 0) {
            dup2(fds[0], STDIN_FILENO);
            close(fds[0]);
            close(fds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (fds[0] >= 0) {
        close(fds[0]);
        for (qsizetype done = 0; done < input.size();) {
            const ssize_t n =
                write(fds[1], input.constData() + done, std::size_t(input.size() - done));
            if (n <= 0) {
                break;
            }
            done += n;
        }
        close(fds[1]);
    }
    return pid;
}

void waitFor(pid_t pid) {
    waitpid(pid, nullptr, 0);
}

// Seconds on CLOCK_MONOTONIC, as the probe writes them.
double monotonicSeconds() {
    return double(monotonicNanoseconds()) / 1e9;
}

// Waits until `key` covers the screen; the request-to-picture time in ms,
// or -1.
double waitShown(ScreenReader& screen, QRgb key, double since) {
    while (monotonicSeconds() - since < giveUpSeconds) {
        if (screen.read(key).key >= shownPixels) {
            return (monotonicSeconds() - since) * 1000;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}

struct Gap {
    double startMs; // from the request
    double lengthMs;
};

// The probe's gaps that overlap [from, to] (monotonic seconds).
std::vector<Gap> gapsBetween(const std::string& probeFile, double from, double to) {
    std::vector<Gap> gaps;
    std::ifstream in(probeFile);
    long long a = 0;
    long long b = 0;
    while (in >> a >> b) {
        const double start = double(a) / 1e9;
        const double end = double(b) / 1e9;
        if (end > from && start < to) {
            gaps.push_back({(start - from) * 1000, (end - start) * 1000});
        }
    }
    return gaps;
}

struct Step {
    std::string way;
    const Picture* picture;
};

struct Outcome {
    double openMs = -1;
    Gap longest{0, 0};
    std::vector<Gap> over; // gaps over the limit
};

// One open; the first of a round launches the instance (`instance`). Its
// set-up before the event loop first turns is not an open's: the probe's
// gaps begin at that turn.
Outcome runStep(ScreenReader& screen, const Session& s, const std::string& quibbet,
                const std::string& probe, const Step& step, pid_t* instance) {
    const Picture& p = *step.picture;
    const std::string path = p.path.toStdString();
    pid_t helper = -1;
    if (step.way == "paste") {
        helper =
            start(s, {"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", path});
        // xclip owns the clipboard once it has read the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const double since = monotonicSeconds();
    if (step.way == "launch") {
        *instance = start(s, {quibbet, path}, probe);
    } else if (step.way == "file") {
        waitFor(start(s, {quibbet, path}));
    } else if (step.way == "drop") {
        QFile file(p.path);
        file.open(QIODevice::ReadOnly);
        waitFor(start(s, {quibbet, "-"}, {}, file.readAll()));
    } else {
        waitFor(start(s, {quibbet, "--clipboard"}));
    }
    Outcome outcome;
    outcome.openMs = waitShown(screen, p.key, since);
    std::this_thread::sleep_for(std::chrono::duration<double>(afterShownSeconds));
    const double until = monotonicSeconds();
    for (const Gap& g : gapsBetween(s.probeFile, since, until)) {
        if (g.lengthMs > outcome.longest.lengthMs) {
            outcome.longest = g;
        }
        if (g.lengthMs > stallLimitMs) {
            outcome.over.push_back(g);
        }
    }
    if (helper > 0) {
        kill(helper, SIGTERM);
        waitFor(helper);
    }
    return outcome;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // for the painter that makes the pictures (offscreen)
    int rounds = 3;
    std::string quibbet = QUIBBET_BINARY;
    std::string probe = EVENT_LOOP_PROBE;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (flag == "--quibbet") {
            quibbet = argv[i + 1];
        } else if (flag == "--probe") {
            probe = argv[i + 1];
        }
    }
    const double began = now();
    QTemporaryDir folder;
    const std::vector<Picture> pictures = writePictures(folder.path());
    std::vector<double> decode;
    for (const Picture& p : pictures) {
        decode.push_back(decodeMs(p.path));
        std::printf("%s: %.1f MB file, the decoder alone %.0f ms\n", p.name,
                    double(QFileInfo(p.path).size()) / 1e6, decode.back());
    }
    const QString home = folder.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    Xvfb xvfb;
    ScreenReader screen(xvfb.display());

    // The colours alternate, so that each open is seen when its own arrives.
    std::vector<Step> steps;
    for (const char* way : {"file", "drop", "paste"}) {
        for (const Picture& p : pictures) {
            steps.push_back({way, &p});
        }
    }
    steps.front().way = "launch";
    std::vector<std::vector<Outcome>> outcomes(steps.size());
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir runtime;
        Session session{xvfb.display(), home, runtime.path(),
                        runtime.filePath(QStringLiteral("probe.txt")).toStdString()};
        pid_t instance = -1;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            outcomes[i].push_back(runStep(screen, session, quibbet, probe, steps[i], &instance));
        }
        kill(instance, SIGKILL);
        waitFor(instance);
    }

    std::printf("main thread's longest gap between event-loop turns during an open (limit %.0f "
                "ms), %d rounds, Xvfb %d x %d\n",
                stallLimitMs, rounds, screenWidth, screenHeight);
    std::printf("  %-34s %-6s %-18s %s\n", "picture", "way", "request to picture",
                "longest gap: the longest, each round's");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::vector<double> open;
        std::vector<double> longest;
        for (const Outcome& o : outcomes[i]) {
            open.push_back(o.openMs);
            longest.push_back(o.longest.lengthMs);
        }
        std::sort(open.begin(), open.end());
        std::string each;
        for (const double g : longest) {
            char text[16];
            std::snprintf(text, sizeof text, "%s%.0f", each.empty() ? "" : " ", g);
            each += text;
        }
        std::printf("  %-34s %-6s %6.0f ms (median) %5.1f ms (%s)\n", steps[i].picture->name,
                    steps[i].way.c_str(), open[open.size() / 2],
                    *std::max_element(longest.begin(), longest.end()), each.c_str());
        for (std::size_t r = 0; r < outcomes[i].size(); ++r) {
            for (const Gap& g : outcomes[i][r].over) {
                std::printf("      round %zu: %.1f ms gap starting %.0f ms after the request\n",
                            r + 1, g.lengthMs, g.startMs);
            }
        }
    }
    std::printf("(the run took %.0f s)\n", now() - began);
    return 0;
}
