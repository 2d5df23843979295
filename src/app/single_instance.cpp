#include "app/single_instance.h"

#include "app/app_logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

#include <cerrno>

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quibbet {

namespace {

constexpr qsizetype lengthBytes = 4;
constexpr char acceptedReply = '\x01';
// How long listen() waits for an existing socket to answer before taking it
// as left behind by a crashed instance.
constexpr int liveServerProbeMs = 500;
// How long listen() waits for another process that is becoming the instance.
constexpr int lockWaitMs = 2000;

// Why a message body is not a path to hand over; nullptr when it is one.
const char* bodyProblem(const QByteArray& body, QString* path) {
    if (body.contains('\0')) {
        return "the path holds a NUL byte";
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString decoded = decoder.decode(body);
    if (decoder.hasError()) {
        return "the path is not UTF-8";
    }
    const bool request = decoded == QLatin1String(SingleInstance::clipboardRequest) ||
                         decoded == QLatin1String(SingleInstance::captureRequest) ||
                         decoded == QLatin1String(SingleInstance::showRequest);
    if (!request && !decoded.startsWith(QLatin1Char('/'))) {
        return "the path is not absolute";
    }
    *path = std::move(decoded);
    return nullptr;
}

// True when the socket file at `fullName` is absent or ours. In a shared
// folder another user could have put a socket there to collect our paths.
bool absentOrOwnedByUser(const QString& fullName) {
    const QFileInfo info(fullName);
    return !info.exists() || info.ownerId() == ::getuid();
}

// Follows QLocalServer's rule on Unix, where a name without a leading slash lives in the temporary
// folder: with /tmp, "quibbet-1000" becomes "/tmp/quibbet-1000". The file checks need this full
// path, while Qt's own calls take the name.
QString fullNameOf(const QString& serverName) {
    if (serverName.startsWith(QLatin1Char('/'))) {
        return serverName;
    }
    return QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + serverName;
}

// Connects and leaves without sending anything; receive() recognises such an empty visit and ends
// it without a warning.
bool someoneAnswers(const QString& serverName, int timeoutMs) {
    QLocalSocket probe;
    probe.connectToServer(serverName);
    const bool answered = probe.waitForConnected(timeoutMs);
    probe.abort();
    return answered;
}

} // namespace

SingleInstance::SingleInstance(QObject* parent) : SingleInstance(defaultServerName(), parent) {}

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {
    // The access option takes effect when the socket is created, so it has to be set before
    // listen().
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() = default;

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

// The length is in bytes, most significant first: "/a" becomes 00 00 00 02 2F 61. The size limit
// is not checked here; handOver() does that before it calls this.
QByteArray SingleInstance::message(const QString& absolutePath) {
    const QByteArray body = absolutePath.toUtf8();
    QByteArray frame(lengthBytes, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    return frame + body;
}

bool SingleInstance::handOver(const QString& absolutePath, int timeoutMs) {
    return handOver(defaultServerName(), absolutePath, timeoutMs);
}

bool SingleInstance::handOver(const QString& serverName, const QString& absolutePath,
                              int timeoutMs) {
    const QByteArray body = absolutePath.toUtf8();
    QString checked;
    if (serverName.isEmpty() || body.size() > maximumPathBytes ||
        bodyProblem(body, &checked) != nullptr) {
        return false;
    }
    if (!absentOrOwnedByUser(fullNameOf(serverName))) {
        qCWarning(appLoggingCategory)
            << "The single-instance socket belongs to another user; not handing over.";
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        return false;
    }
    socket.write(message(absolutePath));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(int(deadline.remainingTime()))) {
    }
    if (socket.bytesToWrite() > 0) {
        return false;
    }
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState &&
           socket.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    char reply = 0;
    return socket.getChar(&reply) && reply == acceptedReply;
}

bool SingleInstance::listen() {
    if (server_.isListening()) {
        return true;
    }
    if (serverName_.isEmpty()) {
        return false;
    }
    const QString fullName = fullServerName();
    // Two processes starting together must not both take the socket: the
    // check for a live instance and the listen happen under a lock.
    QLockFile lock(fullName + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(lockWaitMs)) {
        qCWarning(appLoggingCategory)
            << "Could not lock the single-instance socket:" << int(lock.error());
        return false;
    }
    if (QFileInfo::exists(fullName)) {
        if (someoneAnswers(serverName_, liveServerProbeMs)) {
            return false;
        }
        if (!absentOrOwnedByUser(fullName)) {
            qCWarning(appLoggingCategory)
                << "The single-instance socket belongs to another user; running alone.";
            return false;
        }
        // Nobody answers: a crashed instance left it behind.
        QLocalServer::removeServer(serverName_);
    }
    if (!server_.listen(serverName_)) {
        qCWarning(appLoggingCategory)
            << "Could not listen for files from other launches:" << server_.errorString();
        return false;
    }
    return true;
}

void SingleInstance::stopListening() {
    // Closing removes the socket file as well.
    server_.close();
}

void SingleInstance::acceptConnections() {
    // One newConnection signal may stand for several waiting clients, so the queue is emptied each
    // time.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Enough to see one message and that something follows it.
        socket->setReadBufferSize(lengthBytes + maximumPathBytes + 1);
        // The timer is the socket's child and is deleted with it; its object name is how finish()
        // finds it again.
        auto* timer = new QTimer(socket);
        timer->setObjectName(QStringLiteral("clientTimeout"));
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, socket] {
            drop(socket, "the client stalled before the message was complete");
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { receive(socket, false); });
        connect(socket, &QLocalSocket::disconnected, this,
                [this, socket] { receive(socket, true); });
        timer->start(clientTimeoutMs_);
        // Data or a disconnect may have arrived before the signals were connected, so the current
        // state is examined once by hand.
        receive(socket, socket->state() != QLocalSocket::ConnectedState);
    }
}

void SingleInstance::receive(QLocalSocket* socket, bool ended) {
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
    if (length > quint32(maximumPathBytes)) {
        drop(socket, "the message is longer than a path may be");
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
    QString path;
    if (const char* problem = bodyProblem(socket->read(length), &path)) {
        drop(socket, problem);
        return;
    }
    socket->putChar(acceptedReply);
    socket->flush();
    finish(socket);
    if (path.startsWith(QLatin1Char('/'))) {
        Q_EMIT fileReceived(path);
    } else {
        Q_EMIT requestReceived(path);
    }
}

// No reply byte is written, so the sender sees the connection close and handOver() returns false.
void SingleInstance::drop(QLocalSocket* socket, const char* reason) {
    qCWarning(appLoggingCategory) << "Dropped a file handed over by another launch:" << reason;
    finish(socket);
}

void SingleInstance::finish(QLocalSocket* socket) {
    // Signals are cut first because disconnectFromServer() can emit `disconnected` at once, which
    // would lead back into receive() for a client already dealt with.
    disconnect(socket, nullptr, this, nullptr);
    if (auto* timer = socket->findChild<QTimer*>(QStringLiteral("clientTimeout"))) {
        timer->stop();
        disconnect(timer, nullptr, this, nullptr);
    }
    socket->disconnectFromServer();
    // Deletion is deferred because this often runs inside a signal from the socket or from its
    // child timer.
    socket->deleteLater();
}

} // namespace quibbet
