/*
 * Checks that one instance per user owns a local socket, that later launches hand their request to
 * it, and that broken or withdrawn requests are not carried out. A hand-over goes through connect,
 * a length-prefixed message, a one-byte answer and a one-byte confirmation, after which
 * SingleInstance emits `received`. The other side is a helper process, a raw QLocalSocket or a
 * second thread, because SingleInstance::handOver blocks until it is answered while the serving
 * side needs its event loop to run. Tests that serve in this process therefore wait with
 * spinUntil. Further tests cover where the socket lives and the encoding of HandOver.
 */
#include "shell/single_instance.h"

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

#include <atomic>
#include <cstring>
#include <thread>

namespace quibbet {
namespace {

// Warnings of the application's log category, while alive.
class AppWarnings {
public:
    AppWarnings() {
        current = this;
        previous_ = qInstallMessageHandler(&AppWarnings::handle);
    }
    ~AppWarnings() {
        // The old handler goes back before `current` is cleared, so handle() is not called for a
        // new message with a null pointer.
        qInstallMessageHandler(previous_);
        current = nullptr;
    }
    // Empties the list as it returns it, so each call gives the warnings logged since the one
    // before.
    QStringList take() { return std::exchange(messages_, {}); }

private:
    // Other messages are dropped, not passed on to previous_, so they do not appear in the output
    // while this object lives.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && context.category &&
            std::strcmp(context.category, "com.quibbet.annotation.app") == 0) {
            current->messages_ << text;
        }
    }
    // Qt takes a plain function as its handler, which has no object of its own, so the live one is
    // found here. This allows one AppWarnings at a time.
    static inline AppWarnings* current = nullptr;
    QtMessageHandler previous_;
    QStringList messages_;
};

