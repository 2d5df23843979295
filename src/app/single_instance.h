#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

#include <optional>

class QLocalSocket;

namespace quibbet {

// One Quibbet per user: the first process listens on a per-user local socket,
// and a later `quibbet FILE` hands FILE to it and exits.
//
// A hand-over is one message: a 4-byte big-endian length, then that many bytes
// of UTF-8 naming an absolute path (at most maximumPathBytes, no NUL) or one
// of the requests below (a launch with --clipboard, --capture, or none). The
// server answers a message it accepts with the single byte 0x01 and closes the
// connection. Anything else (too long, not UTF-8, relative, a NUL byte, bytes
// after the message, a client that stalls or leaves early) is dropped without
// an answer and logged once as a warning.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype maximumPathBytes = 16 * 1024;
    // What a launch without a file asks of the running instance.
    static constexpr const char* clipboardRequest = "--clipboard";
    static constexpr const char* captureRequest = "--capture";
    static constexpr const char* showRequest = "--show";
    // How long a connected client may take to deliver its message.
    static constexpr int defaultClientTimeoutMs = 2000;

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

    // Sends `absolutePath` (or a request) to the running instance; true when
    // it accepted it within `timeoutMs`. False when no instance runs, the socket belongs
    // to another user, the path is not a well-formed message, or time ran out.
    static bool handOver(const QString& absolutePath, int timeoutMs);
    static bool handOver(const QString& serverName, const QString& absolutePath, int timeoutMs);

    // The message that hands over `absolutePath`: length prefix and UTF-8.
    static QByteArray message(const QString& absolutePath);

    // Becomes the running instance. A socket left by a crashed instance (one
    // that nobody answers on) is removed first. False when another instance
    // answers (hand the file to it instead) or the socket cannot be made.
    bool listen();
    bool isListening() const { return server_.isListening(); }
    // Takes no more hand-overs: the socket goes, so a later launch finds no
    // instance and starts its own.
    void stopListening();
    QString serverName() const { return serverName_; }
    // The socket file's path.
    QString fullServerName() const;

    void setClientTimeout(int milliseconds) { clientTimeoutMs_ = milliseconds; }

Q_SIGNALS:
    // A well-formed hand-over arrived.
    void fileReceived(const QString& absolutePath);
    // A request (clipboardRequest, captureRequest, showRequest) arrived.
    void requestReceived(const QString& request);

private:
    void acceptConnections();
    // Looks at what `socket` delivered so far; `ended` when the client left.
    void receive(QLocalSocket* socket, bool ended);
    void drop(QLocalSocket* socket, const char* reason);
    void finish(QLocalSocket* socket);

    QString serverName_;
    QLocalServer server_;
    int clientTimeoutMs_ = defaultClientTimeoutMs;
};

} // namespace quibbet
