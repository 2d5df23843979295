/*
 * Tests how a launch hands its file or request to the instance already running, over a local
 * socket named by a path. Where a second process is needed, a helper program is started as sender
 * or as server; an instance inside the test process answers only while the test spins its event
 * loop. Further tests check the name and private folder chosen for a user, and write raw bytes to
 * the socket to see malformed messages dropped.
 */
#include "app/single_instance.h"

#include "app_process.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace quibbet {
namespace {

// Warnings of the application's log category, while alive.
class AppWarnings {
public:
    // current is set before the handler is installed, because handle() writes through it from the
    // first matching message on. Only one object may live at a time, as a second would take over
    // current.
    AppWarnings() {
        current = this;
        previous_ = qInstallMessageHandler(&AppWarnings::handle);
    }
    ~AppWarnings() {
        // The old handler goes back first, so handle() is not called while current is null.
        qInstallMessageHandler(previous_);
        current = nullptr;
    }
    // Hands out the warnings gathered so far and empties the list, so repeated calls do not return
    // a warning twice.
    QStringList take() { return std::exchange(messages_, {}); }

private:
    // Static, since Qt takes a plain function pointer. Messages that do not match are swallowed,
    // not passed to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && context.category &&
            std::strcmp(context.category, "com.quibbet.annotation.app") == 0) {
            current->messages_ << text;
        }
    }
    static inline AppWarnings* current = nullptr;
    QtMessageHandler previous_;
    QStringList messages_;
};

// The message framing: a four-byte length, most significant byte first, so 40 becomes 00 00 00 28.
QByteArray lengthPrefix(quint32 length) {
    QByteArray prefix(4, Qt::Uninitialized);
    qToBigEndian(length, prefix.data());
    return prefix;
}

// A socket file with nobody listening, as a killed instance leaves it.
void leaveStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = path.toLocal8Bit();
    // Strictly less, which leaves room for the terminating NUL that the zeroed address supplies.
    ASSERT_LT(size_t(encoded.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // bind() creates the file and closing the descriptor does not remove it; without listen(), a
    // connection to it is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo(path).exists());
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // Declared before name, whose initializer uses it.
    QTemporaryDir folder;
    // A full path: every test has its own socket, apart from a real Quibbet.
    QString name = folder.filePath(QStringLiteral("instance"));
    // Spaces and a non-ASCII letter, so a path mangled by a wrong encoding on its way would show.
    const QString image = QStringLiteral("/home/someone/Pictures/Bildschirmfoto von heute ü.png");

    // Hands `path` over from a second process; its exit code.
    int sendFromHelper(const QString& path) {
        return test::run(test::appProcessHelper(), {QStringLiteral("send"), name, path}).exitCode;
    }
};

TEST_F(SingleInstanceTest, ASecondProcessHandsItsFileToTheRunningInstance) {
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::fileReceived);

    // The helper blocks on the answer, so it runs while this loop serves.
    test::HelperProcess sender = test::startHelper({QStringLiteral("send"), name, image});
    ASSERT_TRUE(sender);
    ASSERT_TRUE(test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(sender->exitCode(), 0) << "the sender was not told that its file was accepted";
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), image);
}