// The length as four bytes, most significant first: 13 becomes 00 00 00 0D. All four are written,
// so starting uninitialized does no harm.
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
    // Strictly smaller, so the zeroed address keeps at least one null byte after the path.
    ASSERT_LT(size_t(encoded.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
    // bind creates the socket file, and closing the descriptor does not remove it. listen is not
    // called, so a later connect is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo(path).exists());
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // Declared before `name`, whose initializer uses it; members are initialized in that order.
    QTemporaryDir folder;
    // A full path: every test has its own socket, apart from a real Quibbet.
    QString name = folder.filePath(QStringLiteral("instance"));
    // Spaces and a non-ASCII letter make each hand-over of this path a check of its text encoding
    // too. The file itself is not created here.
    const QString image = QStringLiteral("/home/someone/Pictures/Bildschirmfoto von heute ü.png");

    static HandOver fileHandOver(const QString& path) {
        HandOver handOver;
        handOver.kind = HandOver::Kind::file;
        handOver.path = path;
        return handOver;
    }
    // A helper process that serves one hand-over on `name`, once it listens
    // (empty when it never does).
    test::HelperProcess startServer() {
        test::HelperProcess server =
            test::startHelper({QStringLiteral("serve"), name, QStringLiteral("1")});
        // An empty result tells the caller that the server is not usable, so callers assert on it
        // before going on.
        if (server && !test::waitForLine(*server, QStringLiteral("listening"))) {
            server.reset();
        }
        return server;
    }
    // The helper handing `path` over, blocked on the answer while this
    // process serves.
    test::HelperProcess startSender(const QString& path) {
        // Returns without waiting for the sender: it cannot finish until this process runs its
        // event loop and answers, so waiting here would block both.
        return test::startHelper({QStringLiteral("send"), name, QStringLiteral("file"), path});
    }
};

TEST_F(SingleInstanceTest, ASecondProcessHandsItsFileToTheRunningInstance) {
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    // Attached before the sender starts, so no hand-over can slip past the spy.
    QSignalSpy received(&instance, &SingleInstance::received);

    test::HelperProcess sender = startSender(image);
    ASSERT_TRUE(sender);
    // Runs the event loop while waiting, which the instance in this thread needs in order to read
    // the message and answer it.
    ASSERT_TRUE(test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(sender->exitCode(), 0) << "the sender was not told that its file was accepted";
    ASSERT_EQ(received.size(), 1);
    const auto handOver = received.at(0).at(0).value<HandOver>();
    EXPECT_EQ(handOver.kind, HandOver::Kind::file);
    EXPECT_EQ(handOver.path, image);
}

TEST_F(SingleInstanceTest, ALaunchWithoutAFileHandsOverWhatItWasAskedFor) {
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::received);

    const std::pair<const char*, HandOver::Kind> sent[] = {
        {"clipboard", HandOver::Kind::clipboard},
        {"capture", HandOver::Kind::capture},
        {"show", HandOver::Kind::show},
    };
    // Each sender has ended before the next one starts, which lets the loop below match received
    // entries to sent ones by index.
    for (const auto& [kind, expected] : sent) {
        test::HelperProcess sender =
            test::startHelper({QStringLiteral("send"), name, QString::fromLatin1(kind)});
        ASSERT_TRUE(sender);
        ASSERT_TRUE(
            test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
        EXPECT_EQ(sender->exitCode(), 0) << kind;
    }
    ASSERT_EQ(received.size(), std::size(sent));
    for (size_t i = 0; i < std::size(sent); ++i) {
        const auto handOver = received.at(qsizetype(i)).at(0).value<HandOver>();
        EXPECT_EQ(handOver.kind, sent[i].second) << sent[i].first;
        EXPECT_EQ(handOver.path, QString());
    }
}

TEST_F(SingleInstanceTest, ThisProcessHandsItsFileToARunningHelper) {
    test::HelperProcess server = startServer();
    ASSERT_TRUE(server);

    // Blocking this thread is fine here, since the instance runs in another process with its own
    // event loop.
    EXPECT_EQ(SingleInstance::handOver(name, fileHandOver(image), 5000),
              SingleInstance::Outcome::accepted);
    EXPECT_TRUE(test::waitForLine(*server, QStringLiteral("received file ") + image));
    // The helper was started to serve one hand-over and ends by itself after it.
    EXPECT_TRUE(server->waitForFinished(5000));
}

TEST_F(SingleInstanceTest, OnlyTheUserMayUseTheSocket) {
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    const QFileInfo socket(instance.fullServerName());
    ASSERT_TRUE(socket.exists());
    EXPECT_EQ(socket.ownerId(), ::getuid());
    // The mask covers all six permission bits of group and others; a single one of them set makes
    // the check fail.
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
}

TEST_F(SingleInstanceTest, AStaleSocketIsReplacedAndTheNewProcessBecomesTheInstance) {
    leaveStaleSocket(name);
    // The socket file exists, yet the outcome is the one for no instance, which leaves the launch
    // free to become the instance.
    EXPECT_EQ(SingleInstance::handOver(name, fileHandOver(image), 2000),
              SingleInstance::Outcome::noInstance)
        << "nobody listens on a stale socket";

    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::received);
    test::HelperProcess sender = startSender(image);
    ASSERT_TRUE(sender);
    ASSERT_TRUE(test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(sender->exitCode(), 0);
    EXPECT_EQ(received.size(), 1);
}

// A killed instance leaves its socket and its lock; the lock names a process
// that has gone, so the next launch takes both over.
TEST_F(SingleInstanceTest, AKilledInstanceIsReplaced) {
    test::HelperProcess killed = startServer();
    ASSERT_TRUE(killed);
    // The process is killed outright and gets no chance to clean up, unlike one that calls
    // stopListening.
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(5000));
    // Both left-overs must really be there, or the takeover below would be tested against an empty
    // folder.
    ASSERT_TRUE(QFileInfo::exists(name));
    ASSERT_TRUE(QFileInfo::exists(name + QStringLiteral(".lock")));
    EXPECT_EQ(SingleInstance::handOver(name, fileHandOver(image), 2000),
              SingleInstance::Outcome::noInstance);

    SingleInstance next(name);
    EXPECT_TRUE(next.listen());
    // The temporary object lives for this statement alone. Being in the same process as `next`
    // must not let it share the lock.
    EXPECT_FALSE(SingleInstance(name).listen()) << "the new instance holds the lock";
}

TEST_F(SingleInstanceTest, ALiveInstanceKeepsItsSocket) {
    test::HelperProcess server = startServer();
    ASSERT_TRUE(server);

    SingleInstance second(name);
    // The refused attempt must leave the socket file in place as well; the hand-over below would
    // otherwise find no instance.
    EXPECT_FALSE(second.listen());
    // The first instance still answers on the same socket.
    EXPECT_EQ(SingleInstance::handOver(name, fileHandOver(image), 5000),
              SingleInstance::Outcome::accepted);
    EXPECT_TRUE(test::waitForLine(*server, QStringLiteral("received file ") + image));
}

TEST_F(SingleInstanceTest, AnInstanceThatStoppedListeningLeavesTheSocketToTheNextLaunch) {
    SingleInstance quitting(name);
    ASSERT_TRUE(quitting.listen());
    QSignalSpy received(&quitting, &SingleInstance::received);
    // The object stays alive after this, so the empty spy at the end shows that nothing was
    // delivered to an instance that is quitting.
    quitting.stopListening();
    EXPECT_FALSE(QFileInfo::exists(quitting.fullServerName()));
    // The launch is told that nobody took its file, and becomes the instance.
    EXPECT_EQ(SingleInstance::handOver(name, fileHandOver(image), 2000),
              SingleInstance::Outcome::noInstance);
    SingleInstance next(name);
    EXPECT_TRUE(next.listen());
    EXPECT_EQ(received.size(), 0);
}

TEST_F(SingleInstanceTest, ASecondListenerInTheSameFolderIsRefused) {
    test::HelperProcess first = startServer();
    ASSERT_TRUE(first);
    test::HelperProcess second =
        test::startHelper({QStringLiteral("serve"), name, QStringLiteral("1")});
    ASSERT_TRUE(second);
    EXPECT_TRUE(test::waitForLine(*second, QStringLiteral("refused")));
    EXPECT_TRUE(second->waitForFinished(5000));
    // The helper ends with 3 when it cannot listen, so a refusal differs from the 0 of a completed
    // hand-over.
    EXPECT_EQ(second->exitCode(), 3);
}

// Sets an environment variable for one scope and puts it back after.
class ScopedEnvironment {
public:
    // qgetenv gives an empty array both for an unset variable and for an empty one, so wasSet_ is
    // kept beside the value to restore the right state.
    explicit ScopedEnvironment(const char* name)
        : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {}
    ~ScopedEnvironment() {
        if (wasSet_) {
            qputenv(name_, saved_);
        } else {
            qunsetenv(name_);
        }
    }
    // Null removes the variable while "" sets it to an empty value; the table of runtime folders
    // below has a case for each.
    void set(const char* value) {
        if (value) {
            qputenv(name_, value);
        } else {
            qunsetenv(name_);
        }
    }

private:
    // The pointer is kept, not the text, so the name must outlive this object; string literals do.
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

TEST(SingleInstanceName, IsPerUserAndLivesInTheRuntimeFolderOrAPrivateOne) {
    ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR");
    ScopedEnvironment tmpDir("TMPDIR");
    const QString bare = QStringLiteral("quibbet-%1").arg(::getuid());
    QTemporaryDir runtime;
    QTemporaryDir temporary;
    // Kept in a variable of its own because the table stores a raw pointer into it.
    const QByteArray runtimePath = runtime.path().toLocal8Bit();
    // Points the fallback at a throwaway folder, so the private folder is not made in the real
    // shared one.
    tmpDir.set(temporary.path().toLocal8Bit().constData());
    const QString privateName =
        temporary.path() + QLatin1Char('/') + bare + QStringLiteral("/instance");

    struct Case {
        const char* runtimeDir; // nullptr: unset
        QString expected;
    };
    // The first four values, unset, empty, relative and missing, fall back to a private folder
    // with the socket inside it. An existing absolute folder holds the socket directly, under the
    // bare name.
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
    // The folder was made by the calls to defaultServerName above; the test did not create it.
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
    // A planted link or file goes first, so that removeRecursively does not work through a link
    // into `elsewhere`. On a real folder the first call fails and the second one does the work.
    const auto reset = [&] {
        QFile::remove(name);
        QDir(name).removeRecursively();
    };

    // Ours, made here: 0700.
    ASSERT_EQ(SingleInstance::privateFolder(shared.path()), std::optional<QString>(name));
    // Ours but opened to others (an old version, a careless umask): closed again.
    ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0777), 0);
    // The same path comes back, but the call also has to tighten the mode: 0777 before it, 0700 in
    // the check below.
    ASSERT_EQ(SingleInstance::privateFolder(shared.path()), std::optional<QString>(name));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(name).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    reset();

    // A link planted in its place, even to a folder of ours.
    ASSERT_TRUE(QFile::link(elsewhere.path(), name));
    // The link leads to a folder of the same user, so checking the owner of the target would not
    // be enough; the link itself has to be noticed.
    EXPECT_EQ(SingleInstance::privateFolder(shared.path()), std::nullopt);
    reset();

    // A plain file in its place.
    QFile planted(name);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    EXPECT_EQ(SingleInstance::privateFolder(shared.path()), std::nullopt);
    reset();

    // A relative base would depend on the working directory of each launch.
    EXPECT_EQ(SingleInstance::privateFolder(QStringLiteral("relative")), std::nullopt);

    // Another user's folder, with its socket lock already taken: only root
    // can make one for the test.
    if (::getuid() != 0) {
        // Skipping returns from the test here; the checks above have already run and still count.
        GTEST_SKIP() << "making another user's folder needs root";
    }
    ASSERT_TRUE(QDir().mkpath(name));
    // Taken before the folder changes hands and held to the end, so a launch that tried this lock
    // would find it busy.
    QLockFile hostileLock(name + QStringLiteral("/instance.lock"));
    ASSERT_TRUE(hostileLock.lock());
    // This part runs as user 0, so a different owner id makes the folder someone else's.
    ASSERT_EQ(::chown(QFile::encodeName(name).constData(), 65534, 65534), 0);
    EXPECT_EQ(SingleInstance::privateFolder(shared.path()), std::nullopt);

    ScopedEnvironment runtimeDir("XDG_RUNTIME_DIR");
    ScopedEnvironment tmpDir("TMPDIR");
    runtimeDir.set(nullptr);
    tmpDir.set(shared.path().toLocal8Bit().constData());
    // An empty name means there is no usable place for a socket. The calls below show that
    // listening then fails and that a hand-over reports no instance.
    EXPECT_EQ(SingleInstance::defaultServerName(), QString());
    SingleInstance instance(SingleInstance::defaultServerName());
    EXPECT_FALSE(instance.listen());
    HandOver file;
    file.kind = HandOver::Kind::file;
    file.path = QStringLiteral("/tmp/a.png");
    EXPECT_EQ(SingleInstance::handOver(QString(), file, 200), SingleInstance::Outcome::noInstance);
    // Ownership goes back before hostileLock and `shared` clean up at the end of the test.
    ASSERT_EQ(::chown(QFile::encodeName(name).constData(), ::getuid(), ::getgid()), 0);
}

