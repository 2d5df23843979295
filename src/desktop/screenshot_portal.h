#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <chrono>

namespace quibbet {

// A screenshot taken by the desktop's screenshot portal: the portal asks the
// user what to capture, saves it to a file and answers on a request object of
// its own. The request's path is known before the call (the handle_token
// convention), so the answer is listened for before it can be sent.
class ScreenshotPortal : public QObject {
    Q_OBJECT

public:
    static constexpr const char* service = "org.freedesktop.portal.Desktop";
    static constexpr const char* objectPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* interface = "org.freedesktop.portal.Screenshot";
    static constexpr const char* requestInterface = "org.freedesktop.portal.Request";
    static constexpr std::chrono::milliseconds defaultTimeout{60'000};

    enum class Outcome { taken, cancelled, failed };
    struct Result {
        Outcome outcome = Outcome::failed;
        QString file;   // the local file of a screenshot taken
        QString reason; // why it failed, for the log
    };

    explicit ScreenshotPortal(QDBusConnection bus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);
    ~ScreenshotPortal() override;

    // Whether a portal runs on the bus or can be started by it.
    bool isAvailable() const;
    // Asks for one screenshot; finished() follows once. A request made while
    // another is under way is ignored (false).
    bool take(const QString& parentWindow = {});
    bool isBusy() const { return busy_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // The path the portal will give the request named `token` for the
    // connection whose unique name is `uniqueName`.
    static QString requestPath(const QString& uniqueName, const QString& token);

Q_SIGNALS:
    void finished(const quibbet::ScreenshotPortal::Result& result);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap& results);

private:
    QDBusConnection bus_;
    QTimer deadline_;
    std::chrono::milliseconds timeout_ = defaultTimeout;
    QString listenedPath_;
    bool busy_ = false;
    // Counts requests, so a late reply to an abandoned one is not taken for
    // the current one's.
    quint64 request_ = 0;

    bool listenOn(const QString& path);
    void stopListening();
    void finish(Result result);
};

} // namespace quibbet
