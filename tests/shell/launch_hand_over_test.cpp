// A later launch of the real program while an instance runs: what it hands
// over, what it says and how it ends. The running instance is the test
// helper, serving the per-user socket in a runtime folder of the test's own.
#include "app_process.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <optional>
#include <vector>

namespace quibbet {
namespace {

QByteArray pngBytes() {
    return test::smallPng(40, 30, Qt::darkCyan);
}

class LaunchHandOver : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime.isValid() && pictures.isValid());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        environment.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        for (const char* name : {"shot.png", "other.png"}) {
            QFile file(pictures.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(pngBytes());
        }
    }

    // The running instance, taking images of at most `imageBytes` (0: the
    // program's own limit).
    test::HelperProcess serve(int count, qint64 imageBytes = 0) {
        test::HelperProcess server =
            test::startHelper({QStringLiteral("serve"), QString(), QString::number(count),
                               QString::number(imageBytes)},
                              environment);
        if (server && !test::waitForLine(*server, QStringLiteral("listening"))) {
            ADD_FAILURE() << "the instance did not start listening";
        }
        return server;
    }
    test::Finished launch(const QStringList& arguments, const QByteArray& input = {}) {
        return test::run(test::quibbetProgram(), arguments, input, environment);
    }
    // The next line the instance prints is that of a plain launch: nothing
    // was carried out since the last one.
    void expectNothingElseArrived(QProcess& server) {
        const test::Finished plain = launch({});
        EXPECT_EQ(plain.exitCode, 0) << plain.error.toStdString();
        ASSERT_TRUE(server.waitForReadyRead(5000) || server.canReadLine());
        ASSERT_TRUE(test::spinUntil([&] { return server.canReadLine(); }, 5000));
        EXPECT_EQ(QString::fromUtf8(server.readLine()), QStringLiteral("received show\n"));
    }
    // Private image folders left in the runtime folder.
    QStringList imagesLeft() const {
        return QDir(runtime.path())
            .entryList({QStringLiteral("quibbet-image-*")},
                       QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }

    QTemporaryDir runtime;
    QTemporaryDir pictures;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

struct LaunchCase {
    const char* name;
    QStringList arguments; // "{dir}" is the pictures folder
    QByteArray input{};
    int exitStatus = 0;
    QString received{}; // the instance's line; empty: nothing is carried out
    QString errorContains{};
    qint64 imageBytes = 0;
    QStringList environment{}; // NAME=VALUE
};

std::ostream& operator<<(std::ostream& out, const LaunchCase& c) {
    return out << c.name;
}

class LaunchKinds : public LaunchHandOver, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchKinds, HandOverAndEndAsTheLaunchAsked) {
    const LaunchCase& c = GetParam();
    for (const QString& assignment : c.environment) {
        environment.insert(assignment.section(QLatin1Char('='), 0, 0),
                           assignment.section(QLatin1Char('='), 1));
    }
    const auto expand = [&](QString text) {
        return text.replace(QStringLiteral("{dir}"), pictures.path())
            .replace(QStringLiteral("{png}"), QString::number(pngBytes().size()));
    };
    test::HelperProcess server = serve(c.received.isEmpty() ? 1 : 2, c.imageBytes);
    ASSERT_TRUE(server);
    QStringList arguments;
    for (const QString& argument : c.arguments) {
        arguments << expand(argument);
    }

    const test::Finished launched = launch(arguments, c.input);