// A body of the wire form: version, kind, then fields.
QByteArray field(quint8 tag, const QByteArray& value) {
    // One tag byte, the length in four bytes, then the value: tag 3 with "ab" gives 03 00 00 00 02
    // 61 62. The tag and value are not checked, so broken fields can be built as easily as good
    // ones.
    return QByteArray(1, char(tag)) + lengthPrefix(quint32(value.size())) + value;
}
QByteArray body(quint8 version, quint8 kind, const QByteArray& fields = {}) {
    return QByteArray(1, char(version)) + QByteArray(1, char(kind)) + fields;
}
// Puts the length of the body in front, not counting the prefix itself: a body of version and kind
// alone is announced as 00 00 00 02.
QByteArray framed(const QByteArray& body) {
    return lengthPrefix(quint32(body.size())) + body;
}

// The version and kinds come from HandOver, so the messages below follow the program when its
// numbers change.
constexpr quint8 v2 = HandOver::version;
constexpr quint8 showKind = quint8(HandOver::Kind::show);
constexpr quint8 fileKind = quint8(HandOver::Kind::file);
constexpr quint8 imageKind = quint8(HandOver::Kind::standardInputImage);
// The tags are written out by hand and must match what the decoder expects; otherwise a case would
// be dropped for a reason other than the one its name gives.
constexpr quint8 pathTag = 1;
constexpr quint8 notOpenedTag = 2;
constexpr quint8 tokenTag = 3;
const QByteArray goodPath = QByteArrayLiteral("/tmp/shot.png");

