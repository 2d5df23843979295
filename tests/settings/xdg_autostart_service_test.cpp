/*
 * Checks a login item that is kept as a desktop entry in the autostart folder: how its status is
 * read back from the file, how registering and unregistering change it, and how a program path is
 * quoted in the Exec key and read out again. The fixture points XDG_CONFIG_HOME at a temporary
 * folder before each test, and service() builds the object from that folder, a program file made
 * for the test and a lookup that answers from `installed`. Tests arrange real files and
 * permissions, then ask the service for its status.
 */
#include "settings/launch_at_login_preferences.h"
#include "settings/xdg_autostart_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace quibbet {
namespace {

using Status = LaunchAtLoginStatus;

// A failed ASSERT leaves only this helper, so the calling test goes on with the failure recorded.
// The file is closed, and its bytes flushed, when `file` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// chmod does not bind root, so a test relying on it checks first that it bites.
bool permissionsBind(const QString& scratchDir) {
    const QString probe = QDir(scratchDir).filePath(QStringLiteral(".probe"));
    QFile file(probe);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.close();
    ::chmod(QFile::encodeName(probe).constData(), 0);
    // Rights are checked when a file is opened, so a fresh QFile has to try after the mode is set
    // to 0. For root the open succeeds and the answer is false. The mode is then restored and the
    // probe removed.
    const bool binds = !QFile(probe).open(QIODevice::ReadOnly);
    ::chmod(QFile::encodeName(probe).constData(), 0600);
    QFile::remove(probe);
    return binds;
}

class XdgAutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        // Must come before service(), which asks for the default folder when it is called.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }
    void TearDown() override {
        // Give back write access so the temporary folder can be removed.
        ::chmod(QFile::encodeName(folder()).constData(), 0700);
        // A null array means the variable was not set before, so it is removed rather than left
        // behind as an empty value.
        if (savedConfigHome.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", savedConfigHome);
        }
    }

    QString folder() const { return config.filePath(QStringLiteral("autostart")); }
    // The search path holds `installed` under the command's name, if set, and
    // nothing else: tests never depend on what this machine has installed.
    XdgAutostartLaunchAtLoginService service() const {
        // The lambda reads `installed` at each lookup, so a later change reaches a service already
        // made, whereas `executable` is passed in here. The lambda also points to the fixture, so
        // a service must not outlive it.
        return XdgAutostartLaunchAtLoginService(
            XdgAutostartLaunchAtLoginService::defaultAutostartFolder(), executable,
            [this](const QString& name) {
                return name == XdgAutostartLaunchAtLoginService::installedCommand ? installed
                                                                                  : QString();
            });
    }

    // A program file of our own, in a folder whose name needs quoting.
    static QString makeProgram(const QString& path) {
        // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        writeFile(path, "#!/bin/sh\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir config;
    QTemporaryDir programs;
    QByteArray savedConfigHome;
    // Built from `programs`, so it must stay declared after it: members are initialised in the
    // order of declaration.
    QString executable = makeProgram(programs.filePath(QStringLiteral("Quibbet Apps/bin/quibbet")));
    QString installed;
};

TEST_F(XdgAutostartTest, TheAutostartFolderFollowsXdgConfigHome) {
    EXPECT_EQ(XdgAutostartLaunchAtLoginService::defaultAutostartFolder(), folder());
    // A relative value is ignored, as the base directory rules say.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(XdgAutostartLaunchAtLoginService::defaultAutostartFolder(),
              QDir::homePath() + QStringLiteral("/.config/autostart"));
}

