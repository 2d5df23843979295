// A stand-in for the desktop's settings portal on the session bus, for
// end-to-end runs. Arguments set values before anyone reads them; each line
// on standard input changes one and announces it:
//   fake_settings_portal [NAMESPACE KEY TYPE VALUE]...
//   NAMESPACE KEY TYPE VALUE      (TYPE: u for unsigned, b for true/false)
// It prints "ready" once it owns the portal's name and ends with its input.
#include "fake_settings_portal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

std::optional<QVariant> valueOf(const QString& type, const QString& text) {
    if (type == QLatin1String("u")) {
        bool ok = false;
        const uint value = text.toUInt(&ok);
        return ok ? std::optional<QVariant>(QVariant(value)) : std::nullopt;
    }
    if (type == QLatin1String("b")) {
        return QVariant(text == QLatin1String("true"));
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    quibbet::test::FakeSettingsPortal portal;
    if (!portal.ok()) {
        std::fputs("fake_settings_portal: cannot own the portal's name\n", stderr);
        return 1;
    }
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i + 3 < arguments.size(); i += 4) {
        if (const auto value = valueOf(arguments[i + 2], arguments[i + 3])) {
            portal.set(arguments[i], arguments[i + 1], *value);
        }
    }
    std::puts("ready");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char bytes[512];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, count);
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QStringList words =
                QString::fromUtf8(pending.left(end)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            pending.remove(0, end + 1);
            if (words.size() == 4) {
                if (const auto value = valueOf(words[2], words[3])) {
                    portal.change(words[0], words[1], *value);
                }
            }
        }
    });
    return QCoreApplication::exec();
}