TEST(HandOverMessage, RoundTripsEveryField) {
    HandOver handOver;
    handOver.kind = HandOver::Kind::file;
    handOver.path = QStringLiteral("/home/someone/Bilder/schöne Aussicht.png");
    handOver.notOpened = {QStringLiteral("b.png"), QStringLiteral("c d.png")};
    handOver.activationToken = "wayland-token_123";
    handOver.startupId = "launcher-42-host_TIME1234567";
    const QByteArray message = handOver.encoded();
    ASSERT_FALSE(message.isEmpty());
    // The prefix counts the bytes that follow it, hence the total less 4.
    EXPECT_EQ(qFromBigEndian<quint32>(message.constData()), quint32(message.size() - 4));
    const char* problem = nullptr;
    // decode takes the body alone, so the four bytes of the prefix are cut off first.
    const std::optional<HandOver> decoded = HandOver::decode(message.mid(4), &problem);
    ASSERT_TRUE(decoded) << problem;
    EXPECT_EQ(decoded->kind, handOver.kind);
    EXPECT_EQ(decoded->path, handOver.path);
    EXPECT_EQ(decoded->notOpened, handOver.notOpened);
    EXPECT_EQ(decoded->activationToken, handOver.activationToken);
    EXPECT_EQ(decoded->startupId, handOver.startupId);
}

