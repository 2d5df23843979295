#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace quibbet {

// The Wayland clipboard read over a data device of our own on the
// application's connection, with an event queue of its own. Qt reads an
// offer on the main thread, waiting there until the owner has written all of
// it; here the main thread only asks the owner to write into a pipe, and the
// pipe is read on a worker (ClipboardTransfer::readPipe). The compositor
// tells every data device of the focused client about the clipboard, ours as
// well as Qt's.
//
// Main thread only.
class WaylandClipboardReader {
public:
    // The application's reader, made on the first call; null when the
    // application does not run on Wayland or the compositor has no data
    // device manager. Made once the application object exists, early, so
    // that the device hears of the clipboard when the window gets the focus.
    static WaylandClipboardReader* instance();

    ~WaylandClipboardReader();
    WaylandClipboardReader(const WaylandClipboardReader&) = delete;
    WaylandClipboardReader& operator=(const WaylandClipboardReader&) = delete;

    // The types the clipboard offers this client; empty when it offers none
    // or the window has not had the focus since it changed.
    QStringList types();
    // Asks the owner to write `type` into a pipe: its read end, which the
    // caller closes, or -1 when the clipboard does not offer it.
    int receive(const QString& type);

    struct State;

private:
    explicit WaylandClipboardReader(std::unique_ptr<State> state);
    void dispatch();

    std::unique_ptr<State> state_;
};

} // namespace quibbet
