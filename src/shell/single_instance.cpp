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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quibbet {

namespace {

constexpr qsizetype lengthBytes = 4;
constexpr char acceptedReply = '\x01';
constexpr char confirmation = '\x01';
// How long listen() waits for another process that is becoming the instance.
constexpr int lockWaitMs = 2000;
// How long a launch waits between tries while the instance's backlog is full.
constexpr int busyRetryMs = 50;

// True when the socket file at `fullName` is absent or ours. In a shared
// folder another user could have put a socket there to collect our paths.
bool absentOrOwnedByUser(const QString& fullName) {
    struct stat info {};
    if (::lstat(QFile::encodeName(fullName).constData(), &info) != 0) {
        return errno == ENOENT;
    }
    return info.st_uid == ::getuid();
}

QString fullNameOf(const QString& serverName) {
    if (serverName.startsWith(QLatin1Char('/'))) {
        return serverName;
    }
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + serverName;
}

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd) {
        Descriptor old(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

int remainingMs(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

// Waits for `events` on `fd`; false when time ran out or the wait failed.
bool waitFor(int fd, short events, const QDeadlineTimer& deadline) {
    while (true) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

enum class Reach { connected, nobody, busy };

// Connects to the socket file `fullName` without blocking. `busy` when the
// listener's backlog stays full until the deadline: someone holds it.
Reach connectTo(const QString& fullName, const QDeadlineTimer& deadline, Descriptor& out) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(fullName);
    if (encoded.isEmpty() || size_t(encoded.size()) >= sizeof(address.sun_path)) {
        return Reach::nobody;
    }
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    while (true) {
        Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        if (fd.get() < 0) {
            return Reach::nobody;
        }
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) ==
            0) {
            out.reset(fd.release());
            return Reach::connected;
        }
        if (errno != EAGAIN && errno != EINTR) {
            // No socket, or one that nobody listens on.
            return Reach::nobody;
        }
        if (deadline.hasExpired()) {
            return Reach::busy;
        }
        ::usleep(useconds_t(std::min(busyRetryMs, std::max(1, remainingMs(deadline))) * 1000));
    }
}

bool writeAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (written > 0) {
            sent += written;
        } else if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else if (!waitFor(fd, POLLOUT, deadline)) {
            return false;
        }
    }
    return true;
}

// One exchange on a connected socket.
SingleInstance::Outcome exchange(int fd, const QByteArray& message,
                                 const QDeadlineTimer& deadline) {
    if (!writeAll(fd, message, deadline)) {
        // Nothing answered before time ran out (or the instance hung up).
        return deadline.hasExpired() ? SingleInstance::Outcome::unreachable
                                     : SingleInstance::Outcome::refused;
    }
    char reply = 0;
    while (true) {
        const ssize_t got = ::recv(fd, &reply, 1, 0);
        if (got == 1) {
            break;
        }
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            return SingleInstance::Outcome::refused;
        }
        if (!waitFor(fd, POLLIN, deadline)) {
            // Closing without the confirmation withdraws the message.
            return SingleInstance::Outcome::unreachable;
        }
    }
    if (reply != acceptedReply) {
        return SingleInstance::Outcome::refused;
    }
    // Past the answer the instance carries it out once it reads this, even
    // if it is stopped right now.
    return ::send(fd, &confirmation, 1, MSG_NOSIGNAL) == 1 ? SingleInstance::Outcome::accepted
                                                           : SingleInstance::Outcome::refused;
}

// Image bytes in a file of their own for the length of one hand-over: a fresh
// 0700 folder beside the socket holding one 0600 file, both gone with this.
class PrivateImageFile {
public:
    PrivateImageFile(const QString& besideSocket, const QByteArray& bytes) {
        QByteArray folderTemplate = QFile::encodeName(QFileInfo(besideSocket).absolutePath() +
                                                      QStringLiteral("/quibbet-image-XXXXXX"));
        if (::mkdtemp(folderTemplate.data()) == nullptr) {
            return;
        }
        folder_ = folderTemplate;
        const QByteArray file = folder_ + "/image";
        Descriptor fd(
            ::open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            return;
        }
        file_ = file;
        qsizetype written = 0;
        while (written < bytes.size()) {
            const ssize_t n =
                ::write(fd.get(), bytes.constData() + written, size_t(bytes.size() - written));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            written += n;
        }
        complete_ = true;
    }
    PrivateImageFile(const PrivateImageFile&) = delete;
    PrivateImageFile& operator=(const PrivateImageFile&) = delete;
    ~PrivateImageFile() {
        if (!file_.isEmpty()) {
            ::unlink(file_.constData());
        }
        if (!folder_.isEmpty()) {
            ::rmdir(folder_.constData());
        }
    }
    // Absent when the bytes could not all be written.
    std::optional<QString> path() const {
        return complete_ ? std::optional(QFile::decodeName(file_)) : std::nullopt;
    }

private:
    QByteArray folder_;
    QByteArray file_;
    bool complete_ = false;
};

// Reads the image a launch left in its private file: a regular file of this
// user's, readable by nobody else, no larger than `limit`. The reason when
// it is not that.
const char* readImageFile(const QString& path, qint64 limit, QByteArray* bytes) {
    Descriptor fd(::open(QFile::encodeName(path).constData(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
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
    bytes->resize(qsizetype(info.st_size));
    qsizetype got = 0;
    while (got < bytes->size()) {
        const ssize_t n = ::read(fd.get(), bytes->data() + got, size_t(bytes->size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return "the image file ended early";
        }
        got += n;
    }
    return nullptr;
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

SingleInstance::Outcome SingleInstance::handOver(const HandOver& handOver, int timeoutMs) {
    return SingleInstance::handOver(defaultServerName(), handOver, timeoutMs);
}

SingleInstance::Outcome SingleInstance::handOver(const QString& serverName,
                                                 const HandOver& handOver, int timeoutMs) {
    if (serverName.isEmpty()) {
        return Outcome::noInstance;
    }
    const QString fullName = fullNameOf(serverName);
    if (!absentOrOwnedByUser(fullName)) {
        qCWarning(appLoggingCategory)
            << "The single-instance socket belongs to another user; not handing over.";
        return Outcome::noInstance;
    }
    if (!QFileInfo::exists(fullName)) {
        return Outcome::noInstance;
    }
    HandOver sent = handOver;
    std::optional<PrivateImageFile> imageFile;
    if (sent.kind == HandOver::Kind::standardInputImage && sent.path.isEmpty()) {
        imageFile.emplace(fullName, sent.image);
        if (!imageFile->path()) {
            qCWarning(appLoggingCategory)
                << "Could not keep the image for the running instance; this launch opens it.";
            return Outcome::noInstance;
        }
        sent.path = *imageFile->path();
    }
    const QByteArray message = sent.encoded();
    if (message.isEmpty()) {
        return Outcome::refused;
    }
    const QDeadlineTimer deadline(timeoutMs);
    Descriptor fd;
    switch (connectTo(fullName, deadline, fd)) {
    case Reach::nobody:
        return Outcome::noInstance;
    case Reach::busy:
        return Outcome::unreachable;
    case Reach::connected:
        break;
    }
    return exchange(fd.get(), message, deadline);
}

bool SingleInstance::isRunning(const QString& serverName) {
    if (serverName.isEmpty() || !absentOrOwnedByUser(fullNameOf(serverName))) {
        return false;
    }
    Descriptor fd;
    return connectTo(fullNameOf(serverName), QDeadlineTimer(busyRetryMs), fd) != Reach::nobody;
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