TEST_F(XdgAutostartTest, StatusIsReadBackFromTheFile) {
    struct Case {
        const char* name;
        std::optional<QByteArray> contents; // absent: no file
        Status status;
    };
    // In these cases a missing file or an entry switched off is notRegistered, an entry whose
    // program is found is enabled, and the rest are notFound. Being switched off wins over a
    // missing Exec: "hidden with spaces" has none and is still notRegistered. An empty file is not
    // the same as no file.
    const Case cases[] = {
        {"absent", std::nullopt, Status::notRegistered},
        {"ours", XdgAutostartLaunchAtLoginService::entryContents(executable), Status::enabled},
        {"ours, installed command",
         XdgAutostartLaunchAtLoginService::entryContents(QStringLiteral("quibbet")),
         Status::enabled},
        {"minimal", QByteArray("[Desktop Entry]\nType=Application\nExec=quibbet\n"),
         Status::enabled},
        {"arguments after the command", QByteArray("[Desktop Entry]\nExec=quibbet --x %F\n"),
         Status::enabled},
        // Entries whose program has gone start nothing: they need attention.
        {"program gone",
         XdgAutostartLaunchAtLoginService::entryContents(
             programs.filePath(QStringLiteral("old build/quibbet"))),
         Status::notFound},
        {"command not installed", QByteArray("[Desktop Entry]\nExec=quibbet-old\n"),
         Status::notFound},
        {"no Exec", QByteArray("[Desktop Entry]\nType=Application\n"), Status::notFound},
        {"unclosed quote", QByteArray("[Desktop Entry]\nExec=\"quibbet\n"), Status::notFound},
        {"hidden", QByteArray("[Desktop Entry]\nExec=quibbet\nHidden=true\n"),
         Status::notRegistered},
        {"hidden with spaces", QByteArray("[Desktop Entry]\nHidden = true\n"),
         Status::notRegistered},
        {"hidden=false", QByteArray("[Desktop Entry]\nExec=quibbet\nHidden=false\n"),
         Status::enabled},
        {"switched off by the session settings",
         QByteArray("[Desktop Entry]\nExec=quibbet\nX-GNOME-Autostart-enabled=false\n"),
         Status::notRegistered},
        {"Hidden in another group",
         QByteArray("[Desktop Entry]\nExec=quibbet\n[Desktop Action x]\nHidden=true\n"),
         Status::enabled},
        {"not a desktop entry", QByteArray("\x89PNG\r\n\x1a\n", 8), Status::notFound},
        {"empty", QByteArray(), Status::notFound},
    };
    // Lets the bare command quibbet be found, while quibbet-old, which the lookup does not know,
    // stays missing.
    installed = makeProgram(programs.filePath(QStringLiteral("usr/bin/quibbet")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XdgAutostartLaunchAtLoginService autostart = service();
        // Clears the entry of the case before. The folder is made only when there is something to
        // write, so the first case also runs without a folder.
        QFile::remove(autostart.entryPath());
        if (c.contents) {
            ASSERT_TRUE(QDir().mkpath(folder()));
            writeFile(autostart.entryPath(), *c.contents);
        }
        EXPECT_EQ(autostart.status(), c.status) << toString(autostart.status());
    }
}

TEST_F(XdgAutostartTest, AnEntryThatCannotBeReadIsNotFound) {
    XdgAutostartLaunchAtLoginService autostart = service();
    ASSERT_TRUE(QDir().mkpath(folder()));

    // A folder in the entry's place.
    ASSERT_TRUE(QDir().mkpath(autostart.entryPath()));
    EXPECT_EQ(autostart.status(), Status::notFound);
    ASSERT_TRUE(QDir(autostart.entryPath()).removeRecursively());

    // A link to nothing.
    ASSERT_TRUE(
        QFile::link(config.filePath(QStringLiteral("gone.desktop")), autostart.entryPath()));
    // QFile::exists() follows links and is false for this one, so a plain existence check would
    // take it for no entry at all.
    EXPECT_EQ(autostart.status(), Status::notFound);
    ASSERT_TRUE(QFile::remove(autostart.entryPath()));

    // A file without read permission.
    if (!permissionsBind(folder())) {
        GTEST_SKIP() << "file permissions do not bind this user (root)";
    }
    // The contents are valid, so only the missing read permission can explain the result. They are
    // written first, since mode 0 would stop the writing as well.
    writeFile(autostart.entryPath(), XdgAutostartLaunchAtLoginService::entryContents(executable));
    ASSERT_EQ(::chmod(QFile::encodeName(autostart.entryPath()).constData(), 0), 0);
    EXPECT_EQ(autostart.status(), Status::notFound);
}

TEST_F(XdgAutostartTest, RegisterAndUnregisterRoundTrip) {
    XdgAutostartLaunchAtLoginService autostart = service();
    EXPECT_FALSE(QDir(folder()).exists());

    autostart.registerItem(); // makes the folder as well
    EXPECT_EQ(autostart.status(), Status::enabled);
    const QByteArray written = readFile(autostart.entryPath());
    EXPECT_TRUE(written.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(
        written.contains("\nExec=" + desktopExecArgument(executable).toUtf8() + " --hidden\n"))
        << written.constData();
    // Holds only for a program path without a percent sign, which would be written as two.
    EXPECT_FALSE(written.contains('%')); // no file argument
    // Nothing but the entry is left behind (no temporary file).
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{XdgAutostartLaunchAtLoginService::entryFileName});

    // Registering again over an entry switched off elsewhere switches it on.
    writeFile(autostart.entryPath(), "[Desktop Entry]\nExec=old\nHidden=true\n");
    autostart.registerItem();
    EXPECT_EQ(autostart.status(), Status::enabled);

    autostart.unregisterItem();
    EXPECT_EQ(autostart.status(), Status::notRegistered);
    EXPECT_FALSE(QFile::exists(autostart.entryPath()));
    autostart.unregisterItem(); // nothing to remove is no failure
}

// Run as the installed command, the entry names the command, so it keeps
// working across upgrades; run from anywhere else, it names that program,
// and once that program has gone the entry needs attention.
TEST_F(XdgAutostartTest, TheEntryStartsTheInstalledCommandWhenThatIsWhatRuns) {
    struct Case {
        const char* name;
        bool installedIsTheRunningProgram;
        bool installedElsewhere;
        QByteArray exec;
    };
    // An empty exec means the line is worked out below from `executable`, whose temporary path
    // differs from run to run.
    const Case cases[] = {
        {"running installed", true, false, "Exec=\"quibbet\" --hidden\n"},
        {"running from a build folder", false, true, ""},
        {"nothing installed", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the second case another copy is installed, yet the entry must name the running
        // program: it is not enough that the command exists.
        installed = c.installedIsTheRunningProgram ? executable
                    : c.installedElsewhere
                        ? makeProgram(programs.filePath(QStringLiteral("usr/bin/quibbet")))
                        : QString();
        XdgAutostartLaunchAtLoginService autostart = service();
        autostart.registerItem();
        const QByteArray written = readFile(autostart.entryPath());
        const QByteArray exec =
            c.exec.isEmpty() ? "Exec=" + desktopExecArgument(executable).toUtf8() + " --hidden\n"
                             : c.exec;
        EXPECT_TRUE(written.contains("\n" + exec)) << written.constData();
        EXPECT_EQ(autostart.status(), Status::enabled);
    }

    // The build folder's program is removed: the entry no longer starts anything.
    installed.clear();
    XdgAutostartLaunchAtLoginService autostart = service();
    autostart.registerItem();
    // Removed after registering, and noticed by the same service: the program is looked for when
    // status() is called, not just when the entry is written.
    ASSERT_TRUE(QFile::remove(executable));
    EXPECT_EQ(autostart.status(), Status::notFound);
}

TEST(DesktopExecProgram, UndoesTheQuotingOfDesktopExecArgument) {
    for (const char* path :
         {"/usr/bin/quibbet", "/opt/My Apps/quibbet", "/tmp/a\"b$c`d\\e", "/tmp/100%/quibbet"}) {
        SCOPED_TRACE(path);
        const QString program = QString::fromUtf8(path);
        EXPECT_EQ(desktopExecProgram(desktopExecArgument(program)), program);
    }
    EXPECT_EQ(desktopExecProgram(QStringLiteral("quibbet --hidden")), QStringLiteral("quibbet"));
    EXPECT_EQ(desktopExecProgram(QStringLiteral("  ")), std::nullopt);
}

TEST_F(XdgAutostartTest, FailuresCarryAClearDescription) {
    XdgAutostartLaunchAtLoginService autostart = service();
    // A folder at the entry's own path makes both writing and removing fail, even for root.
    ASSERT_TRUE(QDir().mkpath(autostart.entryPath()));
    try {
        autostart.registerItem();
        ADD_FAILURE() << "registering over a folder succeeded";
    } catch (const LaunchAtLoginError& error) {
        EXPECT_TRUE(error.description().contains(autostart.entryPath())) << error.what();
    }
    // Unlike an entry that does not exist, one that cannot be removed is a failure.
    EXPECT_THROW(autostart.unregisterItem(), LaunchAtLoginError);
    EXPECT_TRUE(QFileInfo(autostart.entryPath()).isDir()); // left alone
}

TEST_F(XdgAutostartTest, AReadOnlyFolderFailsBothWaysAndReachesOperationError) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    if (!permissionsBind(folder())) {
        GTEST_SKIP() << "file permissions do not bind this user (root)";
    }
    auto autostart = std::make_shared<XdgAutostartLaunchAtLoginService>(service());
    LaunchAtLoginPreferences preferences(autostart);

    // Mode 0500 lets the folder be listed and entered but not changed, so no entry can be created.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0500), 0);
    // The error does not reach the caller as an exception; it ends up in operationError().
    preferences.setEnabled(true);
    ASSERT_TRUE(preferences.operationError().has_value());
    EXPECT_TRUE(preferences.operationError()->contains(autostart->entryPath()))
        << preferences.operationError()->toStdString();
    EXPECT_EQ(preferences.status(), Status::notRegistered);

    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0700), 0);
    preferences.setEnabled(true);
    EXPECT_FALSE(preferences.operationError().has_value());
    EXPECT_EQ(preferences.status(), Status::enabled);

    // Removing a file needs write access to its folder, not to the file, so the entry stays and
    // the status remains enabled.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0500), 0);
    preferences.setEnabled(false);
    ASSERT_TRUE(preferences.operationError().has_value());
    EXPECT_EQ(preferences.status(), Status::enabled);
    EXPECT_TRUE(QFile::exists(autostart->entryPath()));
}

