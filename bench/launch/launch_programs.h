#pragma once

#include <string>
#include <utility>
#include <vector>

// The programs the launch benchmark starts on its picture: Quibbet, the plain
// QLabel program, and the editors a person would otherwise open a screenshot
// with, from Debian's packages.
namespace quibbet::bench {

struct LaunchProgram {
    std::string name;                 // as printed
    std::string key;                  // as named to --peers
    std::string package;              // the Debian package that brings it; empty for ours
    std::vector<std::string> command; // the program and its options; the picture follows
    // Set in its session on top of the benchmark's own.
    std::vector<std::pair<std::string, std::string>> environment;
    // Writes what the program reads at its start into its fresh home, so that
    // it shows the picture with no first-run dialog, tip or splash.
    void (*prepareHome)(const std::string& home) = nullptr;
};

// The peer editors named by `choice`: "none", "all", or keys separated by
// commas (gimp, kolourpaint, drawing, krita). Fails on an unknown key.
std::vector<LaunchProgram> peerEditors(const std::string& choice);

// Installs the program's package with apt-get when its binary is missing (as
// root, else through sudo); false when it is still missing.
bool ensureInstalled(const LaunchProgram& program);

} // namespace quibbet::bench