    EXPECT_EQ(launched.exitCode, c.exitStatus) << launched.error.toStdString();
    if (c.errorContains.isEmpty()) {
        EXPECT_EQ(launched.error, QString());
    } else {
        EXPECT_TRUE(launched.error.contains(c.errorContains)) << launched.error.toStdString();
    }
    if (!c.received.isEmpty()) {
        EXPECT_TRUE(test::waitForLine(*server, expand(c.received)));
    }
    // The image's private folder went with the launch.
    EXPECT_EQ(imagesLeft(), QStringList());
    for (const QString& assignment : c.environment) {
        environment.remove(assignment.section(QLatin1Char('='), 0, 0));
    }
    expectNothingElseArrived(*server);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LaunchKinds,
    ::testing::Values(
        LaunchCase{.name = "ShowTheEditor", .arguments = {}, .received = "received show"},
        LaunchCase{.name = "AFile",
                   .arguments = {"{dir}/shot.png"},
                   .received = "received file {dir}/shot.png"},
        LaunchCase{.name = "SeveralFilesNameTheRest",
                   .arguments = {"{dir}/shot.png", "{dir}/other.png", "missing.png"},
                   .received = "received file {dir}/shot.png not-opened other.png,missing.png"},
        LaunchCase{.name = "StandardInputBytes",
                   .arguments = {"-"},
                   .input = pngBytes(),
                   .received = "received image {png} bytes"},
        LaunchCase{
            .name = "Clipboard", .arguments = {"--clipboard"}, .received = "received clipboard"},
        LaunchCase{.name = "Capture", .arguments = {"--capture"}, .received = "received capture"},
        LaunchCase{.name = "TheLaunchersTokens",
                   .arguments = {},
                   .received = "received show token wl-7f3a startup menu-1234_TIME98765",
                   .environment = {"XDG_ACTIVATION_TOKEN=wl-7f3a",
                                   "DESKTOP_STARTUP_ID=menu-1234_TIME98765"}},
        LaunchCase{.name = "ATokenTheWindowSystemWouldNotTakeStaysBehind",
                   .arguments = {},
                   .received = "received show",
                   .environment = {"XDG_ACTIVATION_TOKEN=two words"}},
        LaunchCase{.name = "AtLoginTheRunningOneIsLeftAlone", .arguments = {"--hidden"}},
        LaunchCase{.name = "MalformedInput",
                   .arguments = {"-"},
                   .input = "no image at all",
                   .exitStatus = 2,
                   .errorContains = "not an image Quibbet can open"},
        LaunchCase{.name = "OversizedForTheInstance",
                   .arguments = {"-"},
                   .input = pngBytes(),
                   .exitStatus = 2,
                   .errorContains = "the running Quibbet refused",
                   .imageBytes = 64}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

// Connections that fill a stopped instance's backlog; closed when this goes.
class Backlog {
public:
    explicit Backlog(const QString& socketPath) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        for (int i = 0; i < 10000; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
                full_ = errno == EAGAIN;
                ::close(fd);
                return;
            }
            fds_.push_back(fd);
        }
    }
    ~Backlog() {
        for (const int fd : fds_) {
            ::close(fd);
        }
    }
    bool isFull() const { return full_; }

private:
    std::vector<int> fds_;
    bool full_ = false;
};

// A stopped (or hung) instance is still the instance: a launch says it could
// not reach it and ends, withdraws what it sent, and never takes the socket,
// also when the backlog is full; once the instance runs again it is reachable
// and has carried out nothing of the launches it missed.
TEST_F(LaunchHandOver, AStoppedInstanceIsNotTakenForADeadOne) {
    test::HelperProcess server = serve(1);
    ASSERT_TRUE(server);
    const QString socket = runtime.filePath(QStringLiteral("quibbet-%1").arg(::getuid()));
    ASSERT_EQ(::kill(pid_t(server->processId()), SIGSTOP), 0);

    for (const bool fullBacklog : {false, true}) {
        std::optional<Backlog> backlog;
        if (fullBacklog) {
            backlog.emplace(socket);
            ASSERT_TRUE(backlog->isFull());
        }
        const test::Finished launched = launch({pictures.filePath(QStringLiteral("shot.png"))});
        EXPECT_EQ(launched.exitCode, 1) << (fullBacklog ? "full backlog" : "stopped");
        EXPECT_TRUE(launched.error.contains(QStringLiteral("does not answer")))
            << launched.error.toStdString();
        EXPECT_FALSE(launched.error.contains(QStringLiteral("QSocketNotifier")));
        EXPECT_TRUE(QFileInfo::exists(socket));
        // Nor does another would-be instance take over.
        test::HelperProcess rival = test::startHelper(
            {QStringLiteral("serve"), QString(), QStringLiteral("1")}, environment);
        ASSERT_TRUE(rival);
        EXPECT_TRUE(test::waitForLine(*rival, QStringLiteral("refused")));
    }

    ASSERT_EQ(::kill(pid_t(server->processId()), SIGCONT), 0);
    expectNothingElseArrived(*server);
}

} // namespace
} // namespace quibbet
