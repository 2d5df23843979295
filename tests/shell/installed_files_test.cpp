// Installs the build into a temporary prefix, as a package build or a user's
// `cmake --install` does, and checks what lands there.
#include "app_process.h"
#include "editor/raster_image_formats.h"
#include "telemetry/otlp/remote_telemetry_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace quibbet {
namespace {

// The keys and values of a group of the entry: [Desktop Entry] unless told.
QMap<QString, QString> desktopEntry(const QString& path,
                                    const QString& group = QStringLiteral("Desktop Entry")) {
    QFile file(path);
    // An unreadable file gives an empty map, so callers see empty values and fail on their own
    // expectations.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    QMap<QString, QString> entry;
    bool inGroup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // Any header line either enters the wanted group or leaves it. That keeps the Name and
        // Exec of an action group from replacing those of the main entry, since insert()
        // overwrites an earlier value for the same key.
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1Char('[') + group + QLatin1Char(']');
        } else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith('#')) {
            // Only the first equals sign separates, so "Exec=quibbet --x=1" gives the key Exec and
            // the value "quibbet --x=1".
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            entry.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        }
    }
    return entry;
}

// Splits an Exec value into arguments and puts `files` in place of %F (each
// its own argument) or the first of them in place of %f, the way a launcher
// does: quoted arguments keep their spaces, %% is a percent sign.
QStringList launcherArguments(const QString& exec, const QStringList& files) {
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // Kept apart from current being empty: a quoted empty string counts as an argument, while a
    // run of spaces adds none.
    bool hasArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // Has to come before the quote test, so that an escaped quote is taken as text and does
        // not end the quoted part. Outside quotes a backslash is an ordinary character.
        if (inQuotes && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current += exec.at(++i);
        } else if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            hasArgument = true;
        } else if (!inQuotes && c == QLatin1Char(' ')) {
            if (hasArgument) {
                arguments << current;
            }
            current.clear();
            hasArgument = false;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    // The last argument has no space after it to end it, so it is added here.
    if (hasArgument) {
        arguments << current;
    }
    // Files are put in only after splitting, so spaces, quotes and percent signs in their names
    // are never interpreted.
    QStringList filled;
    for (QString& argument : arguments) {
        // The code counts only when it is the whole argument. With no files it adds nothing, not
        // an empty argument; mid(0, 1) below does the same for %f.
        if (argument == QStringLiteral("%F")) {
            filled << files;
        } else if (argument == QStringLiteral("%f")) {
            filled << files.mid(0, 1);
        } else {
            filled << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
        }
    }
    return filled;
}

class InstalledFiles : public ::testing::Test {
protected:
    // Installs once for the whole suite, as every test only reads the result. A derived fixture is
    // a suite of its own and inherits this function, so InstalledLaunch gets a fresh install.
    static void SetUpTestSuite() {
        prefix = std::make_unique<QTemporaryDir>();
        const test::Finished install =
            test::run(QStringLiteral(QUIBBET_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(QUIBBET_BUILD_DIR),
                       QStringLiteral("--prefix"), prefix->path()},
                      {}, QProcessEnvironment::systemEnvironment(), 120000);
        // The outcome is stored here and asserted in SetUp, so after a failed install each test
        // reports it instead of checking an incomplete prefix.
        installed = install.exitCode == 0;
        if (!installed) {
            std::fprintf(stderr, "cmake --install failed:\n%s%s\n", qPrintable(install.output),
                         qPrintable(install.error));
        }
    }
    // Destroying the QTemporaryDir also deletes the installed tree. Paths from file() are valid
    // only between the suite's set-up and this call.
    static void TearDownTestSuite() { prefix.reset(); }

    void SetUp() override { ASSERT_TRUE(installed) << "cmake --install failed"; }

    static QString file(const QString& relative) { return prefix->filePath(relative); }
    static QString desktopFile() {
        return file(QStringLiteral("share/applications/quibbet.desktop"));
    }
    static QString metainfoFile() {
        return file(QStringLiteral("share/metainfo/com.quibbet.Quibbet.metainfo.xml"));
    }

    // Runs a validator on `path`; skips the test when it is not installed.
    static test::Finished validate(const QString& tool, QStringList arguments) {
        const QString program = QStandardPaths::findExecutable(tool);
        // Without the tool this returns a default result and skips nothing by itself. The callers
        // look the tool up first and call GTEST_SKIP in the test body.
        if (program.isEmpty()) {
            return {};
        }
        return test::run(program, arguments);
    }

    static inline std::unique_ptr<QTemporaryDir> prefix;
    static inline bool installed = false;
};