TEST_F(XdgAutostartTest, OpenLoginItemsShowsTheAutostartFolder) {
    XdgAutostartLaunchAtLoginService autostart = service();
    std::vector<QUrl> opened;
    autostart.openURL = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // The folder does not exist yet, and opening has to make it.
    autostart.openLoginItems();
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(folder())});
    EXPECT_TRUE(QDir(folder()).exists());
}

TEST(DesktopExecArgument, QuotesAndEscapesForTheExecKey) {
    struct Case {
        QString argument;
        QString expected; // as it appears in the file
    };
    // Two layers of escaping add up. The first puts a backslash before a double quote, backtick,
    // dollar sign or backslash; the second doubles every backslash. So a double quote ends up
    // behind two backslashes, and one backslash becomes two and then four. A line break is touched
    // only by the second layer and ends up as one backslash and an n. Percent signs double, while
    // the single quote and the non-ASCII letter stay as they are.
    const Case cases[] = {
        {QStringLiteral("/usr/bin/quibbet"), QStringLiteral("\"/usr/bin/quibbet\"")},
        {QStringLiteral("/opt/My Apps/quibbet"), QStringLiteral("\"/opt/My Apps/quibbet\"")},
        {QStringLiteral("/a/say \"hi\""), QStringLiteral("\"/a/say \\\\\"hi\\\\\"\"")},
        {QStringLiteral("/a/$HOME/`x`"), QStringLiteral("\"/a/\\\\$HOME/\\\\`x\\\\`\"")},
        // A literal backslash is four in the file.
        {QStringLiteral("/a\\b"), QStringLiteral("\"/a\\\\\\\\b\"")},
        {QStringLiteral("/a/100%/q"), QStringLiteral("\"/a/100%%/q\"")},
        {QStringLiteral("/a/it's"), QStringLiteral("\"/a/it's\"")},
        {QStringLiteral("/a/line\nbreak"), QStringLiteral("\"/a/line\\nbreak\"")},
        {QString::fromUtf8("/home/zo\xC3\xAB/quibbet"),
         QString::fromUtf8("\"/home/zo\xC3\xAB/quibbet\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        EXPECT_EQ(desktopExecArgument(c.argument), c.expected);
    }
}

} // namespace
} // namespace quibbet
