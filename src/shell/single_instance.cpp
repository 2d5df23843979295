#include "shell/single_instance.h"

#include "shell/app_logging.h"
#include "shell/command_line.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quibbet {

namespace {

constexpr qsizetype lengthBytes = 4;
// How long listen() waits for another process that is becoming the instance.
constexpr int lockWaitMs = 2000;

// Reads the image a launch left in its private file: a regular file of this
// user's, readable by nobody else, no larger than `limit`. The reason when
// it is not that.
const char* readImageFile(const QString& path, qint64 limit, QByteArray* bytes) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return "the image file cannot be read";
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return "the image file cannot be read";
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0) {
        return "the image file is not a private file of this user's";
    }
    if (info.st_size > limit) {
        return "the image is larger than any image Quibbet opens";
    }
    if (info.st_size == 0) {
        return "the image file is empty";
    }
    *bytes = file.read(qint64(info.st_size));
    return bytes->size() == info.st_size ? nullptr : "the image file ended early";
}

// Whether the peer on `socket` runs as this user.
bool peerIsUser(const QLocalSocket& socket) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                        &size) == 0 &&
           credentials.uid == ::getuid();
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(defaultServerName(), parent) {}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)),
      maximumImageBytes_(CommandLine::standardInputByteLimit) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

bool SingleInstance::absentOrOwnedByUser(const QString& fullName) {
    struct stat info {};
    if (::lstat(QFile::encodeName(fullName).constData(), &info) != 0) {
        return errno == ENOENT;
    }
    return info.st_uid == ::getuid();
}

QString SingleInstance::fullNameOf(const QString& serverName) {
    if (serverName.startsWith(QLatin1Char('/'))) {
        return serverName;
    }
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + serverName;
}

SingleInstance::~SingleInstance() {
    // The server's sockets go after this object's members; what they signal
    // on the way out is not for us.
    for (QLocalSocket* socket : server_.findChildren<QLocalSocket*>()) {
        disconnect(socket, nullptr, this, nullptr);
    }
}
std::optional<QString> SingleInstance::privateFolder(const QString& base) {
    if (!base.startsWith(QLatin1Char('/'))) {
        return std::nullopt;
    }
    const QString folder = QDir::cleanPath(base) + QStringLiteral("/quibbet-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return std::nullopt;
    }
    // Whatever holds the name now must be our own real folder: in a shared
    // temporary folder another user may have made it first, or put a link
    // there, to collect the paths we hand over or to keep us from listening.
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid()) {
        return std::nullopt;
    }
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        return std::nullopt;
    }
    return folder;
}

QString SingleInstance::defaultServerName() {
    const QString name = QStringLiteral("quibbet-%1").arg(::getuid());
    const auto fits = [](const QString& path) {
        // A socket path must fit sockaddr_un.
        return path.toLocal8Bit().size() < qsizetype(sizeof(sockaddr_un::sun_path));
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(QLatin1Char('/')) && QFileInfo(runtime).isDir()) {
        const QString path = QDir::cleanPath(runtime) + QLatin1Char('/') + name;
        if (fits(path)) {
            return path;
        }
    }
    // No runtime folder of the user's own: a private folder in the temporary
    // folder, never a socket directly in it.
    if (const std::optional<QString> folder = privateFolder(QDir::tempPath())) {
        const QString path = *folder + QStringLiteral("/instance");
        if (fits(path)) {
            return path;
        }
    }
    qCWarning(appLoggingCategory)
        << "No private folder for the single-instance socket; this launch runs alone.";
    return QString();
}

QString SingleInstance::fullServerName() const {
    return fullNameOf(serverName_);
}

bool SingleInstance::listen() {
    if (server_.isListening()) {
        return true;
    }
    if (serverName_.isEmpty()) {
        return false;
    }
    const QString fullName = fullServerName();
    if (!absentOrOwnedByUser(fullName)) {
        qCWarning(appLoggingCategory)
            << "The single-instance socket belongs to another user; running alone.";
        return false;
    }
    // The lock is held for as long as this process listens. Qt takes a lock
    // over only when the process named in it has gone, so a stopped or busy
    // instance keeps its socket; two processes starting together do not both
    // listen.
    auto lock = std::make_unique<QLockFile>(fullName + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(lockWaitMs);
    while (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError) {
            qCWarning(appLoggingCategory)
                << "Could not lock the single-instance socket:" << int(lock->error());
            return false;
        }
        // Held by a live process: the instance, or one becoming it.
        if (deadline.hasExpired() || isRunning(serverName_)) {
            return false;
        }
        QThread::msleep(busyRetryMs);
    }
    if (QFileInfo::exists(fullName)) {
        // An instance of an earlier version listens without the lock.
        if (isRunning(serverName_)) {
            return false;
        }
        // Nobody answers and the lock's owner has gone: a crashed instance
        // left it behind.
        QLocalServer::removeServer(serverName_);
    }
    if (!server_.listen(serverName_)) {
        qCWarning(appLoggingCategory)
            << "Could not listen for files from other launches:" << server_.errorString();
        return false;
    }
    lock_ = std::move(lock);
    return true;
}