// Requests are sent the same way as paths but come out through requestReceived, and no file may be
// reported for them.
TEST_F(SingleInstanceTest, ALaunchWithoutAFileHandsOverWhatItWasAskedFor) {
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    QSignalSpy files(&instance, &SingleInstance::fileReceived);
    QSignalSpy requests(&instance, &SingleInstance::requestReceived);

    const QStringList sent{QString::fromUtf8(SingleInstance::clipboardRequest),
                           QString::fromUtf8(SingleInstance::captureRequest),
                           QString::fromUtf8(SingleInstance::showRequest)};
    // Each sender has finished before the next starts, so the signals arrive in the order of the
    // list and can be compared by index.
    for (const QString& request : sent) {
        test::HelperProcess sender = test::startHelper({QStringLiteral("send"), name, request});
        ASSERT_TRUE(sender);
        ASSERT_TRUE(
            test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
        EXPECT_EQ(sender->exitCode(), 0) << request.toStdString();
    }
    EXPECT_EQ(files.size(), 0);
    ASSERT_EQ(requests.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(requests.at(i).at(0).toString(), sent.at(i));
    }
}

TEST_F(SingleInstanceTest, ThisProcessHandsItsFileToARunningHelper) {
    test::HelperProcess server =
        test::startHelper({QStringLiteral("serve"), name, QStringLiteral("1")});
    ASSERT_TRUE(server);
    // The helper prints this once it listens; handing over earlier could find nobody there.
    ASSERT_TRUE(test::waitForLine(*server, QStringLiteral("listening")));

    EXPECT_TRUE(SingleInstance::handOver(name, image, 5000));
    EXPECT_TRUE(test::waitForLine(*server, QStringLiteral("received ") + image));
    // The helper was told to serve one path, so it exits by itself after this one.
    EXPECT_TRUE(server->waitForFinished(5000));
}

TEST_F(SingleInstanceTest, OnlyTheUserMayUseTheSocket) {
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    const QFileInfo socket(instance.fullServerName());
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.ownerId(), ::getuid());
    // A single group or other bit left set makes the masked value non-zero and fails the test.
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplacedAndTheNewProcessBecomesTheInstance) {
    leaveStaleSocket(name);
    EXPECT_FALSE(SingleInstance::handOver(name, image, 2000)) << "nobody listens on a stale socket";

    SingleInstance instance(name);
    // The leftover file is still in place, and a plain bind() on an existing path fails, so
    // listen() has to clear it away.
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::fileReceived);
    test::HelperProcess sender = test::startHelper({QStringLiteral("send"), name, image});
    ASSERT_TRUE(sender);
    ASSERT_TRUE(test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(sender->exitCode(), 0);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(SingleInstanceTest, ALiveInstanceKeepsItsSocket) {
    test::HelperProcess server =
        test::startHelper({QStringLiteral("serve"), name, QStringLiteral("1")});
    ASSERT_TRUE(server);
    ASSERT_TRUE(test::waitForLine(*server, QStringLiteral("listening")));

    SingleInstance second(name);
    // The second try must neither succeed nor disturb the socket the helper serves.
    EXPECT_FALSE(second.listen());
    // The first instance still answers on the same socket.
    EXPECT_TRUE(SingleInstance::handOver(name, image, 5000));
    EXPECT_TRUE(test::waitForLine(*server, QStringLiteral("received ") + image));
}

// The first object stays alive to the end of the test, so it is stopListening(), not the
// destructor, that has to free the name.
TEST_F(SingleInstanceTest, AnInstanceThatStoppedListeningLeavesTheSocketToTheNextLaunch) {
    SingleInstance quitting(name);
    ASSERT_TRUE(quitting.listen());
    QSignalSpy received(&quitting, &SingleInstance::fileReceived);
    quitting.stopListening();
    EXPECT_FALSE(QFileInfo::exists(quitting.fullServerName()));
    // The launch is told that nobody took its file, and becomes the instance.
    EXPECT_FALSE(SingleInstance::handOver(name, image, 2000));
    SingleInstance next(name);
    EXPECT_TRUE(next.listen());
    EXPECT_EQ(received.size(), 0);
}

// Both sides are processes of their own here. The first still waits for its one path and so holds
// the name while the second tries.
TEST_F(SingleInstanceTest, ASecondListenerInTheSameFolderIsRefused) {
    test::HelperProcess first =
        test::startHelper({QStringLiteral("serve"), name, QStringLiteral("1")});
    ASSERT_TRUE(first);
    ASSERT_TRUE(test::waitForLine(*first, QStringLiteral("listening")));
    test::HelperProcess second =
        test::startHelper({QStringLiteral("serve"), name, QStringLiteral("1")});
    ASSERT_TRUE(second);
    EXPECT_TRUE(test::waitForLine(*second, QStringLiteral("refused")));
    EXPECT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitCode(), 3);
}

