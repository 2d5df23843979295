// From launch to the picture on the screen, measured from outside: Quibbet
// is started on a 5120 x 2880 screenshot PNG under an Xvfb server of its own,
// and the screen is read (XShmGetImage) until the picture's key colour, which
// covers most of it, covers a known area; 3 s later the resident memory of
// its processes is read from /proc, and they are killed. Each round does the
// same with a plain Qt program that shows the PNG in a QLabel (the
// reference) and with the peer editors chosen, interleaved, after one untimed
// warm-up launch of each (so caches are warm, and the peers have done what
// they do on their first run in their home).
//
// Usage: bench_launch [--rounds N] [--peers none|all|gimp,kolourpaint,...]
//                     [--quibbet PATH] [--reference PATH] [--screenshots DIR]
//        bench_launch --write-picture PATH   (only writes the test picture)
// --screenshots saves the screen of each launch as the picture counted as
// shown and at the memory reading, to see what each program showed.
// With QUIBBET_STARTUP_TRACE on, Quibbet prints its own timestamps from the
// launch; the trace of the last round is printed after the figures.

#include "../png/bench_images.h"
#include "launch_programs.h"
#include "process_tree.h"
#include "xvfb_screen.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace quibbet::bench;

constexpr QRgb keyColour = 0xffff00ff;
// How far a screen pixel may be from the key colour in each channel and
// count: the picture's desktop is a gradient of shades of it, and a view that
// scales the picture down mixes it with the lines of text drawn on it.
constexpr int keyTolerance = 0x60;
// Pixels of the key colour on screen that count as the picture shown: about a
// sixth of what Quibbet's window shows of it fitted (about 750 x 420), and
// half of what the smallest view among the peers (KolourPaint's first window,
// at 100 %) holds, so a frame still being drawn does not count.
constexpr long shownPixels = 40000;
// Something on the screen besides the black root: a window was mapped and drawn.
constexpr long windowPixels = 200 * 200;
constexpr double memoryAfterSeconds = 3;
constexpr double giveUpSeconds = 15;
// The first launch of a peer in a fresh home may set up a lot (GIMP asks
// each of its plug-ins what it does, Krita builds its resource database).
constexpr double warmUpGiveUpSeconds = 90;
// The view is whole once the key covers this share of what it covers at the
// memory reading (watched every 10 ms).
constexpr double wholeShare = 0.9;

// The test picture: a 5K screenshot of windows whose content panels and
// desktop are in shades of the key colour, so that the key covers most of
// any part of it a program shows (fitted, or at 100 % from its top-left
// corner), with the title bars, side bars, banners and lines of text of the
// other screenshots, written as RGB by Qt's writer (libpng at its defaults,
// as screenshot tools write).
QString writePicture(const QString& folder) {
    ScreenshotColours colours;
    colours.desktopFrom = QColor::fromRgb(keyColour);
    colours.desktopTo = QColor(176, 16, 208);
    colours.panel = QColor::fromRgb(keyColour);
    const QImage picture =
        screenshotLike(5120, 2880, colours).convertToFormat(QImage::Format_RGB32);
    const QString path = QDir(folder).filePath(QStringLiteral("screenshot-5k.png"));
    if (!QImageWriter(path, "png").write(picture)) {
        fail("cannot write the test picture");
    }
    return path;
}

struct Launch {
    double windowMs = -1;
    double pictureMs = -1; // -1: never shown within the give-up time
    double wholeMs = -1;
    TreeMemory memory;
    std::string trace;
};

// One program of the run, with its home (made fresh for the run) and figures.
struct Contender {
    LaunchProgram program;
    QString home;
    bool trace = false;
    std::string absent; // why it is not measured, when it is not
    std::vector<Launch> launches;
};