TEST_F(InstalledFiles, PutTheProgramTheEntryTheMetainfoAndTheIconsWhereDesktopsLook) {
    const QFileInfo program(file(QStringLiteral("bin/quibbet")));
    EXPECT_TRUE(program.isFile() && program.isExecutable());
    EXPECT_TRUE(QFileInfo(desktopFile()).isFile());
    EXPECT_TRUE(QFileInfo(metainfoFile()).isFile());
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        // arg() fills every %1, so size 16 gives the folder 16x16. A missing or unreadable icon
        // loads as a null image and fails the size check.
        const QString icon =
            file(QStringLiteral("share/icons/hicolor/%1x%1/apps/quibbet.png").arg(size));
        const QImage image(icon);
        EXPECT_EQ(image.size(), QSize(size, size)) << icon.toStdString();
        EXPECT_TRUE(image.hasAlphaChannel()) << "the tile's rounded corners are transparent";
    }
    // QImage reads SVG through Qt's image format plugin, so this also fails where that plugin is
    // absent.
    const QImage scalable(file(QStringLiteral("share/icons/hicolor/scalable/apps/quibbet.svg")));
    EXPECT_FALSE(scalable.isNull());
}

// The remote-telemetry module is where the installed program looks for it,
// not executable, as shared objects are installed, and it loads.
TEST_F(InstalledFiles, PutTheTelemetryModuleWhereTheProgramLoadsItFrom) {
    // Asks the program's own search order, starting from the installed bin folder, and takes the
    // first place. Finding the module at a later one would not satisfy the test.
    const std::string module =
        RemoteTelemetryModule::searchPaths(file(QStringLiteral("bin")).toStdString()).front();
    const QFileInfo info(QString::fromStdString(module));
    EXPECT_EQ(info.canonicalFilePath(),
              file(QStringLiteral("lib/quibbet/libquibbet_remote_telemetry.so")));
    EXPECT_TRUE(info.isFile());
    EXPECT_FALSE(info.isExecutable());
    std::vector<std::string> logged;
    EXPECT_NE(
        RemoteTelemetryModule::load(
            {module}, [&](std::string_view, std::string_view line) { logged.emplace_back(line); }),
        nullptr);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(InstalledFiles, DesktopEntryValidates) {
    const QString tool = QStringLiteral("desktop-file-validate");
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    }
    const test::Finished result = validate(tool, {desktopFile()});
    EXPECT_EQ(result.exitCode, 0);
    // Warnings and hints count too: a clean entry prints nothing.
    EXPECT_EQ(result.output + result.error, QString());
}

TEST_F(InstalledFiles, MetainfoValidates) {
    const QString tool = QStringLiteral("appstreamcli");
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        GTEST_SKIP() << "appstreamcli is not installed (appstream)";
    }
    // --no-net keeps the validator from looking up the entry's web addresses, so the result does
    // not depend on a connection.
    const test::Finished result =
        validate(tool, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfoFile()});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString() << result.error.toStdString();
}

TEST_F(InstalledFiles, DesktopEntryNamesTheInstalledProgramAndIcon) {
    const QMap<QString, QString> entry = desktopEntry(desktopFile());
    const QString program = launcherArguments(entry.value(QStringLiteral("Exec")), {}).value(0);
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("bin/") + program)).isExecutable())
        << program.toStdString();
    const QString icon = entry.value(QStringLiteral("Icon"));
    EXPECT_TRUE(QFileInfo::exists(
        file(QStringLiteral("share/icons/hicolor/256x256/apps/%1.png").arg(icon))))
        << icon.toStdString();
}

TEST_F(InstalledFiles, DesktopEntryListsExactlyTheImageTypesTheEditorOpens) {
    const QString list = desktopEntry(desktopFile()).value(QStringLiteral("MimeType"));
    ASSERT_TRUE(list.endsWith(QLatin1Char(';')));
    // The final semicolon is cut off first, or split() would add an empty last type. Both lists
    // are then sorted, so order is free, but a missing, extra or repeated type still fails.
    QStringList listed = list.chopped(1).split(QLatin1Char(';'));
    QStringList openable = RasterImageFormats::openableMimeTypes();
    listed.sort();
    openable.sort();
    EXPECT_EQ(listed, openable);
    EXPECT_TRUE(listed.contains(QStringLiteral("image/png")));
    EXPECT_FALSE(listed.contains(QStringLiteral("image/svg+xml")));
}

TEST_F(InstalledFiles, DesktopEntryTakesSeveralFilesAndOffersTheNewImageActions) {
    const QString path = desktopFile();
    const QMap<QString, QString> entry = desktopEntry(path);
    EXPECT_EQ(launcherArguments(entry.value(QStringLiteral("Exec")), {}).mid(1), QStringList())
        << "a launch from the menu names no file";
    EXPECT_TRUE(entry.value(QStringLiteral("Exec")).endsWith(QStringLiteral(" %F")));
    // One window: the desktop raises it instead of offering a new one.
    EXPECT_EQ(entry.value(QStringLiteral("X-GNOME-SingleWindow")), QStringLiteral("true"));
    EXPECT_EQ(entry.value(QStringLiteral("Actions")),
              QStringLiteral("new-screenshot;new-from-clipboard;"));
    const std::pair<const char*, std::pair<const char*, const char*>> actions[] = {
        {"new-screenshot", {"New Screenshot", "--capture"}},
        {"new-from-clipboard", {"New from Clipboard", "--clipboard"}},
    };
    for (const auto& [id, expected] : actions) {
        // Each id in Actions needs a group of its own, such as [Desktop Action new-screenshot],
        // with its own Name and Exec.
        const QMap<QString, QString> action =
            desktopEntry(path, QStringLiteral("Desktop Action ") + QLatin1String(id));
        EXPECT_EQ(action.value(QStringLiteral("Name")), QLatin1String(expected.first)) << id;
        EXPECT_EQ(launcherArguments(action.value(QStringLiteral("Exec")), {}),
                  QStringList({QStringLiteral("quibbet"), QLatin1String(expected.second)}))
            << id;
    }
}