TEST(HandOverMessage, WhatBreaksTheRulesIsNeverSent) {
    struct Case {
        const char* name;
        HandOver handOver;
    };
    // Each entry breaks one rule. In PathTooLong the slash comes on top of maximumPathBytes
    // letters, which makes the path one byte longer than the limit.
    const Case cases[] = {
        {"RelativePath", {.kind = HandOver::Kind::file, .path = QStringLiteral("shot.png")}},
        {"FileWithoutPath", {.kind = HandOver::Kind::file}},
        {"ShowWithPath", {.kind = HandOver::Kind::show, .path = QStringLiteral("/a.png")}},
        {"TokenWithASpace", {.kind = HandOver::Kind::show, .activationToken = "a b"}},
        {"NameWithASlash", {.kind = HandOver::Kind::show, .notOpened = {QStringLiteral("a/b")}}},
        {"PathTooLong",
         {.kind = HandOver::Kind::file,
          .path = QLatin1Char('/') + QString(HandOver::maximumPathBytes, QLatin1Char('a'))}},
    };
    for (const Case& c : cases) {
        // encoded() reports a message that breaks the rules by returning an empty array.
        EXPECT_EQ(c.handOver.encoded(), QByteArray()) << c.name;
    }
}

// Messages the running instance must drop: nothing is received, the client
// gets no answer, one warning is logged, and the next good message still
// arrives.
struct MalformedCase {
    const char* name;
    // Sent as they stand, prefix included, so a case can also lie about its own length.
    QByteArray bytes;
    bool staysConnected = false; // the client stalls instead of leaving
};

std::ostream& operator<<(std::ostream& out, const MalformedCase& c) {
    return out << c.name;
}

class MalformedHandOver : public SingleInstanceTest,
                          public ::testing::WithParamInterface<MalformedCase> {};

// One client sends the case's bytes and leaves or stalls; afterwards a helper process sends a good
// file to the same instance, to show that the bad client did not block or end it.
TEST_P(MalformedHandOver, IsDroppedAndLoggedOnceWhileTheNextGoodOneArrives) {
    SingleInstance instance(name);
    // Keeps the stalling cases short: their connection is ended by this timeout and not by the
    // client.
    instance.setClientTimeout(300);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::received);
    AppWarnings warnings;

    QLocalSocket client;
    client.connectToServer(name);
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write(GetParam().bytes);
    // flush returns false when there is nothing to write, as in the case that sends no bytes, so
    // that case is exempt.
    ASSERT_TRUE(client.flush() || GetParam().bytes.isEmpty());
    if (!GetParam().staysConnected) {
        client.disconnectFromServer();
    }
    QStringList logged;
    EXPECT_TRUE(test::spinUntil([&] {
        logged += warnings.take();
        return !logged.isEmpty();
    }));
    // The server ends a stalled connection without answering.
    EXPECT_TRUE(test::spinUntil([&] {
        // Lets the client's socket notice data or a closed connection; the result is ignored
        // because the state is what counts.
        client.waitForReadyRead(1);
        return client.state() == QLocalSocket::UnconnectedState;
    }));
    // An accepted message is answered with one byte, so nothing to read means that it was not
    // accepted.
    EXPECT_EQ(client.bytesAvailable(), 0);
    // The condition stays false, so the full 100 ms pass and a second warning or a late hand-over
    // has time to show up.
    test::spinUntil([] { return false; }, 100);
    logged += warnings.take();
    EXPECT_EQ(logged.size(), 1) << logged.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(received.size(), 0);

    test::HelperProcess sender = startSender(image);
    ASSERT_TRUE(sender);
    ASSERT_TRUE(test::spinUntil([&] { return sender->state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(sender->exitCode(), 0);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).value<HandOver>().path, image);
}