void SingleInstance::stopListening() {
    // Closing removes the socket file as well.
    server_.close();
    lock_.reset();
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Enough to see one message and that something follows it.
        socket->setReadBufferSize(lengthBytes + HandOver::maximumBodyBytes + 1);
        auto* timer = new QTimer(socket);
        timer->setObjectName(QStringLiteral("clientTimeout"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] {
            drop(socket, "the client stalled before the exchange was complete");
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket, false); });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket] { receive(socket, true); });
        timer->start(clientTimeoutMs_);
        if (!peerIsUser(*socket)) {
            drop(socket, "the client runs as another user");
            continue;
        }
        receive(socket, socket->state() != QLocalSocket::ConnectedState);
    }
}

void SingleInstance::receive(QLocalSocket* socket, bool ended) {
    if (awaiting_.contains(socket)) {
        receiveConfirmation(socket, ended);
        return;
    }
    const qint64 available = socket->bytesAvailable();
    if (available < lengthBytes) {
        if (ended && available == 0) {
            // A launch that only checked whether an instance runs.
            finish(socket);
        } else if (ended) {
            drop(socket, "the client left before the message was complete");
        }
        return;
    }
    const QByteArray prefix = socket->peek(lengthBytes);
    const quint32 length = qFromBigEndian<quint32>(prefix.constData());
    if (length > quint32(HandOver::maximumBodyBytes)) {
        drop(socket, "the message is longer than a hand-over may be");
        return;
    }
    if (available < lengthBytes + qint64(length)) {
        if (ended) {
            drop(socket, "the client left before the message was complete");
        }
        return;
    }
    if (available > lengthBytes + qint64(length)) {
        drop(socket, "bytes follow the message");
        return;
    }
    socket->skip(lengthBytes);
    const char* problem = nullptr;
    std::optional<HandOver> handOver = HandOver::decode(socket->read(length), &problem);
    if (!handOver) {
        drop(socket, problem);
        return;
    }
    if (handOver->kind == HandOver::Kind::standardInputImage) {
        // Read now: the launch removes the file once it has the answer.
        if (const char* why = readImageFile(handOver->path, maximumImageBytes_, &handOver->image)) {
            drop(socket, why);
            return;
        }
    }
    if (ended) {
        drop(socket, "the client left before it confirmed the hand-over");
        return;
    }
    awaiting_.insert(socket, *std::move(handOver));
    socket->putChar(acceptedReply);
    socket->flush();
}

void SingleInstance::receiveConfirmation(QLocalSocket* socket, bool ended) {
    const qint64 available = socket->bytesAvailable();
    if (available == 0) {
        if (ended) {
            // It gave up waiting for the answer: nothing is to be done.
            drop(socket, "the client withdrew the hand-over before confirming it");
        }
        return;
    }
    const QByteArray reply = socket->readAll();
    if (reply != QByteArray(1, confirmation)) {
        drop(socket, "bytes follow the confirmation");
        return;
    }
    const HandOver handOver = awaiting_.take(socket);
    finish(socket);
    Q_EMIT received(handOver);
}

void SingleInstance::drop(QLocalSocket* socket, const char* reason) {
    qCWarning(appLoggingCategory) << "Dropped a hand-over from another launch:" << reason;
    finish(socket);
}

void SingleInstance::finish(QLocalSocket* socket) {
    awaiting_.remove(socket);
    disconnect(socket, nullptr, this, nullptr);
    if (auto* timer = socket->findChild<QTimer*>(QStringLiteral("clientTimeout"))) {
        timer->stop();
        disconnect(timer, nullptr, this, nullptr);
    }
    socket->disconnectFromServer();
    socket->deleteLater();
}

} // namespace quibbet