// Uses TEST and not the fixture, so the splitting is checked without an install.
TEST(DesktopExecLine, IsSplitAndFilledInLikeALauncherDoes) {
    const QString file = QStringLiteral("/home/a b/It's \"here\" 100%.png");
    const QString other = QStringLiteral("/tmp/other.png");
    EXPECT_EQ(launcherArguments(QStringLiteral("quibbet %f"), {file, other}),
              (QStringList{QStringLiteral("quibbet"), file}));
    EXPECT_EQ(launcherArguments(QStringLiteral("quibbet %F"), {file, other}),
              (QStringList{QStringLiteral("quibbet"), file, other}));
    EXPECT_EQ(launcherArguments(QStringLiteral("quibbet %F"), {}),
              (QStringList{QStringLiteral("quibbet")}));
    // The quoted path stays one argument, the double space adds none, and --x=%% becomes --x=%.
    EXPECT_EQ(launcherArguments(QStringLiteral("\"/opt/my apps/quibbet\"  %f --x=%%"), {file}),
              (QStringList{QStringLiteral("/opt/my apps/quibbet"), file, QStringLiteral("--x=%")}));
}

// Starts the installed entry's Exec line the way a launcher would, with the
// installed bin folder on the PATH and a runtime folder of its own.
class InstalledLaunch : public InstalledFiles {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp returns only from that call, so the lines below still
        // run; GoogleTest then leaves out the test body.
        InstalledFiles::SetUp();
        ASSERT_TRUE(runtime.isValid());
        environment.insert(QStringLiteral("PATH"), file(QStringLiteral("bin")) + QLatin1Char(':') +
                                                       environment.value(QStringLiteral("PATH")));
        // The socket is looked for under this folder, so a Quibbet already running in the user's
        // session is not reached. The offscreen platform lets the program start without a display.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    test::Finished launch(const QStringList& paths) {
        const QStringList arguments =
            launcherArguments(desktopEntry(desktopFile()).value(QStringLiteral("Exec")), paths);
        // With a folder given, findExecutable() searches only there, so a Quibbet installed
        // elsewhere on the system is not picked up.
        const QString program =
            QStandardPaths::findExecutable(arguments.first(), {file(QStringLiteral("bin"))});
        return test::run(program, arguments.mid(1), {}, environment);
    }

    QTemporaryDir runtime;
    // A copy of the system environment, made anew for each test. Changes to it reach only the
    // processes started with it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(InstalledLaunch, AMissingFileEndsWithStatusTwoAndNoWindow) {
    // The file is never created, and the space in its name shows that the path arrives as one
    // argument.
    const QString missing = runtime.filePath(QStringLiteral("gone away.png"));
    const test::Finished result = launch({missing});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.error.contains(missing)) << result.error.toStdString();
}

TEST_F(InstalledLaunch, AFileOpenedWhileQuibbetRunsGoesToTheRunningInstance) {
    // The helper stands in for the running Quibbet on the per-user socket in
    // this launch's runtime folder.
    test::HelperProcess running =
        test::startHelper({QStringLiteral("serve"), QString(), QStringLiteral("1")}, environment);
    ASSERT_TRUE(running);
    // The launch must wait for this line; started earlier, it could find no instance listening and
    // act as the first one.
    ASSERT_TRUE(test::waitForLine(*running, QStringLiteral("listening")));
    const QString image = runtime.filePath(QStringLiteral("Screen shot ü.png"));
    QFile imageFile(image);
    ASSERT_TRUE(imageFile.open(QIODevice::WriteOnly));
    // Just the first four bytes of a PNG signature: the file exists and can be read, but is not a
    // complete picture.
    imageFile.write(QByteArrayLiteral("\x89PNG"));
    imageFile.close();

    // second.png does not exist, so the expected line reports it as not opened, by name only,
    // while the first file arrives with its full path. The launched process itself must still end
    // with status 0.
    const test::Finished result = launch({image, runtime.filePath(QStringLiteral("second.png"))});
    EXPECT_EQ(result.exitCode, 0) << result.error.toStdString();
    EXPECT_TRUE(test::waitForLine(
        *running, QStringLiteral("received file %1 not-opened second.png").arg(image)));
}

} // namespace
} // namespace quibbet
