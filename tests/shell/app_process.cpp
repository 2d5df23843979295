/*
 * Runs child processes for the tests, either left running and read line by line or run to their
 * end with the output collected. Each wait has a time limit. A child that does not start, or in
 * run() does not end in time, adds a test failure, and the caller still gets a value back.
 */
#include "app_process.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace quibbet::test {

void KillProcess::operator()(QProcess* process) const {
    if (process->state() != QProcess::NotRunning) {
        // Waits for the end as well, since a QProcess destroyed while its child runs warns and
        // blocks in its destructor.
        process->kill();
        process->waitForFinished(5000);
    }
    delete process;
}

QString appProcessHelper() {
    return QStringLiteral(QUIBBET_APP_PROCESS_HELPER);
}

QString quibbetProgram() {
    return QStringLiteral(QUIBBET_PROGRAM);
}

HelperProcess startHelper(const QStringList& arguments, const QProcessEnvironment& environment) {
    HelperProcess process(new QProcess);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(appProcessHelper(), arguments);
    if (!process->waitForStarted(10000)) {
        ADD_FAILURE() << "the helper did not start: " << process->errorString().toStdString();
        return nullptr;
    }
    return process;
}

bool waitForLine(QProcess& process, const QString& line, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // Lines already buffered are read before the end is checked, so one printed just before
        // the process exits is still found. Lines that do not match are consumed and lost to later
        // calls.
        while (process.canReadLine()) {
            if (QString::fromUtf8(process.readLine()).chopped(1) == line) {
                return true;
            }
        }
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning) {
            return false;
        }
        // At least 1 ms, because the deadline may pass between the check above and this call.
        process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
}

Finished run(const QString& program, const QStringList& arguments, const QByteArray& input,
             const QProcessEnvironment& environment, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished finished;
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "could not start " << program.toStdString();
        return finished;
    }
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        process.kill();
        process.waitForFinished();
        return finished;
    }
    // A crash reads as -1, the value that also stays when the program did not start or ran out of
    // time.
    finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    finished.output = QString::fromUtf8(process.readAllStandardOutput());
    finished.error = QString::fromUtf8(process.readAllStandardError());
    return finished;
}

} // namespace quibbet::test
