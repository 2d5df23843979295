#include "support/test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace quibbet::test {

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

QString sourceDir() {
    const QByteArray fromEnv = qgetenv("QUIBBET_SOURCE_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(QUIBBET_SOURCE_DIR_DEFAULT)
                             : QString::fromLocal8Bit(fromEnv);
}

} // namespace quibbet::test
