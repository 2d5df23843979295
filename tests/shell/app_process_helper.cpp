// A second process for the application tests, doing what a launch of Quibbet
// does before its window exists:
//   serve NAME COUNT [IMAGE_BYTES]
//                      become the instance on NAME ("" for the per-user
//                      default), taking images of at most IMAGE_BYTES; print
//                      "listening", then one line for each hand-over
//                      (describe() below) and exit after COUNT of them; exit 3
//                      when another instance holds the socket
//   send NAME KIND [PATH]
//                      hand over KIND (show, file, clipboard, capture) to the
//                      instance on NAME; exit 0 when accepted, 1 when it did
//                      not answer, 2 when it refused, 3 when none runs
//   parse ARGS...      parse the command line with the real standard input and
//                      print the outcome as main() would act on it
#include "shell/command_line.h"
#include "shell/single_instance.h"

#include <QCoreApplication>

#include <cstdio>

using namespace quibbet;

namespace {

void printLine(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QString serverName(const QString& argument) {
    return argument.isEmpty() ? SingleInstance::defaultServerName() : argument;
}

// "received KIND DETAIL [not-opened A,B] [token T] [startup S]".
QString describe(const HandOver& handOver) {
    QString line = QStringLiteral("received ");
    switch (handOver.kind) {
    case HandOver::Kind::show:
        line += QStringLiteral("show");
        break;
    case HandOver::Kind::file:
        line += QStringLiteral("file ") + handOver.path;
        break;
    case HandOver::Kind::standardInputImage:
        line += QStringLiteral("image %1 bytes").arg(handOver.image.size());
        break;
    case HandOver::Kind::clipboard:
        line += QStringLiteral("clipboard");
        break;
    case HandOver::Kind::capture:
        line += QStringLiteral("capture");
        break;
    }
    if (!handOver.notOpened.isEmpty()) {
        line += QStringLiteral(" not-opened ") + handOver.notOpened.join(QLatin1Char(','));
    }
    if (!handOver.activationToken.isEmpty()) {
        line += QStringLiteral(" token ") + QString::fromLatin1(handOver.activationToken);
    }
    if (!handOver.startupId.isEmpty()) {
        line += QStringLiteral(" startup ") + QString::fromLatin1(handOver.startupId);
    }
    return line;
}

int serve(const QString& name, int count, qint64 imageBytes) {
    SingleInstance instance(serverName(name));
    if (imageBytes > 0) {
        instance.setMaximumImageBytes(imageBytes);
    }
    if (!instance.listen()) {
        printLine(QStringLiteral("refused"));
        return 3;
    }
    int received = 0;
    QObject::connect(&instance, &SingleInstance::received, [&](const HandOver& handOver) {
        printLine(describe(handOver));
        if (++received == count) {
            QCoreApplication::quit();
        }
    });
    printLine(QStringLiteral("listening"));
    return QCoreApplication::exec();
}

int parse(const QStringList& arguments) {
    const CommandLine::Result result = CommandLine::parse(arguments);
    CommandLine::print(result);
    if (result.exitStatus) {
        return *result.exitStatus;
    }
    if (result.file) {
        printLine(QStringLiteral("file ") + *result.file);
    } else if (result.standardInputImage) {
        printLine(QStringLiteral("image %1 bytes").arg(result.standardInputImage->size()));
    } else {
        printLine(QStringLiteral("blank"));
    }
    return 0;
}

int send(const QString& name, const QString& kind, const QString& path) {
    HandOver handOver;
    handOver.path = path;
    if (kind == QStringLiteral("file")) {
        handOver.kind = HandOver::Kind::file;
    } else if (kind == QStringLiteral("clipboard")) {
        handOver.kind = HandOver::Kind::clipboard;
    } else if (kind == QStringLiteral("capture")) {
        handOver.kind = HandOver::Kind::capture;
    }
    switch (SingleInstance::handOver(serverName(name), handOver, 5000)) {
    case SingleInstance::Outcome::accepted:
        return 0;
    case SingleInstance::Outcome::unreachable:
        return 1;
    case SingleInstance::Outcome::refused:
        return 2;
    case SingleInstance::Outcome::noInstance:
        return 3;
    }
    return 64;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    if (mode == QStringLiteral("serve") && (args.size() == 4 || args.size() == 5)) {
        return serve(args.at(2), args.at(3).toInt(), args.value(4).toLongLong());
    }
    if (mode == QStringLiteral("send") && (args.size() == 4 || args.size() == 5)) {
        return send(args.at(2), args.at(3), args.value(4));
    }
    if (mode == QStringLiteral("parse")) {
        return parse(QStringList{QStringLiteral("quibbet")} + args.mid(2));
    }
    std::fputs("usage: app_process_helper serve NAME COUNT [IMAGE_BYTES] | send NAME KIND [PATH] "
               "| parse ARGS...\n",
               stderr);
    return 64;
}