Launch launch(ScreenReader& screen, const std::string& display, const Contender& who,
              const QString& picture, double giveUp, const QString& screenshots = {}) {
    // The screen is empty again before the clock starts.
    const double settleBy = now() + 5;
    while (screen.read(keyColour).lit > 0 && now() < settleBy) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QTemporaryDir runtime; // a fresh single-instance socket and temporary folder
    std::vector<std::string> words = who.program.command;
    words.push_back(picture.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    char traceFile[] = "/tmp/quibbet-launch-trace-XXXXXX";
    const int traceFd = mkstemp(traceFile);
    unlink(traceFile);

    const long long startNs = monotonicNanoseconds();
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0); // its helpers are killed with it
        enterSession(display, who.home.toStdString(), runtime.path().toStdString());
        for (const auto& [name, value] : who.program.environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        if (who.trace) {
            setenv("QUIBBET_STARTUP_TRACE", std::to_string(startNs).c_str(), 1);
        }
        dup2(traceFd, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    setpgid(pid, pid); // as the child does, whichever runs first
    Launch result;
    std::vector<std::pair<double, long>> keyOverTime;
    while (now() - start < giveUp) {
        const ScreenReader::Counts counts = screen.read(keyColour, keyTolerance);
        const double ms = (now() - start) * 1000;
        keyOverTime.emplace_back(ms, counts.key);
        if (result.windowMs < 0 && counts.lit >= windowPixels) {
            result.windowMs = ms;
        }
        if (counts.key >= shownPixels) {
            result.pictureMs = ms;
            if (!screenshots.isEmpty()) {
                screen.lastScreen().save(screenshots + QStringLiteral("-shown.png"));
            }
            break;
        }
        screen.waitForChange(0.05);
    }
    if (result.pictureMs >= 0) {
        // Still watching the screen, less often, while the view completes.
        const double until = start + result.pictureMs / 1000 + memoryAfterSeconds;
        while (now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            keyOverTime.emplace_back((now() - start) * 1000,
                                     screen.read(keyColour, keyTolerance).key);
        }
        result.memory = residentMemoryOf(pid);
        if (!screenshots.isEmpty()) {
            screen.lastScreen().save(screenshots + QStringLiteral("-after.png"));
        }
        const long final = keyOverTime.back().second;
        for (const auto& [ms, key] : keyOverTime) {
            if (key >= wholeShare * final) {
                result.wholeMs = std::max(ms, result.pictureMs);
                break;
            }
        }
    }
    killTree(pid);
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
    double median = -1;
    double low = 0;
    double high = 0;
};

Spread spreadOf(std::vector<double> values) {
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        return {};
    }
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

template <typename Field> Spread spreadOf(const std::vector<Launch>& launches, Field field) {
    std::vector<double> values;
    for (const Launch& l : launches) {
        values.push_back(l.pictureMs < 0 ? -1.0 : field(l));
    }
    return spreadOf(values);
}

std::string describe(const Spread& s, const char* unit) {
    if (s.median < 0) {
        return "-";
    }
    char text[128];
    std::snprintf(text, sizeof text, "%7.1f %s (%.1f to %.1f)", s.median, unit, s.low, s.high);
    return text;
}

void printFigures(const std::vector<Contender>& all) {
    std::printf("\n%-18s %-32s %-32s %s\n", "", "launch to the picture, median",
                "to the whole view", "resident 3 s after, processes");
    for (const Contender& c : all) {
        if (!c.absent.empty()) {
            std::printf("%-18s %s\n", c.program.name.c_str(), c.absent.c_str());
            continue;
        }
        const Spread memory =
            spreadOf(c.launches, [](const Launch& l) { return l.memory.residentMB; });
        int processes = 0;
        int shown = 0;
        for (const Launch& l : c.launches) {
            processes = std::max(processes, l.memory.processes);
            shown += l.pictureMs >= 0;
        }
        std::printf(
            "%-18s %-32s %-32s %s, %d\n", c.program.name.c_str(),
            describe(spreadOf(c.launches, [](const Launch& l) { return l.pictureMs; }), "ms")
                .c_str(),
            describe(spreadOf(c.launches, [](const Launch& l) { return l.wholeMs; }), "ms").c_str(),
            describe(memory, "MB").c_str(), processes);
        if (shown < int(c.launches.size())) {
            std::printf("%-18s   (no picture within %.0f s in %d of %zu rounds)\n", "",
                        giveUpSeconds, int(c.launches.size()) - shown, c.launches.size());
        }
    }
    const Contender& ours = all.front();
    std::printf("%-18s %s\n", "Quibbet's window",
                describe(spreadOf(ours.launches, [](const Launch& l) { return l.windowMs; }), "ms")
                    .c_str());
    const double oursMedian =
        spreadOf(ours.launches, [](const Launch& l) { return l.pictureMs; }).median;
    std::printf("\nratio of the medians, launch to the picture (theirs over Quibbet's):\n");
    const Contender* fastestPeer = nullptr;
    double fastest = 0;
    for (std::size_t i = 1; i < all.size(); ++i) {
        const Contender& c = all[i];
        const double median =
            spreadOf(c.launches, [](const Launch& l) { return l.pictureMs; }).median;
        if (!c.absent.empty() || median < 0) {
            continue;
        }
        std::printf("  %-16s %6.2fx\n", c.program.name.c_str(), median / oursMedian);
        if (i >= 2 && (!fastestPeer || median < fastest)) {
            fastestPeer = &c;
            fastest = median;
        }
    }
    if (fastestPeer) {
        std::printf("  fastest peer editor (%s): %.2fx\n", fastestPeer->program.name.c_str(),
                    fastest / oursMedian);
    }
}

// The machine's load average over 1, 5 and 15 minutes, as /proc has it.
std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // for the painter that makes the picture (offscreen)
    int rounds = 5;
    std::string quibbet = QUIBBET_BINARY;
    std::string reference = LAUNCH_REFERENCE_BINARY;
    std::string peers = "none";
    QString screenshots;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--rounds") {
            rounds = std::max(1, std::atoi(argv[i + 1]));
        } else if (flag == "--quibbet") {
            quibbet = argv[i + 1];
        } else if (flag == "--reference") {
            reference = argv[i + 1];
        } else if (flag == "--peers") {
            peers = argv[i + 1];
        } else if (flag == "--screenshots") {
            screenshots = QString::fromLocal8Bit(argv[i + 1]);
            QDir().mkpath(screenshots);
        }
    }
    const double began = now();
    const std::string loadBefore = loadAverage();
    QTemporaryDir folder;
    const QString picture = writePicture(folder.path());
    if (argc == 3 && std::string(argv[1]) == "--write-picture") {
        // The picture alone, for tracing a launch by hand.
        return QFile::copy(picture, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    std::vector<Contender> all;
    all.push_back({{"Quibbet", "quibbet", "", {quibbet}, {}, nullptr}, {}, true, {}, {}});
    all.push_back(
        {{"QLabel reference", "reference", "", {reference}, {}, nullptr}, {}, false, {}, {}});
    for (LaunchProgram& peer : peerEditors(peers)) {
        all.push_back({std::move(peer), {}, false, {}, {}});
    }
    for (Contender& c : all) {
        c.home = folder.filePath(QString::fromStdString("home-" + c.program.key));
        QDir().mkpath(c.home);
        if (!c.program.package.empty() && !ensureInstalled(c.program)) {
            c.absent = "not measured: the package " + c.program.package + " could not be installed";
        } else if (c.program.prepareHome) {
            c.program.prepareHome(c.home.toStdString());
        }
    }
    Xvfb xvfb;
    ScreenReader screen(xvfb.display());

    // Warm-up: the first launch of each fills the font and shader caches.
    for (Contender& c : all) {
        if (c.absent.empty() &&
            launch(screen, xvfb.display(), c, picture,
                   c.program.package.empty() ? giveUpSeconds : warmUpGiveUpSeconds)
                    .pictureMs < 0) {
            if (c.program.package.empty()) {
                fail(c.program.name + " never showed the picture");
            }
            char why[128];
            std::snprintf(why, sizeof why,
                          "not measured: no picture within %.0f s at its first launch",
                          warmUpGiveUpSeconds);
            c.absent = why;
        }
    }

    std::printf("launch to the picture painted: 5120 x 2880 screenshot PNG, Xvfb %d x %d, "
                "%d interleaved rounds after a warm-up\n",
                screenWidth, screenHeight, rounds);
    std::printf("  round");
    for (const Contender& c : all) {
        if (c.absent.empty()) {
            std::printf("  %14s", c.program.name.c_str());
        }
    }
    std::printf("   (ms to the picture)\n");
    for (int round = 1; round <= rounds; ++round) {
        std::printf("  %5d", round);
        for (Contender& c : all) {
            if (!c.absent.empty()) {
                continue;
            }
            const QString shots = screenshots.isEmpty()
                                      ? QString()
                                      : QDir(screenshots)
                                            .filePath(QString::fromStdString(
                                                c.program.key + "-" + std::to_string(round)));
            c.launches.push_back(launch(screen, xvfb.display(), c, picture, giveUpSeconds, shots));
            const Launch& l = c.launches.back();
            if (l.pictureMs < 0 && c.program.package.empty()) {
                fail(c.program.name + " never showed the picture");
            }
            if (l.pictureMs < 0) {
                std::printf("  %14s", "none");
            } else {
                std::printf("  %14.1f", l.pictureMs);
            }
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    printFigures(all);
    std::printf("\nQuibbet's own trace of the last round (ms from the launch):\n");
    std::istringstream lines(all.front().launches.back().trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("quibbet-startup", 0) == 0) {
            std::printf("  %s\n", line.c_str() + std::strlen("quibbet-startup "));
        }
    }
    std::printf("(the run took %.0f s; load average %s at its start, %s at its end)\n",
                now() - began, loadBefore.c_str(), loadAverage().c_str());
    return 0;
}