// Some cases lie about lengths. TooLong announces one byte more than the limit but sends 64.
// FieldCutShort has a correct outer length, but its field announces 13 bytes and holds 10.
// TruncatedMessage announces 20 bytes and sends 16. Text without a prefix is misread: in Garbage
// the letters "GET " become a length of 1195725856, and in BarePathOfTheFirstVersion the slash,
// 47, stands where the version belongs. NulByte passes its size of 12 explicitly, since the text
// would otherwise end at the null.
INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedHandOver,
    ::testing::Values(
        MalformedCase{"TooLong",
                      lengthPrefix(HandOver::maximumBodyBytes + 1) + QByteArray(64, '/')},
        MalformedCase{"LengthOfFourGigabytes", lengthPrefix(0xFFFFFFFFu)},
        MalformedCase{"BarePathOfTheFirstVersion", framed(goodPath)},
        MalformedCase{"LaterVersion", framed(body(v2 + 1, showKind))},
        MalformedCase{"UnknownKind", framed(body(v2, 9))},
        MalformedCase{"RelativePath", framed(body(v2, fileKind, field(pathTag, "shot.png")))},
        MalformedCase{"FileWithoutPath", framed(body(v2, fileKind))},
        MalformedCase{"ShowWithAPath", framed(body(v2, showKind, field(pathTag, goodPath)))},
        MalformedCase{"UnknownField", framed(body(v2, showKind, field(9, "x")))},
        MalformedCase{
            "PathTwice",
            framed(body(v2, fileKind, field(pathTag, goodPath) + field(pathTag, goodPath)))},
        MalformedCase{"FieldCutShort",
                      framed(body(v2, fileKind, field(pathTag, goodPath).chopped(3)))},
        MalformedCase{"TokenWithAControlCharacter",
                      framed(body(v2, showKind, field(tokenTag, "abc\ndef")))},
        MalformedCase{"NotOpenedNameWithASlash",
                      framed(body(v2, showKind, field(notOpenedTag, "../x.png")))},
        MalformedCase{"Empty", lengthPrefix(0)},
        MalformedCase{"KindOnly", framed(QByteArray(1, char(v2)))},
        MalformedCase{"NotUtf8", framed(body(v2, fileKind, field(pathTag, "/\xff\xfe\xc3(x")))},
        MalformedCase{"Garbage", QByteArrayLiteral("GET / HTTP/1.1\r\nHost: x\r\n\r\n")},
        MalformedCase{"NulByte",
                      framed(body(v2, fileKind, field(pathTag, QByteArray("/tmp/a\0b.png", 12))))},
        MalformedCase{"ImageFileMissing",
                      framed(body(v2, imageKind, field(pathTag, "/no/such/quibbet/image")))},
        MalformedCase{"BytesAfterTheMessage", framed(body(v2, fileKind, field(pathTag, goodPath))) +
                                                  QByteArrayLiteral("x")},
        MalformedCase{"TruncatedPrefix", QByteArrayLiteral("\0\0")},
        MalformedCase{"TruncatedMessage",
                      framed(body(v2, fileKind, field(pathTag, goodPath))).chopped(4)},
        MalformedCase{"StallsMidMessage",
                      framed(body(v2, fileKind, field(pathTag, goodPath))).chopped(4), true},
        MalformedCase{"StallsBeforeAnything", QByteArray(), true}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
        // GoogleTest builds the test's name from this, so case names must be unique and hold no
        // spaces or punctuation.
        return std::string(info.param.name);
    });

