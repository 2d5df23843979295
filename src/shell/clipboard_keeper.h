#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

namespace quibbet {

// Keeps a copy on the clipboard pasteable after Quibbet quits. On X11 and
// Wayland the data stays with the program that copied it, so a process that
// exits takes its copy along. Instead of exiting while it owns the clipboard,
// the process hides its windows and stays until another program takes the
// clipboard or a day has passed.
class ClipboardKeeper : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds longestWait = std::chrono::hours(24);

    explicit ClipboardKeeper(QObject* parent = nullptr);

    // Called where the process would exit: true when it owns the clipboard
    // and now keeps serving it with every window hidden.
    bool keepServing(std::chrono::milliseconds longest = longestWait);
    bool isServing() const { return serving_; }
    // A window is wanted again: the process no longer waits to exit.
    void stop();

Q_SIGNALS:
    // Another program took the clipboard, or the wait ran out: exit now.
    void finished();

private:
    QTimer deadline_;
    bool serving_ = false;

    void finish();
};

} // namespace quibbet
