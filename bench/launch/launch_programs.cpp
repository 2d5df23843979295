#include "launch_programs.h"

#include "xvfb_screen.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace quibbet::bench {

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// No network: the update check would ask the internet for a newer release.
// GIMP 2.10 shows no tip of the day unless asked to, and --no-splash skips its
// splash.
void prepareGimp(const std::string& home) {
    writeFile(std::filesystem::path(home) / "config/GIMP/2.10/gimprc", "(check-updates no)\n");
}

// Drawing asks whether to open its manual (or its news) when the last version
// it ran as differs from its own in the major or minor number: Debian 12 has
// 1.0.2. Its settings go to a key file under the home (GSettings'
// keyfile back end) rather than to dconf, which writes through a session bus.
void prepareDrawing(const std::string& home) {
    writeFile(std::filesystem::path(home) / "config/glib-2.0/settings/keyfile",
              "[com/github/maoschanz/drawing]\nlast-version='1.0.2'\n");
}

std::vector<LaunchProgram> allPeers() {
    return {
        {"GIMP", "gimp", "gimp", {"gimp", "--no-splash"}, {}, prepareGimp},
        {"KolourPaint", "kolourpaint", "kolourpaint", {"kolourpaint"}, {}, nullptr},
        {"Drawing",
         "drawing",
         "drawing",
         {"drawing"},
         {{"GSETTINGS_BACKEND", "keyfile"}},
         prepareDrawing},
        {"Krita", "krita", "krita", {"krita", "--nosplash"}, {}, nullptr},
    };
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<LaunchProgram> peerEditors(const std::string& choice) {
    const std::vector<LaunchProgram> all = allPeers();
    if (choice == "all") {
        return all;
    }
    std::vector<LaunchProgram> chosen;
    if (choice == "none") {
        return chosen;
    }
    std::istringstream keys(choice);
    for (std::string key; std::getline(keys, key, ',');) {
        const auto peer = std::find_if(all.begin(), all.end(),
                                       [&](const LaunchProgram& p) { return p.key == key; });
        if (peer == all.end()) {
            fail("no peer editor named " + key + " (gimp, kolourpaint, drawing, krita)");
        }
        chosen.push_back(*peer);
    }
    return chosen;
}

bool ensureInstalled(const LaunchProgram& program) {
    if (onPath(program.command.front())) {
        return true;
    }
    std::printf("installing %s for the comparison\n", program.package.c_str());
    std::fflush(stdout);
    std::vector<std::string> command{"apt-get", "install", "-y", "-q", program.package};
    if (geteuid() != 0) {
        command.insert(command.begin(), "sudo");
    }
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("DEBIAN_FRONTEND", "noninteractive", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& word : command) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return onPath(program.command.front());
}

} // namespace quibbet::bench
