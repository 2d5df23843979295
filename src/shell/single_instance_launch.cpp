// The launch's side of a hand-over (SingleInstance::handOver): plain system
// calls, since it runs before any application object exists and Qt's socket
// classes need one.
#include "shell/single_instance.h"

#include "shell/app_logging.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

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
        ::usleep(useconds_t(
            std::min(SingleInstance::busyRetryMs, std::max(1, remainingMs(deadline))) * 1000));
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
    if (reply != SingleInstance::acceptedReply) {
        return SingleInstance::Outcome::refused;
    }
    // Past the answer the instance carries it out once it reads this, even
    // if it is stopped right now.
    return ::send(fd, &SingleInstance::confirmation, 1, MSG_NOSIGNAL) == 1
               ? SingleInstance::Outcome::accepted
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

} // namespace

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

bool SingleInstance::hasSocket(const QString& serverName) {
    if (serverName.isEmpty()) {
        return false;
    }
    const QString fullName = fullNameOf(serverName);
    return absentOrOwnedByUser(fullName) && QFileInfo::exists(fullName);
}

} // namespace quibbet
