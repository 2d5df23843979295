#pragma once

#include "shell/hand_over.h"

#include <QByteArray>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalSocket;
class QLockFile;

namespace quibbet {

// One Quibbet per user: the first process listens on a per-user local socket,
// and every later launch hands what it was asked for (HandOver) to it and
// exits.
//
// The exchange: the launch sends one message (HandOver's wire form); the
// running instance checks it and answers the single byte 0x01; the launch
// confirms with 0x01 and only then is the hand-over carried out. A launch
// that gives up before the answer closes without confirming, so a busy
// instance that reads the message later drops it instead of acting on it.
// Anything malformed (too long, an unknown version, kind or field, bytes after
// the message, a peer of another user, a client that stalls or leaves early)
// is dropped without an answer and logged once as a warning.
//
// The running instance holds a lock file beside the socket while it listens.
// A socket may only be taken over when nobody answers on it and the lock's
// owner has gone, so a stopped or hung instance keeps its socket.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // What a launch without a file asked for, while the editor is not up yet.
    static constexpr const char* clipboardRequest = "--clipboard";
    static constexpr const char* captureRequest = "--capture";
    // How long a connected client may take to finish the exchange.
    static constexpr int defaultClientTimeoutMs = 2000;
    // The instance's answer to a message it takes, and the launch's
    // confirmation of it.
    static constexpr char acceptedReply = '\x01';
    static constexpr char confirmation = '\x01';
    // How long a launch waits between tries while the backlog is full.
    static constexpr int busyRetryMs = 50;

    enum class Outcome {
        // The running instance took it.
        accepted,
        // No instance listens (no socket, or one nobody holds).
        noInstance,
        // An instance holds the socket but did not answer in time (stopped,
        // hung, or its backlog is full); what was sent is withdrawn.
        unreachable,
        // The running instance refused the message.
        refused,
    };

    // The per-user server (defaultServerName()).
    explicit SingleInstance(QObject* parent = nullptr);
    // A server under `serverName`: a full socket path, or a bare name that Qt
    // places in the temporary folder.
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/quibbet-<uid>" when the runtime folder is set and
    // exists, else "instance" in privateFolder(the temporary folder); empty
    // (no instance: every launch runs alone) when neither can be had.
    static QString defaultServerName();

    // "<base>/quibbet-<uid>", made 0700 if absent; absent when that name is
    // held by anything but this user's own folder (a link, a file, another
    // user's folder). A folder of ours that others may enter is closed.
    static std::optional<QString> privateFolder(const QString& base);

    // Hands `handOver` to the running instance within `timeoutMs`. For
    // standardInputImage with `image` set and no `path`, the bytes travel in
    // a file of their own (0600, in a fresh 0700 folder beside the socket)
    // that is removed before this returns. Plain system calls only: this runs
    // before any application object exists.
    static Outcome handOver(const HandOver& handOver, int timeoutMs);
    static Outcome handOver(const QString& serverName, const HandOver& handOver, int timeoutMs);
    // Whether an instance holds the socket (it answers, or its backlog is full).
    static bool isRunning(const QString& serverName);
    // Whether a socket of this user's is there, without connecting to it: an
    // instance may run (or a killed one left it behind).
    static bool hasSocket(const QString& serverName);

    // Becomes the running instance. False when another instance holds the
    // socket (hand over to it instead) or the socket cannot be made.
    bool listen();
    bool isListening() const { return server_.isListening(); }
    // Takes no more hand-overs: the socket and the lock go, so a later launch
    // finds no instance and starts its own.
    void stopListening();
    QString serverName() const { return serverName_; }
    // The socket file's path.
    QString fullServerName() const;

    void setClientTimeout(int milliseconds) { clientTimeoutMs_ = milliseconds; }
    // The most image bytes taken from a launch's standard input.
    void setMaximumImageBytes(qint64 bytes) { maximumImageBytes_ = bytes; }

Q_SIGNALS:
    // A well-formed hand-over arrived and was confirmed.
    void received(const quibbet::HandOver& handOver);

private:
    // True when the socket file at `fullName` is absent or ours: in a shared
    // folder another user could have put a socket there to collect our paths.
    static bool absentOrOwnedByUser(const QString& fullName);
    static QString fullNameOf(const QString& serverName);

    void acceptConnections();
    // Looks at what `socket` delivered so far; `ended` when the client left.
    void receive(QLocalSocket* socket, bool ended);
    void receiveConfirmation(QLocalSocket* socket, bool ended);
    void drop(QLocalSocket* socket, const char* reason);
    void finish(QLocalSocket* socket);

    QString serverName_;
    QLocalServer server_;
    std::unique_ptr<QLockFile> lock_;
    int clientTimeoutMs_ = defaultClientTimeoutMs;
    qint64 maximumImageBytes_;
    // Checked hand-overs waiting for their launch's confirmation.
    QHash<QLocalSocket*, HandOver> awaiting_;
};

} // namespace quibbet