// Sets an environment variable for one scope and puts it back after.
class ScopedEnvironment {
public:
    // wasSet_ is kept apart because qgetenv() returns an empty array both for an unset variable
    // and for one set to nothing. The name is stored as a pointer and must outlive the object, as
    // a literal does.
    explicit ScopedEnvironment(const char* name)
        : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {}
    ~ScopedEnvironment() {
        if (wasSet_) {
            qputenv(name_, saved_);
        } else {
            qunsetenv(name_);
        }
    }
    // A null value unsets the variable, which is not the same as setting it to an empty string.
    void set(const char* value) {
        if (value) {
            qputenv(name_, value);
        } else {
            qunsetenv(name_);
        }
    }

private:
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

// With a usable runtime folder and user id 1000, the name is quibbet-1000 directly inside it;
// otherwise it is quibbet-1000/instance under the temporary folder.
TEST(SingleInstanceName, IsPerUserAndLivesInTheRuntimeFolderOrAPrivateOne) {
    ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR");
    ScopedEnvironment tmpDir("TMPDIR");
    const QString bare = QStringLiteral("quibbet-%1").arg(::getuid());
    QTemporaryDir runtime;
    QTemporaryDir temporary;
    // Kept in a variable because Case holds only a pointer to its bytes.
    const QByteArray runtimePath = runtime.path().toLocal8Bit();
    tmpDir.set(temporary.path().toLocal8Bit().constData());
    const QString privateName =
        temporary.path() + QLatin1Char('/') + bare + QStringLiteral("/instance");

    struct Case {
        const char* runtimeDir; // nullptr: unset
        QString expected;
    };
    // Unset, empty, relative and missing folders all count as having no runtime folder.
    const Case cases[] = {
        {nullptr, privateName},
        {"", privateName},
        {"relative/run", privateName},
        {"/no/such/runtime/folder", privateName},
        {runtimePath.constData(), runtime.path() + QLatin1Char('/') + bare},
    };
    for (const Case& c : cases) {
        runtimeDir.set(c.runtimeDir);
        EXPECT_EQ(SingleInstance::defaultServerName(), c.expected)
            << "XDG_RUNTIME_DIR=" << (c.runtimeDir ? c.runtimeDir : "(unset)");
    }
    // The cases that fell back have created this folder as a side effect of asking for the name.
    const QFileInfo folder(temporary.path() + QLatin1Char('/') + bare);
    EXPECT_TRUE(folder.isDir());
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}

// Without a runtime folder the socket lives in a private folder in the shared
// temporary folder; whatever another user put in that folder's place first
// must not be used, and then no launch listens or hands over (each runs alone).
TEST(SingleInstanceName, APrivateFolderTakenByAnythingElseIsNeverUsed) {
    QTemporaryDir shared;
    const QString name = shared.path() + QStringLiteral("/quibbet-%1").arg(::getuid());
    QTemporaryDir elsewhere;
    const auto reset = [&] {
        // remove() deals with a file or a link and leaves a folder alone, which
        // removeRecursively() then clears. The link goes first, or QDir would work through it on
        // the folder it points to.
        QFile::remove(name);
        QDir(name).removeRecursively();
    };

    // Ours, made here: 0700.
    ASSERT_EQ(SingleInstance::privateFolder(shared.path()), std::optional<QString>(name));
    // Ours but opened to others (an old version, a careless umask): closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);
    ASSERT_EQ(SingleInstance::privateFolder(shared.path()), std::optional<QString>(name));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    reset();

    // A link planted in its place, even to a folder of ours.
    ASSERT_TRUE(QFile::link(elsewhere.path(), name));
    EXPECT_EQ(SingleInstance::privateFolder(shared.path()), std::nullopt);
    reset();

    // A plain file in its place.
    QFile planted(name);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    EXPECT_EQ(SingleInstance::privateFolder(shared.path()), std::nullopt);
    reset();

    EXPECT_EQ(SingleInstance::privateFolder(QStringLiteral("relative")), std::nullopt);

    // Another user's folder, with its socket lock already taken: only root
    // can make one for the test.
    if (::getuid() != 0) {
        // The checks above have run by this point; only the part below is left out for ordinary
        // users.
        GTEST_SKIP() << "making another user's folder needs root";
    }
    ASSERT_TRUE(QDir().mkpath(name));
    QLockFile hostileLock(name + QStringLiteral("/instance.lock"));
    ASSERT_TRUE(hostileLock.lock());
    // The folder now belongs to an id other than this process's own, which is 0 here.
    ASSERT_EQ(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    EXPECT_EQ(SingleInstance::privateFolder(shared.path()), std::nullopt);

    ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR");
    ScopedEnvironment tmpDir("TMPDIR");
    runtimeDir.set(nullptr);
    tmpDir.set(shared.path().toLocal8Bit().constData());
    // The refusal carries through: there is no name, so neither listening nor handing over works.
    EXPECT_EQ(SingleInstance::defaultServerName(), QString());
    SingleInstance instance(SingleInstance::defaultServerName());
    EXPECT_FALSE(instance.listen());
    EXPECT_FALSE(SingleInstance::handOver(QString(), QStringLiteral("/tmp/a.png"), 200));
    // Given back before the lock and the temporary folders are cleaned up at the end of the scope.
    ASSERT_EQ(::chown(QFile::encodeName(name).constData(), ::getuid(), ::getgid()), 0);
}

// Messages the running instance must drop: nothing is received, the client
// gets no answer, one warning is logged, and the next good message still
// arrives.
struct MalformedCase {
    const char* name;
    QByteArray bytes;
    bool staysConnected = false; // the client stalls instead of leaving
};

// googletest prints the parameter with this; without it a report would show the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& out, const MalformedCase& c) {
    return out << c.name;
}

// Builds on the fixture, so each case gets its own folder and socket.
class MalformedHandOver : public SingleInstanceTest,
                          public ::testing::WithParamInterface<MalformedCase> {};

// Writes raw bytes past the normal sending code, then waits for three things in turn: a warning,
// the end of the connection without an answer, and a proper hand-over that still gets through.
TEST_P(MalformedHandOver, IsDroppedAndLoggedOnceWhileTheNextGoodOneArrives) {
    SingleInstance instance(name);
    // Short, so that the two cases that stay connected end quickly.
    instance.setClientTimeout(300);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::fileReceived);
    AppWarnings warnings;

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(GetParam().bytes);
    // flush() returns false when there was nothing to write, as in the case without bytes.
    ASSERT_TRUE(client.flush() || GetParam().bytes.isEmpty());
    if (!GetParam().staysConnected) {
        client.disconnectFromServer();
    }
    QStringList logged;
    EXPECT_TRUE(test::spinUntil([&] {
        // Collected rather than just tested, since take() empties the list and the total is
        // checked further down.
        logged += warnings.take();
        return !logged.isEmpty();
    }));
    // The server ends a stalled connection without answering.
    EXPECT_TRUE(test::spinUntil([&] {
        // Lets the client socket notice the disconnect and pick up bytes sent before it.
        client.waitForReadyRead(1);
        return client.state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_EQ(client.bytesAvailable(), 0);
    // The condition is never met, so this spins for the full 100 ms and gives a second, unwanted
    // warning time to turn up.
    test::spinUntil([] { return false; }, 100);
    logged += warnings.take();
    EXPECT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(received.size(), 0);

    test::HelperProcess sender = test::startHelper({QStringLiteral("send"), name, image});
    ASSERT_TRUE(sender);
    ASSERT_TRUE(test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(sender->exitCode(), 0);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toString(), image);
}

// A well-formed absolute path of 13 bytes, so the cases built on it are wrong in their framing
// alone: 14 bytes after a length of 13, or 13 after a length of 40.
const QByteArray goodPath = QByteArrayLiteral("/tmp/shot.png");

// In RelativePath, UnknownRequest, NotUtf8 and NulByte the length matches the bytes that follow
// (9, 8, 6 and 14), so it is the content that must be refused. NulByte passes its size, or the
// array would end at the NUL after six bytes. Garbage has no prefix, so its first four characters
// stand where the length belongs. The stalling cases keep the connection open, which leaves it to
// the client timeout to end them.
INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedHandOver,
    ::testing::Values(
        MalformedCase{"TooLong",
                      lengthPrefix(SingleInstance::maximumPathBytes + 1) + QByteArray(64, '/')},
        MalformedCase{"LengthOfFourGigabytes", lengthPrefix(0xFFFFFFFFu)},
        MalformedCase{"RelativePath", lengthPrefix(9) + QByteArrayLiteral("shot.png/")},
        MalformedCase{"UnknownRequest", lengthPrefix(8) + QByteArrayLiteral("--delete")},
        MalformedCase{"Empty", lengthPrefix(0)},
        MalformedCase{"NotUtf8", lengthPrefix(6) + QByteArrayLiteral("/\xff\xfe\xc3(x")},
        MalformedCase{"Garbage", QByteArrayLiteral("GET / HTTP/1.1\r\nHost: x\r\n\r\n")},
        MalformedCase{"NulByte", lengthPrefix(14) + QByteArray("/tmp/a\0/b.png!", 14)},
        MalformedCase{"BytesAfterTheMessage",
                      lengthPrefix(quint32(goodPath.size())) + goodPath + QByteArrayLiteral("x")},
        MalformedCase{"TruncatedPrefix", QByteArrayLiteral("\0\0")},
        MalformedCase{"TruncatedPath", lengthPrefix(40) + goodPath},
        MalformedCase{"StallsMidMessage", lengthPrefix(40) + goodPath, true},
        MalformedCase{"StallsBeforeAnything", QByteArray(), true}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
        // googletest accepts only letters, digits and underscores here, and no name twice.
        return std::string(info.param.name);
    });

} // namespace
} // namespace quibbet
