#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>

namespace quibbet::test {

// The helper program of the application tests (app_process_helper.cpp).
QString appProcessHelper();
// The program itself, as built.
QString quibbetProgram();

// A running helper, killed when the pointer goes (so a failing test leaves
// nothing behind).
struct KillProcess {
    void operator()(QProcess* process) const;
};
using HelperProcess = std::unique_ptr<QProcess, KillProcess>;

// Starts the helper with `arguments`. Null (with a test failure) when it does
// not start.
HelperProcess
startHelper(const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// Waits until the helper printed `line` (a whole line) and returns true, or
// false after `timeoutMs` or when the process ended first.
bool waitForLine(QProcess& process, const QString& line, int timeoutMs = 10000);

struct Finished {
    int exitCode = -1;
    QString output;
    QString error;
};
// Runs `program` to its end with `input` on its standard input.
Finished run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
             int timeoutMs = 30000);

} // namespace quibbet::test