// A launch that gives up before the answer withdraws its hand-over: the
// instance answers, sees no confirmation and does nothing; confirmed, the
// same message is carried out.
TEST_F(SingleInstanceTest, OnlyAConfirmedHandOverIsCarriedOut) {
    SingleInstance instance(name);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::received);
    AppWarnings warnings;
    const QByteArray message = fileHandOver(image).encoded();

    // The withdrawn round goes first. The spy keeps its entries across rounds, so the expected
    // totals are 0 and then 1.
    for (const bool confirms : {false, true}) {
        QLocalSocket client;
        client.connectToServer(name);
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(message);
        ASSERT_TRUE(client.flush());
        ASSERT_TRUE(test::spinUntil([&] {
            client.waitForReadyRead(1);
            return client.bytesAvailable() > 0;
        }));
        // The single byte 1 means accepted. It comes in both rounds, because the instance answers
        // before it knows whether the client will confirm.
        EXPECT_EQ(client.readAll(), QByteArray(1, '\x01'));
        if (confirms) {
            // The client confirms with the same byte, and this is what lets the instance carry the
            // message out.
            client.write(QByteArray(1, '\x01'));
            client.flush();
        } else {
            client.disconnectFromServer();
        }
        EXPECT_TRUE(test::spinUntil([&] {
            client.waitForReadyRead(1);
            return client.state() == QLocalSocket::UnconnectedState;
        }));
        // Waits the full 100 ms so that a withdrawn message carried out late would still be
        // counted.
        test::spinUntil([] { return false; }, 100);
        EXPECT_EQ(received.size(), confirms ? 1 : 0) << (confirms ? "confirmed" : "withdrawn");
        // A withdrawal is logged once and a confirmed hand-over not at all. take() empties the
        // list, so the second round starts from zero.
        EXPECT_EQ(warnings.take().size(), confirms ? 0 : 1);
    }
}

// The running instance reads a launch's image from a private file; one larger
// than it takes, or one others may read, is refused.
TEST_F(SingleInstanceTest, AnImageTravelsInAPrivateFileThatIsGoneAfterwards) {
    SingleInstance instance(name);
    // The limit is inclusive: 1000 bytes are accepted below and 1001 are refused.
    instance.setMaximumImageBytes(1000);
    ASSERT_TRUE(instance.listen());
    QSignalSpy received(&instance, &SingleInstance::received);
    // The sender blocks on the answer, so it runs on a thread of its own
    // while this one serves; plain system calls, no Qt objects, there.
    const auto sendImage = [&](const QByteArray& bytes) {
        HandOver handOver;
        handOver.kind = HandOver::Kind::standardInputImage;
        handOver.image = bytes;
        // Stands for "no outcome yet" and so must differ from the number of each Outcome value.
        std::atomic<int> outcome = -1;
        // The thread uses `handOver` and `outcome` by reference, so it has to be joined before
        // this function returns.
        std::thread sender([&] { outcome = int(SingleInstance::handOver(name, handOver, 5000)); });
        test::spinUntil([&] { return outcome != -1; }, 10000);
        sender.join();
        return SingleInstance::Outcome(outcome.load());
    };
    EXPECT_EQ(sendImage(QByteArray(1000, 'x')), SingleInstance::Outcome::accepted);
    // Carried out once the confirmation is read.
    ASSERT_TRUE(test::spinUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received.at(0).at(0).value<HandOver>().image, QByteArray(1000, 'x'));
    EXPECT_EQ(sendImage(QByteArray(1001, 'x')), SingleInstance::Outcome::refused);
    EXPECT_EQ(received.size(), 1);
    // Nothing is left beside the socket but the socket and its lock.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList({QStringLiteral("instance"), QStringLiteral("instance.lock")}));

    QFile readable(folder.filePath(QStringLiteral("readable.png")));
    ASSERT_TRUE(readable.open(QIODevice::WriteOnly));
    readable.write("png");
    readable.close();
    // The three bytes are well below the limit, and plain 'x' bytes were accepted above, so
    // neither size nor content explains the refusal; reading by others is the point of this case.
    readable.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    HandOver leaked;
    leaked.kind = HandOver::Kind::standardInputImage;
    // The message names an existing file and leaves `image` empty, in place of handing over bytes
    // as sendImage does.
    leaked.path = readable.fileName();
    std::atomic<int> outcome = -1;
    std::thread sender([&] { outcome = int(SingleInstance::handOver(name, leaked, 5000)); });
    test::spinUntil([&] { return outcome != -1; }, 10000);
    sender.join();
    EXPECT_EQ(SingleInstance::Outcome(outcome.load()), SingleInstance::Outcome::refused);
}

} // namespace
} // namespace quibbet
