#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>

namespace quibbet {

// The one error a save reports: why it failed, and which of its files are
// still on disk because removing them failed too.
class CanvasSaveFailure : public std::exception {
public:
    explicit CanvasSaveFailure(QString reason, QStringList remainingFiles = {});

    const QString& reason() const { return reason_; }
    // Absolute paths, in the order the save wrote them.
    const QStringList& remainingFiles() const { return remainingFiles_; }

    // The reason, followed by the leftover paths when there are any.
    QString errorDescription() const;
    const char* what() const noexcept override { return what_.constData(); }

private:
    QString reason_;
    QStringList remainingFiles_;
    QByteArray what_;
};

} // namespace quibbet
