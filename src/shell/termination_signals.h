#pragma once

#include <QObject>

class QSocketNotifier;

namespace quibbet {

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the main thread. The handler
// itself only writes the signal's number into a pipe; the work happens when
// the event loop reads it. One instance per process.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Puts the default handlers back.
    ~TerminationSignals() override;

    bool isInstalled() const { return notifier_ != nullptr; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void readPipe();
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace quibbet
